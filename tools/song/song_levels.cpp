#include "tools/song/song_levels.h"

#include <algorithm>
#include <cmath>

namespace {

double power_db(double sum_of_squares, size_t count) {
  const double full_scale = 32768.0 * 32768.0;
  return 10.0 * std::log10(sum_of_squares / std::max<size_t>(count, 1) / full_scale + 1e-20);
}

}  // namespace

StereoLevels stereo_levels(const std::vector<int16_t>& pcm, int32_t rate, double from, double to) {
  const size_t frames = pcm.size() / 2;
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
  const size_t n = end > begin ? end - begin : 0;
  return {20.0 * std::log10(std::max(peak, 1.0) / 32768.0), power_db(left + right, 2 * n), power_db(left, n),
          power_db(right, n),
          10.0 * std::log10((side + 1e-9) / (mid + 1e-9))};
}
