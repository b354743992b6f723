// The arrangement of the song: enough different chords, drums and melodies that no
// section sounds like a repeat of another, and positions that end as the pictures' fades
// to black complete.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tools/song/song_plan.h"
#include "tools/song/song_score.h"

namespace {

constexpr int32_t kSounding = 39;  // position 39 is silent; the show ends there

// How often the most frequent value among the sounding positions occurs.
template <typename Key>
int32_t most_frequent(const std::vector<Key>& keys) {
  std::map<Key, int32_t> counts;
  int32_t most = 0;
  for (const Key& k : keys) most = std::max(most, ++counts[k]);
  return most;
}

TEST(SongArrangement, NoChordProgressionInMoreThanAThird) {
  std::vector<const Chord*> progressions;
  for (int32_t position = 0; position < kSounding; ++position) progressions.push_back(kSongPlan[position].chords);
  EXPECT_LE(most_frequent(progressions) * 3, kSounding);
}

// The finale brings a hook and chords heard nowhere before it.
TEST(SongArrangement, TheFinaleIsNew) {
  for (int32_t finale = 34; finale <= 36; ++finale)
    for (int32_t before = 0; before < 34; ++before) {
      EXPECT_NE(kSongPlan[finale].chords, kSongPlan[before].chords) << finale << " and " << before;
      EXPECT_NE(kSongPlan[finale].melody, kSongPlan[before].melody) << finale << " and " << before;
    }
}

// The chorus (30-33) has its own chords and melodies too.
TEST(SongArrangement, TheChorusIsItsOwn) {
  for (int32_t chorus = 30; chorus <= 33; ++chorus)
    for (int32_t before = 0; before < 30; ++before) {
      EXPECT_NE(kSongPlan[chorus].chords, kSongPlan[before].chords) << chorus << " and " << before;
      EXPECT_NE(kSongPlan[chorus].melody, kSongPlan[before].melody) << chorus << " and " << before;
    }
}

// Kick patterns and melodies, as written into the patterns: none in more than a sixth of
// the sounding positions that have one.
TEST(SongArrangement, DrumsAndMelodiesVary) {
  const std::vector<XmPattern> patterns = compose_song_patterns();
  std::vector<std::vector<uint8_t>> kicks, melodies;
  for (int32_t position = 0; position < kSounding; ++position) {
    const XmPattern& p = patterns[static_cast<size_t>(position)];
    std::vector<uint8_t> kick, melody;
    for (int32_t row = 0; row < p.rows; ++row) {
      kick.push_back(p.at(row, kChKick).volume);
      melody.push_back(p.at(row, kChLead).note);
    }
    if (kick != std::vector<uint8_t>(kick.size(), 0)) kicks.push_back(kick);
    if (kSongPlan[position].melody) melodies.push_back(melody);
  }
  EXPECT_LE(most_frequent(kicks) * 6, static_cast<int32_t>(kicks.size()));
  EXPECT_LE(most_frequent(melodies) * 6, static_cast<int32_t>(melodies.size()));
}

// Where a picture fades to black on a row of its position, the position ends as the
// fade completes: at most 5 rows (0.6 s) of black. `dark_rows`: rows from the fade's first
// row until the picture is black (measured on the offline show: its brightness under 0.5).
TEST(SongArrangement, FadesToBlackEndWithTheirPositions) {
  struct Fade {
    int32_t position, first_row, dark_rows;
  };
  for (const Fade& f : {Fade{1, 49, 5}, Fade{19, 48, 7}, Fade{22, 41, 10}, Fade{25, 0, 7}, Fade{38, 41, 5}}) {
    const int32_t black_rows = kSongPlan[f.position].rows - (f.first_row + f.dark_rows);
    EXPECT_GE(black_rows, 0) << "position " << f.position << " ends before its fade completes";
    EXPECT_LE(black_rows, 5) << "position " << f.position;
  }
}

}  // namespace
