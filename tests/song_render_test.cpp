// The song as heard: rendered with the player library, it never clips, no section is
// silent, its loudness follows the sections, the drop has lows and tops, it is wide and
// balanced, and it has died away when the show ends at position 39.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/song/song.h"
#include "tools/song/song_levels.h"
#include "tools/song/song_plan.h"
#include "tools/song/song_render.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kShowEnd = 39;  // the show ends when the song reaches this position

const std::vector<int16_t>& rendered() {
  static const std::vector<int16_t> pcm = render_song(make_song_module(), kRate);
  return pcm;
}

StereoLevels positions(int32_t first, int32_t end) {
  return stereo_levels(rendered(), kRate, position_start_seconds(first), position_start_seconds(end));
}

double band(int32_t first, int32_t end, double low_hz, double high_hz) {
  return band_dbfs(rendered(), kRate, position_start_seconds(first), position_start_seconds(end), low_hz, high_hz);
}

// The forty positions as planned, some of them shorter than 64 rows: about five minutes.
TEST(SongRender, LastsTheFortyPositions) {
  const double seconds = static_cast<double>(rendered().size()) / 2 / kRate;
  EXPECT_NEAR(seconds, position_start_seconds(40), 0.5);
  EXPECT_GE(seconds, 4 * 60 + 55);
  EXPECT_LE(seconds, 5 * 60 + 10);
}

TEST(SongRender, NeverClips) {
  int32_t peak = 0;
  for (int16_t s : rendered()) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
  EXPECT_LT(peak, 32767 * 0.89);  // 1 dB of headroom
}

TEST(SongRender, NoSectionIsSilent) {
  const int32_t starts[] = {0, 2, 4, 7, 13, 14, 17, 19, 20, 22, 23, 25, 26, 28, 30, 34, 37, kShowEnd};
  for (size_t i = 0; i + 1 < std::size(starts); ++i)
    EXPECT_GT(positions(starts[i], starts[i + 1]).rms_dbfs, -35.0) << "positions from " << starts[i];
}

// Quieter verses and interlude, a lift into the finale; between the intro and the close,
// 10 s windows range over at least 8 dB.
TEST(SongRender, LoudnessFollowsTheSections) {
  double loudest = -200, quietest = 0;
  for (double from = position_start_seconds(2); from + 10 <= position_start_seconds(37); from += 1) {
    const double level = stereo_levels(rendered(), kRate, from, from + 10).rms_dbfs;
    loudest = std::max(loudest, level);
    quietest = std::min(quietest, level);
  }
  EXPECT_GE(loudest - quietest, 8.0);

  const double finale = positions(34, 37).rms_dbfs;
  EXPECT_LE(positions(14, 17).rms_dbfs, finale - 6) << "interlude";
  EXPECT_LE(positions(7, 9).rms_dbfs, finale - 2) << "verse";
  EXPECT_LE(positions(30, 34).rms_dbfs, finale - 1) << "chorus before the finale";
  EXPECT_LE(positions(20, 22).rms_dbfs, finale - 2) << "drop";
  EXPECT_LE(positions(20, 25).rms_dbfs, finale - 1) << "drop and what follows it";
}

// The drop is not boxy: a kick and bass with low end, hats and shakers with top. Band
// powers of the whole of positions 20-21 against its 400-1000 Hz band.
TEST(SongRender, TheDropHasLowsAndTops) {
  const double mids = band(20, 22, 400, 1000);
  const double lows = band(20, 22, 30, 150);
  const double tops = band(20, 22, 6000, 10000);
  EXPECT_NEAR(lows, mids, 3.0) << "30-150 Hz against 400-1000 Hz";
  EXPECT_GE(tops, mids - 12.0) << "6-10 kHz against 400-1000 Hz";
  EXPECT_LE(tops, mids) << "6-10 kHz against 400-1000 Hz";
}

// The band measure itself: a tone counts in its own band only.
TEST(SongLevels, BandPowerOfATone) {
  std::vector<int16_t> pcm(2 * kRate);
  for (size_t i = 0; i < pcm.size() / 2; ++i)
    pcm[2 * i] = pcm[2 * i + 1] = static_cast<int16_t>(16384 * std::sin(2 * 3.141592653589793 * 60 * i / kRate));
  const double whole = stereo_levels(pcm, kRate, 0, 1).rms_dbfs;
  EXPECT_NEAR(band_dbfs(pcm, kRate, 0, 1, 30, 150), whole, 0.2);
  EXPECT_LT(band_dbfs(pcm, kRate, 0, 1, 400, 1000), whole - 60);
}

// Panned parts and echoes: in every full section the side signal is at most 6 dB below
// the mid, and over the song neither channel is 0.5 dB louder than the other.
TEST(SongRender, WideAndBalanced) {
  const int32_t full[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 20, 21, 22, 23, 24, 30, 31, 32, 33, 34, 35, 36};
  for (int32_t position : full)
    EXPECT_GE(positions(position, position + 1).side_to_mid_db, -6.0) << "position " << position;
  const StereoLevels song = positions(0, 40);
  EXPECT_LT(std::fabs(song.left_dbfs - song.right_dbfs), 0.5);
}

// Position 38 closes on a cadence that has died away before the show ends.
TEST(SongRender, TheCadenceDiesAwayBeforeTheShowEnds) {
  const double start = position_start_seconds(kShowEnd - 1), end = position_start_seconds(kShowEnd);
  EXPECT_GT(stereo_levels(rendered(), kRate, start, (start + end) / 2).rms_dbfs, -30.0);
  EXPECT_LT(stereo_levels(rendered(), kRate, end - 0.1, end).rms_dbfs, -45.0);
}

}  // namespace
