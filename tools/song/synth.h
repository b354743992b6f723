#pragma once
// Sound synthesis for the song's instruments: a seeded generator, band-limited additive
// tones whose loops hold whole periods of every partial, and filtered noise.
#include <cstdint>
#include <vector>

// Samples of pitched instruments play C-4 as one period of kPitchedPeriod frames.
constexpr int32_t kPitchedPeriod = 128;
constexpr int8_t kPitchedRelativeNote = 24;  // C-4 then plays at 33452 Hz...
constexpr int8_t kPitchedFinetune = 2;       // ...and 33452 / 128 Hz is raised to 261.6 Hz
constexpr double kPitchedRate = 33452.0;
// Drum samples play at their own rate on C-4.
constexpr int8_t kDrumRelativeNote = 29;
constexpr double kDrumRate = 44302.6;  // 8363 Hz raised 29 semitones

struct Prng {
  uint32_t state;
  explicit Prng(uint32_t seed) : state(seed ? seed : 1u) {}
  uint32_t next() {  // xorshift32
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  float uniform() { return static_cast<float>(next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
};

// One oscillator of an additive tone: `cycles` periods of its fundamental per loop.
struct Oscillator {
  int32_t cycles;
  float gain;
  bool odd_harmonics_only;  // square-like rather than saw-like
  bool random_phases;
};

struct ToneSpec {
  int32_t loop_frames;     // multiple of kPitchedPeriod
  int32_t attack_frames;   // frames before the loop; brightness settles within them
  std::vector<Oscillator> oscillators;
  double highest_ratio;    // highest partial, as a multiple of the note's frequency
  double attack_cutoff;    // brightness (as a multiple of the note's frequency) at the start
  double sustain_cutoff;   // ... and from the loop on
  double cutoff_decay_frames;
  uint32_t seed;
};

// Frames 0..attack_frames-1 are the attack, the rest one loop that repeats seamlessly.
std::vector<float> additive_tone(const ToneSpec& spec);

std::vector<float> white_noise(int32_t frames, uint32_t seed);
void lowpass(std::vector<float>& s, double cutoff_hz, double rate);   // one pole
void highpass(std::vector<float>& s, double cutoff_hz, double rate);  // one pole
// Resonant band-pass (constant peak gain) whose centre moves from `from_hz` to `to_hz`.
void swept_bandpass(std::vector<float>& s, double from_hz, double to_hz, double q, double rate);

void fade_in(std::vector<float>& s, int32_t frames);
void fade_out(std::vector<float>& s, int32_t frames);
// Scales to `peak` (0..1 of full scale) and converts to 16 bits.
std::vector<int16_t> to_pcm16(const std::vector<float>& s, double peak);
