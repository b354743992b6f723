// The greetings: one greeting word per hit up to twenty, flashes from the twenty-first,
// and the fading trails; on the show's pictures, all twenty words after twenty hits.
#include <gtest/gtest.h>

#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/greetings.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"
#include "three_d/transform.h"

namespace {

// Greeting k's sprite is filled with 100 + k, so the page shows which ones are up.
struct GreetingPictures {
  OwnAsset store_a{greet_sprites_a, 4675};
  OwnAsset store_b{greet_sprites_b, 28465};
  OwnAsset glow{pic_valo_x, 62 * 62};
  OwnAsset palette{pal_pallo, 768, 40};
  std::vector<int32_t> owner = std::vector<int32_t>(64000, 0);  // the last greeting over each pixel
  GreetingPictures() {
    for (int32_t k = 1; k <= kGreetingCount; ++k) {
      const GreetingPlace& place = greet_layout[k - 1];
      const GreetingCut& cut = greeting_cuts[place.cut - 1];
      uint8_t* sprite = (cut.store ? store_b.data() : store_a.data()) + cut.offset;
      std::memset(sprite, 100 + k, cut.w * cut.h);
      for (int32_t y = place.y; y < place.y + cut.h; ++y)
        for (int32_t x = place.x; x < place.x + cut.w; ++x) owner[y * 320 + x] = k;
    }
    for (int32_t y = 29; y < 33; ++y)
      for (int32_t x = 29; x < 33; ++x) glow[y * 62 + x] = 60;
  }
  // How many greetings are up, or -1 when those up are not 1..n.
  int32_t greetings_up(const std::vector<uint8_t>& video) const {
    std::vector<int32_t> whole(kGreetingCount + 1, 1);
    for (int32_t i = 0; i < 64000; ++i)
      if (owner[i] && video[i] != 100 + owner[i]) whole[owner[i]] = 0;
    int32_t n = 0;
    while (n < kGreetingCount && whole[n + 1]) ++n;
    for (int32_t k = n + 2; k <= kGreetingCount; ++k)
      if (whole[k]) return -1;
    return n;
  }
};

class Greetings : public testing::TestWithParam<int32_t> {};

TEST_P(Greetings, OneGreetingPerHitThenFlashes) {
  build_sin_cos_tables();
  GreetingPictures pictures;
  // Twenty-two hits of values 1, 17 and 18 among W 0, 2, 6 and 19, six rows apart.
  std::vector<SyncMark> marks;
  const int32_t values[] = {1, 17, 18, 6, 1, 17, 18, 1, 2, 17, 18, 1, 0, 17, 18, 1, 17, 19, 18, 1, 17, 18, 1, 17, 18, 1};
  int32_t slot = 0;
  for (int32_t position = 34; position < 37; ++position)
    for (int32_t row = 6; row <= 60 && slot < 26; row += 6) marks.push_back({position, row, values[slot++]});
  auto is_hit = [](const SyncMark& m) { return m.value == 1 || m.value == 17 || m.value == 18; };
  EffectRun run(song_with_marks(38, marks), 34, "greetings", true, GetParam());
  sync_hit = 1;     // left over: cleared on entry
  sync_flag4 = 1;   // not this effect's: kept
  run_effect(15);

  EXPECT_EQ(song_position, 37);
  EXPECT_EQ(sync_flag4, 1);
  EXPECT_EQ(sync_flag2, 1);  // raised during the effect and left alone
  EXPECT_EQ(0, std::memcmp(page2, run.frames.back().video.data(), 64000));
  for (int32_t x = 0; x < 320; ++x) {
    ASSERT_EQ(page1[x], 0);
    ASSERT_EQ(page1[199 * 320 + x], 0);
  }
  for (int32_t i = 0; i < 256; ++i) EXPECT_EQ(target_palette.red[i], 40);

  // One step in at set-up; each pass steps toward 40 and sends, then a hit past 20 adds 20.
  int32_t shown = 1, sent = 0;
  int32_t hits_before = 0, flashes = 0, trails = 0;
  for (size_t j = 0; j < run.frames.size(); ++j) {
    const ShownFrame& f = run.frames[j];
    int32_t hits = 0;
    for (const SyncMark& m : marks) hits += is_hit(m) && mark_seen_by(m, f);
    ASSERT_EQ(pictures.greetings_up(f.video), std::min(hits, 20)) << "frame " << j;
    ASSERT_LE(hits, hits_before + 1);  // hits far enough apart to be seen one by one
    for (int32_t pass = passes_before_frame(run, j); pass > 0; --pass) {
      shown += shown < 40 ? 1 : shown > 40 ? -1 : 0;
      sent = shown;
      if (hits > hits_before && hits > 20) {
        shown = std::min(shown + 20, 63);
        ++flashes;
      }
      hits_before = hits;
    }
    ASSERT_EQ(f.dac[0], sent) << "frame " << j;
    for (int32_t i = 0; i < 64000; ++i) trails += pictures.owner[i] == 0 && f.video[i] != 0;
  }
  EXPECT_EQ(flashes, 2);
  EXPECT_GT(trails, 100000);
}

INSTANTIATE_TEST_SUITE_P(TicksPerFrame, Greetings, testing::Values(1, 3));

TEST(GreetingsDefaultData, GreetingsShowAllTwentyWordsAfterTwentyHits) {
  load_default_assets();
  std::vector<SyncMark> marks;
  for (int32_t k = 0; k < 20; ++k) marks.push_back({34 + k / 8, (k % 8) * 8 + 4, 1});
  EffectRun run(song_with_marks(38, marks), 34, "default_greetings", true, 3);
  run_effect(15);
  EXPECT_EQ(song_position, 37);
  for (const GreetingPlace& place : greet_layout) {
    const GreetingCut& cut = greeting_cuts[place.cut - 1];
    const uint8_t* sprite = (cut.store ? greet_sprites_b : greet_sprites_a) + cut.offset;
    for (int32_t y = 0; y < cut.h; ++y)
      for (int32_t x = 0; x < cut.w; ++x)
        if (sprite[y * cut.w + x]) {
          ASSERT_EQ(page2[(place.y + y) * 320 + place.x + x], sprite[y * cut.w + x]) << "greeting " << place.cut;
        }
  }
}

}  // namespace
