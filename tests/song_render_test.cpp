// The song as heard: rendered with the player library, it never clips, no section is
// silent and its loudness holds steady between the intro and the close.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/song/song.h"
#include "tools/song/song_render.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr double kPositionSeconds = 7.68;

const std::vector<int16_t>& rendered() {
  static const std::vector<int16_t> pcm = render_song(make_song_module(), kRate);
  return pcm;
}

// RMS in dBFS of the stereo frames from `from` to `to` seconds.
double rms_db(double from, double to) {
  const std::vector<int16_t>& pcm = rendered();
  const size_t begin = static_cast<size_t>(from * kRate) * 2;
  const size_t end = std::min(pcm.size(), static_cast<size_t>(to * kRate) * 2);
  double sum = 0;
  for (size_t i = begin; i < end; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
  return 10 * std::log10(sum / static_cast<double>(end - begin) / (32768.0 * 32768.0) + 1e-20);
}

TEST(SongRender, LastsTheFortyPositions) {
  EXPECT_NEAR(static_cast<double>(rendered().size()) / 2 / kRate, 40 * kPositionSeconds, 0.5);
}

TEST(SongRender, NeverClips) {
  int32_t peak = 0;
  for (int16_t s : rendered()) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
  EXPECT_LT(peak, 32767 * 0.89);  // 1 dB of headroom
}

TEST(SongRender, NoSectionIsSilent) {
  const int32_t starts[] = {0, 2, 4, 7, 13, 14, 17, 19, 20, 22, 23, 26, 28, 30, 34, 37, 39, 40};
  for (size_t i = 0; i + 1 < std::size(starts); ++i)
    EXPECT_GT(rms_db(starts[i] * kPositionSeconds, starts[i + 1] * kPositionSeconds), -30.0)
        << "positions from " << starts[i];
}

TEST(SongRender, LoudnessHoldsBetweenIntroAndClose) {
  const double song_mean = rms_db(0, 40 * kPositionSeconds);
  for (double from = 2 * kPositionSeconds; from + 10 <= 37 * kPositionSeconds; from += 5) {
    const double level = rms_db(from, from + 10);
    EXPECT_NEAR(level, song_mean, 6.0) << "10 s from " << from << " s";
  }
}

}  // namespace
