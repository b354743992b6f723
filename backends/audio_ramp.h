#pragma once
// Level changes of the live sound without a click. The volume glides to a new value; the
// music fades out where it stops (a pause, the end of a step) and back in where it goes
// on. A look-ahead of one fade's length holds the music to come, so that a fade-out plays
// it without taking it: after the pause the music goes on at the very sample it stopped
// at. No device here: the audio callback runs it, and the tests run it on a tone.
#include <cstdint>
#include <vector>

// Where the music comes from: `render` fills `frames` frames of `channels` samples.
struct SoundSource {
  void* context;
  void (*render)(void* context, int16_t* out, int32_t frames, int32_t channels);
};

// What one call played: `lead_in` frames of a fade-out that had to end first, then
// `consumed` frames of music taken from the source.
struct RampedBlock {
  int32_t lead_in;
  int32_t consumed;
};

class AudioRamp {
 public:
  // Sets the layout and the length of every fade and glide (0: the level jumps, as a hard
  // cut would). Allocates: call it before the audio thread runs.
  void configure(int32_t channels, int32_t ramp_frames);
  // The source starts again: what was looked ahead is dropped and the music fades in.
  void restart();
  // Fills `frames` frames of `out`: up to `music_frames` of them the music, then a
  // fade-out and silence. `volume` (0..1) is reached over a ramp. No allocation.
  RampedBlock play(int16_t* out, int32_t frames, int32_t music_frames, float volume, SoundSource source);
  // Rendered from the source but not yet taken.
  int32_t frames_ahead() const { return ahead_frames_; }

 private:
  void top_up(SoundSource source);
  int32_t take(int16_t* out, int32_t frames, SoundSource source);
  int32_t fade_out(int16_t* out, int32_t frames);
  float next_volume();

  int32_t channels_ = 2;
  int32_t ramp_frames_ = 0;
  std::vector<float> shape_{1.0f};  // the fade's gain at 0..ramp_frames_, raised cosine
  std::vector<int16_t> ahead_;      // the look-ahead, oldest first, then room for a chunk
  int32_t ahead_frames_ = 0;
  int32_t fade_ = 0;    // the music's fade step: 0 silent .. ramp_frames_ full
  int32_t peeked_ = 0;  // frames of look-ahead a fade-out under way has played
  float volume_from_ = 1.0f, volume_to_ = 1.0f;
  int32_t volume_step_ = 0;  // 0..ramp_frames_ along the glide
};
