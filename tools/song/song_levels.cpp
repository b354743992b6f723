/*
 * Measures interleaved 16-bit stereo PCM over a span given in seconds, in dB against full scale.
 * stereo_levels sums squares per channel, for mid and for side in one pass. band_dbfs sums the
 * power of a band of bins over half-overlapping Hann-windowed blocks of the mono mix, each run
 * through fft. Both clamp the span to the frames present.
 */
#include "tools/song/song_levels.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

// Mean square over count values, relative to a full-scale square. count is at least 1, and the
// 1e-20 floor keeps an empty or silent span at -200 dB rather than minus infinity.
double power_db(double sum_of_squares, size_t count) {
  const double full_scale = 32768.0 * 32768.0;
  return 10.0 * std::log10(sum_of_squares / std::max<size_t>(count, 1) / full_scale + 1e-20);
}

constexpr double kPi = 3.141592653589793;

// In-place radix-2 transform; the size is a power of two.
void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Bit-reversal reordering: j holds i with its bits reversed, kept by carrying from the top bit
  // down; for n = 8, i = 1 pairs with j = 4.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * kPi / static_cast<double>(length));
    for (size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < length / 2; ++k, w *= step) {
        const std::complex<double> even = a[start + k], odd = a[start + k + length / 2] * w;
        a[start + k] = even + odd;
        a[start + k + length / 2] = even - odd;
      }
    }
  }
}

}  // namespace

StereoLevels stereo_levels(const std::vector<int16_t>& pcm, int32_t rate, double from, double to) {
  const size_t frames = pcm.size() / 2;
  // Seconds become frame indices, truncated. A negative time counts as 0, and a span past the end
  // stops at the last frame.
  const size_t begin = std::min(frames, static_cast<size_t>(std::max(0.0, from) * rate));
  const size_t end = std::min(frames, static_cast<size_t>(std::max(0.0, to) * rate));
  double left = 0, right = 0, mid = 0, side = 0, peak = 0;
  for (size_t i = begin; i < end; ++i) {
    const double l = pcm[2 * i], r = pcm[2 * i + 1];
    peak = std::max({peak, std::fabs(l), std::fabs(r)});
    left += l * l;
    right += r * r;
    mid += (l + r) * (l + r) / 4;
    side += (l - r) * (l - r) / 4;
  }
  // When to is before from, the loop ran over no frames and n is 0.
  const size_t n = end > begin ? end - begin : 0;
  // The peak floor of 1 makes silence read about -90.3 dBFS, and the 1e-9 terms keep side to mid
  // finite when both sums are zero.
  return {20.0 * std::log10(std::max(peak, 1.0) / 32768.0), power_db(left + right, 2 * n), power_db(left, n),
          power_db(right, n),
          10.0 * std::log10((side + 1e-9) / (mid + 1e-9))};
}

double band_dbfs(const std::vector<int16_t>& pcm, int32_t rate, double from, double to, double low_hz,
                 double high_hz) {
  constexpr size_t kBlock = 4096;
  const size_t frames = pcm.size() / 2;
  const size_t begin = std::min(frames, static_cast<size_t>(std::max(0.0, from) * rate));
  const size_t end = std::min(frames, static_cast<size_t>(std::max(0.0, to) * rate));
  std::vector<double> window(kBlock);
  double window_power = 0;
  for (size_t i = 0; i < kBlock; ++i) {
    window[i] = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / kBlock);
    window_power += window[i] * window[i];
  }
  // Bin k covers k * rate / kBlock Hz. At 44100 Hz, 400 to 1000 Hz gives bins 38 (37.15 rounded
  // up) to 92, and the last bin never passes Nyquist.
  const size_t first_bin = static_cast<size_t>(std::ceil(low_hz * kBlock / rate));
  const size_t last_bin = std::min(kBlock / 2, static_cast<size_t>(high_hz * kBlock / rate));
  std::vector<std::complex<double>> spectrum(kBlock);
  double power = 0;
  size_t blocks = 0;
  // Blocks overlap by half, so that the window weighs every frame alike.
  for (size_t at = begin; at + kBlock <= end; at += kBlock / 2, ++blocks) {
    for (size_t i = 0; i < kBlock; ++i)
      spectrum[i] = window[i] * (pcm[2 * (at + i)] + pcm[2 * (at + i) + 1]) / 2.0;
    fft(spectrum);
    // Doubled for the mirrored negative-frequency half of the spectrum.
    for (size_t bin = first_bin; bin <= last_bin; ++bin) power += 2 * std::norm(spectrum[bin]);
  }
  // Parseval: the sum over a block's bins is kBlock times the windowed block's energy.
  return power_db(power / (kBlock * window_power / kBlock), blocks * kBlock);
}
