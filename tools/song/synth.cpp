/*
 * Builds instrument sounds as float buffers. additive_tone sums sine partials of each oscillator
 * into an attack followed by a loop, and white_noise fills a buffer from the seeded generator. The
 * filters and fades then reshape such buffers in place, and to_pcm16 ends the chain by scaling a
 * finished buffer to a chosen peak and converting it to 16 bits. The in-place filters keep their
 * state only within one call, so each call starts from silence.
 */
#include "tools/song/synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A soft fourth-order low-pass weight for a partial at `ratio` with the given cutoff.
double brightness(double ratio, double cutoff) {
  // At the cutoff the weight is 0.5, and at twice the cutoff it is 1/17.
  const double x = ratio / cutoff;
  return 1.0 / (1.0 + x * x * x * x);
}

}  // namespace

std::vector<float> additive_tone(const ToneSpec& spec) {
  const int32_t loop = spec.loop_frames;
  const int32_t total = spec.attack_frames + loop;
  // For example, a loop of 1024 frames gives 8 cycles, so an oscillator with cycles 8 sounds the
  // note itself and its harmonic h has ratio h.
  const int32_t base_cycles = loop / kPitchedPeriod;  // cycles of the note's own frequency
  std::vector<double> mix(static_cast<size_t>(total), 0.0);
  std::vector<double> sine(static_cast<size_t>(loop));
  // One sine period spread over the whole loop, so any partial with a whole number of cycles can
  // be read from it by index.
  for (int32_t i = 0; i < loop; ++i) sine[static_cast<size_t>(i)] = std::sin(kTwoPi * i / loop);
  Prng prng(spec.seed);
  for (const Oscillator& osc : spec.oscillators) {
    // The loop ends at the first harmonic whose ratio passes highest_ratio; even harmonics are
    // skipped before that test when odd_harmonics_only is set.
    for (int32_t h = 1;; ++h) {
      if (osc.odd_harmonics_only && h % 2 == 0) continue;
      const int64_t cycles = static_cast<int64_t>(osc.cycles) * h;
      const double ratio = static_cast<double>(cycles) / base_cycles;
      if (ratio > spec.highest_ratio) break;
      // Phases are drawn in oscillator-then-harmonic order, so the same seed and spec give the
      // same tone.
      const int32_t phase =
          osc.random_phases ? static_cast<int32_t>(prng.next() % static_cast<uint32_t>(loop)) : 0;
      // A 1/h fall-off of the harmonics.
      const double gain = osc.gain / h;
      const double settled = gain * brightness(ratio, spec.sustain_cutoff);
      for (int32_t n = 0; n < total; ++n) {
        double amp = settled;
        if (n < spec.attack_frames) {
          // During the attack the cutoff glides from attack_cutoff toward sustain_cutoff and is
          // 1/e of the way left after cutoff_decay_frames. Loop frames use the fixed settled
          // amplitude, so the loop repeats without a seam.
          const double k = std::exp(-n / spec.cutoff_decay_frames);
          amp = gain * brightness(ratio, spec.sustain_cutoff + (spec.attack_cutoff - spec.sustain_cutoff) * k);
        }
        // Index arithmetic in whole frames keeps every partial exactly periodic in the loop.
        const int64_t at = (cycles * n + phase) % loop;
        mix[static_cast<size_t>(n)] += amp * sine[static_cast<size_t>(at)];
      }
    }
  }
  // No normalisation happens here; to_pcm16 scales later.
  return std::vector<float>(mix.begin(), mix.end());
}

std::vector<float> white_noise(int32_t frames, uint32_t seed) {
  Prng prng(seed);
  std::vector<float> s(static_cast<size_t>(frames));
  for (float& v : s) v = prng.uniform();
  return s;
}

void lowpass(std::vector<float>& s, double cutoff_hz, double rate) {
  // When cutoff_hz equals rate / 2π, a = 1 − e⁻¹ ≈ 0.632.
  const double a = 1.0 - std::exp(-kTwoPi * cutoff_hz / rate);
  double y = 0.0;
  for (float& v : s) {
    y += a * (v - y);
    v = static_cast<float>(y);
  }
}

void highpass(std::vector<float>& s, double cutoff_hz, double rate) {
  const double a = 1.0 - std::exp(-kTwoPi * cutoff_hz / rate);
  double low = 0.0;
  for (float& v : s) {
    low += a * (v - low);
    // High-pass output is the input minus its one-pole low-pass.
    v = static_cast<float>(v - low);
  }
}

void swept_bandpass(std::vector<float>& s, double from_hz, double to_hz, double q, double rate) {
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  const double n = static_cast<double>(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // The centre moves geometrically: from 200 to 800 Hz it is 400 Hz halfway through. Because i/n
    // stays below 1, it never quite reaches to_hz.
    const double f = from_hz * std::pow(to_hz / from_hz, static_cast<double>(i) / n);
    const double w = kTwoPi * f / rate;
    // The coefficients are recomputed for every sample. b1 is zero for this band-pass, so there is
    // no x1 term.
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    const double x0 = s[i];
    const double y0 = b0 * x0 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x0;
    y2 = y1;
    y1 = y0;
    s[i] = static_cast<float>(y0);
  }
}

void fade_in(std::vector<float>& s, int32_t frames) {
  const int32_t n = std::min<int32_t>(frames, static_cast<int32_t>(s.size()));
  // The first sample becomes 0. If the buffer is shorter than frames, the ramp stops partway.
  for (int32_t i = 0; i < n; ++i) s[static_cast<size_t>(i)] *= static_cast<float>(i) / frames;
}

void fade_out(std::vector<float>& s, int32_t frames) {
  const int32_t size = static_cast<int32_t>(s.size());
  const int32_t n = std::min(frames, size);
  // The same ramp mirrored from the end: the last sample becomes 0.
  for (int32_t i = 0; i < n; ++i) s[static_cast<size_t>(size - 1 - i)] *= static_cast<float>(i) / frames;
}

std::vector<int16_t> to_pcm16(const std::vector<float>& s, double peak) {
  // The tiny starting value avoids dividing by zero on a silent buffer. For example, a peak of 0.5
  // with a top of 2.0 gives a scale of 8191.75.
  float top = 1e-9f;
  for (float v : s) top = std::max(top, std::fabs(v));
  const double scale = peak * 32767.0 / top;
  std::vector<int16_t> out(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(s[i] * scale, -32767.0, 32767.0)));
  return out;
}
