/*
 * Synthesises the song's twelve instruments as float buffers and converts them to 16-bit samples.
 * Each drum is a one-shot instrument with a single sample at kDrumRate. Each pitched instrument
 * gets one looped, band-limited sample per octave, built from a ToneSpec, plus a note-to-sample
 * map. make_song_instruments pushes them in a fixed order, which sets each instrument's place in
 * the list.
 */
#include "tools/song/song_instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/song/synth.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHighestPartialHz = 16000.0;

// Converts seconds to frames at kDrumRate, truncating.
int32_t seconds(double s) { return static_cast<int32_t>(s * kDrumRate); }

XmSample drum_sample(const char* name, const std::vector<float>& sound, double peak) {
  XmSample s;
  s.name = name;
  s.data = to_pcm16(sound, peak);
  s.relative_note = kDrumRelativeNote;
  return s;
}

XmInstrument one_shot(const char* name, XmSample sample) {
  XmInstrument in;
  in.name = name;
  in.samples.push_back(std::move(sample));
  return in;
}

// A pitch-dropping sine with a long, low tail and a short click on top.
XmInstrument kick() {
  std::vector<float> s(static_cast<size_t>(seconds(0.55)));
  double phase = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    // The pitch falls from 166 Hz at the start toward 46 Hz with a 30 ms time constant. Phase is
    // accumulated rather than computed as f·t, so the sweep stays continuous.
    const double f = 46.0 + 120.0 * std::exp(-t / 0.03);
    phase += kTwoPi * f / kDrumRate;
    const double body = std::sin(phase) * std::exp(-t / 0.2);
    // tanh soft-clips the body, driven by 1.8.
    s[i] = static_cast<float>(std::tanh(1.8 * body));
  }
  std::vector<float> click = white_noise(seconds(0.004), 11);
  lowpass(click, 3000.0, kDrumRate);
  // The 4 ms lowpassed noise click is added over the start and fades linearly to nothing.
  for (size_t i = 0; i < click.size(); ++i) s[i] += 0.5f * click[i] * (1.0f - static_cast<float>(i) / click.size());
  fade_out(s, seconds(0.08));
  return one_shot("kick", drum_sample("kick", s, 0.95));
}

XmInstrument snare() {
  const int32_t n = seconds(0.32);
  std::vector<float> noise = white_noise(n, 23);
  swept_bandpass(noise, 3200.0, 2600.0, 0.6, kDrumRate);
  std::vector<float> sizzle = white_noise(n, 29);
  highpass(sizzle, 5000.0, kDrumRate);
  // Running the same highpass twice cuts below 5 kHz more steeply than once.
  highpass(sizzle, 5000.0, kDrumRate);
  std::vector<float> s(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const double t = i / kDrumRate;
    const double tone = 0.55 * std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.045) +
                        0.25 * std::sin(kTwoPi * 330.0 * t) * std::exp(-t / 0.03);
    s[static_cast<size_t>(i)] = static_cast<float>(tone + 1.4 * noise[static_cast<size_t>(i)] * std::exp(-t / 0.075) +
                                                   0.9 * sizzle[static_cast<size_t>(i)] * std::exp(-t / 0.06));
  }
  lowpass(s, 13000.0, kDrumRate);
  fade_in(s, 20);
  fade_out(s, seconds(0.05));
  return one_shot("snare", drum_sample("snare", s, 0.9));
}

// Band-limits noise between the highpasses and two 14 kHz lowpasses, then decays it with the given
// time constant. For the closed hat this is 0.09 s long with a 25 ms decay.
std::vector<float> hat_noise(double length, double decay, uint32_t seed) {
  std::vector<float> s = white_noise(seconds(length), seed);
  highpass(s, 7000.0, kDrumRate);
  highpass(s, 5000.0, kDrumRate);
  lowpass(s, 14000.0, kDrumRate);
  lowpass(s, 14000.0, kDrumRate);
  for (size_t i = 0; i < s.size(); ++i) s[i] *= static_cast<float>(std::exp(-(i / kDrumRate) / decay));
  fade_in(s, 8);
  fade_out(s, seconds(length * 0.3));
  return s;
}

// Noise in the 6 to 11 kHz band, gone within a sixteenth.
XmInstrument shaker() {
  std::vector<float> s = white_noise(seconds(0.13), 53);
  highpass(s, 6000.0, kDrumRate);
  lowpass(s, 10000.0, kDrumRate);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kDrumRate;
    // A linear 6 ms attack multiplied by a 90 ms exponential decay.
    s[i] *= static_cast<float>(std::min(1.0, t / 0.006) * std::exp(-t / 0.09));
  }
  fade_out(s, seconds(0.02));
  return one_shot("shaker", drum_sample("shaker", s, 0.9));
}

XmInstrument crash() {
  std::vector<float> s = white_noise(seconds(2.6), 41);
  // A second seed keeps the shimmer independent of the body noise.
  std::vector<float> shimmer = white_noise(seconds(2.6), 43);
  swept_bandpass(shimmer, 5200.0, 4200.0, 2.0, kDrumRate);
  highpass(s, 3500.0, kDrumRate);
  lowpass(s, 14000.0, kDrumRate);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kDrumRate;
    s[i] = static_cast<float>((s[i] + 0.8 * shimmer[i]) * std::exp(-t / 0.7));
  }
  fade_in(s, 30);
  fade_out(s, seconds(0.6));
  return one_shot("crash", drum_sample("crash", s, 0.8));
}

// Two bars of noise rising through a sweeping band, louder toward the end.
XmInstrument riser() {
  // 0.12 s is one row at speed 6 and 125 bpm (6 ticks of 2.5/125 s), so the riser lasts 32 rows,
  // 3.84 s.
  const double length = 32 * 0.12;
  std::vector<float> s = white_noise(seconds(length), 57);
  swept_bandpass(s, 250.0, 7000.0, 3.0, kDrumRate);
  for (size_t i = 0; i < s.size(); ++i) {
    const double x = i / (length * kDrumRate);
    // x runs 0..1 along the sample, so the squared gain starts silent and reaches full at the end.
    s[i] *= static_cast<float>(x * x);
  }
  fade_in(s, 200);
  fade_out(s, seconds(0.02));
  return one_shot("riser", drum_sample("riser", s, 0.7));
}

// An instrument with one band-limited sample per octave from `lowest` to `highest`.
XmInstrument pitched(const char* name, int32_t lowest, int32_t highest, double peak,
                     const std::function<ToneSpec(double highest_ratio)>& spec_for) {
  XmInstrument in;
  in.name = name;
  for (int32_t octave = lowest; octave <= highest; ++octave) {
    // 261.63 Hz is middle C (octave 4), so this is near the top of the given octave. The partial
    // ratio is capped so partials stay under 16 kHz, with at most 60. For octave 4 the top is
    // about 497 Hz, giving a ratio of 16000/497 ≈ 32.2. Octave 1 reaches the cap of 60.
    const double top_of_octave_hz = 261.63 * std::pow(2.0, octave - 4) * 1.9;
    const double highest_ratio = std::min(60.0, kHighestPartialHz / top_of_octave_hz);
    const ToneSpec spec = spec_for(highest_ratio);
    std::vector<float> tone = additive_tone(spec);
    fade_in(tone, 64);
    XmSample s;
    s.name = name;
    s.data = to_pcm16(tone, peak);
    s.loop_start = spec.attack_frames;
    s.loop_length = spec.loop_frames;
    s.relative_note = kPitchedRelativeNote;
    s.finetune = kPitchedFinetune;
    in.samples.push_back(std::move(s));
  }
  for (int32_t note = 0; note < 96; ++note)
    in.sample_for_note[note] = static_cast<uint8_t>(std::clamp(note / 12, lowest, highest) - lowest);
  return in;
}

XmInstrument bass() {
  XmInstrument in = pitched("bass", 1, 3, 0.9, [](double highest) {
    return ToneSpec{kPitchedPeriod * 4, kPitchedPeriod * 48,
                    {{4, 1.0f, false, false}, {4, 0.9f, true, false}, {2, 0.7f, true, false}},
                    highest, 24.0, 5.0, 900.0, 7};
  });
  // Sustain is a point index, so while the note is held the volume stops at the fourth point (tick
  // 80, volume 32). After release, fadeout takes over.
  in.volume_envelope.points = {{0, 64}, {4, 54}, {24, 42}, {80, 32}};
  in.volume_envelope.sustain = 3;
  in.fadeout = 3000;
  return in;
}

XmInstrument pad() {
  XmInstrument in = pitched("pad", 3, 6, 0.95, [](double highest) {
    return ToneSpec{kPitchedPeriod * 128, kPitchedPeriod * 8,
                    {{127, 0.8f, false, true}, {128, 1.0f, false, true}, {129, 0.8f, false, true},
                     {64, 0.5f, true, true}},
                    highest, 7.0, 7.0, 1.0, 101};
  });
  in.volume_envelope.points = {{0, 0}, {30, 64}, {70, 54}};
  in.volume_envelope.sustain = 2;
  in.fadeout = 1600;
  return in;
}

XmInstrument lead() {
  XmInstrument in = pitched("lead", 4, 6, 0.85, [](double highest) {
    return ToneSpec{kPitchedPeriod * 256, kPitchedPeriod * 24,
                    {{256, 1.0f, false, false}, {257, 0.7f, true, false}},
                    highest, 16.0, 9.0, 700.0, 211};
  });
  in.volume_envelope.points = {{0, 30}, {2, 64}, {10, 52}, {40, 44}};
  in.volume_envelope.sustain = 3;
  in.fadeout = 1800;
  // In XM, type 0 is a sine vibrato, and the sweep brings its depth in over 40 ticks.
  in.vibrato_type = 0;
  in.vibrato_sweep = 40;
  in.vibrato_depth = 4;
  in.vibrato_rate = 10;
  return in;
}

XmInstrument lead_layer() {
  XmInstrument in = pitched("lead layer", 4, 6, 0.85, [](double highest) {
    return ToneSpec{kPitchedPeriod * 8, kPitchedPeriod * 24, {{8, 1.0f, true, false}}, highest, 16.0, 10.0, 700.0, 401};
  });
  // Nine cents sharp: against the lead it beats slowly, so the two sides never sound alike.
  for (XmSample& s : in.samples) s.finetune = static_cast<int8_t>(kPitchedFinetune + 12);
  in.volume_envelope.points = {{0, 30}, {2, 64}, {10, 52}, {40, 44}};
  in.volume_envelope.sustain = 3;
  in.fadeout = 1800;
  return in;
}

XmInstrument pluck() {
  XmInstrument in = pitched("pluck", 4, 7, 0.85, [](double highest) {
    return ToneSpec{kPitchedPeriod, kPitchedPeriod * 64,
                    {{1, 1.0f, true, false}, {2, 0.35f, false, false}},
                    highest, 20.0, 3.0, 1400.0, 307};
  });
  // With no sustain point, the envelope runs down to 0 by tick 40 even while the note is held.
  in.volume_envelope.points = {{0, 64}, {3, 40}, {12, 18}, {40, 0}};
  in.fadeout = 4000;
  return in;
}

}  // namespace

// Push order fixes each instrument's position: kick first, shaker twelfth.
std::vector<XmInstrument> make_song_instruments() {
  std::vector<XmInstrument> list;
  list.push_back(kick());
  list.push_back(snare());
  list.push_back(one_shot("closed hat", drum_sample("closed hat", hat_noise(0.09, 0.025, 31), 0.8)));
  list.push_back(one_shot("open hat", drum_sample("open hat", hat_noise(0.4, 0.12, 37), 0.7)));
  list.push_back(crash());
  list.push_back(riser());
  list.push_back(bass());
  list.push_back(pad());
  list.push_back(lead());
  list.push_back(pluck());
  list.push_back(lead_layer());
  list.push_back(shaker());
  return list;
}
