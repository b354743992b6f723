// The ninth effect: the gold object over a picture, punched toward the viewer on hits;
// on the show's own pictures, how much bigger a hit makes it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/gold_object.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"

namespace {

constexpr uint8_t kPictureColour = 10;
constexpr uint8_t kGoldColour = 200;
constexpr int32_t kEntry40 = 160;  // palette entry i is i >> 2: 160 -> 40
constexpr int32_t kEntry63 = 252;

// The effect's assets replaced by plain ones: a one-colour picture and texture, a grey
// ramp palette and the square mesh.
struct GoldAssets {
  OwnAsset picture{img_sexy, 64000, kPictureColour};
  OwnAsset texture{tex_gold1, 65536, kGoldColour};
  OwnAsset palette{pal_sexy, grey_ramp()};
  SquareMesh square;
  AssetSwap<Mesh> m;
  explicit GoldAssets(bool facing_viewer = true) : square(facing_viewer), m(mesh_t, square.mesh()) {}
};

struct Seen {
  FrameMoment at;
  GoldObjectState s;
  ProjectedVertex origin;
  int32_t shown40, shown63, target40;
};

void watched_run(EffectRun& run, GoldObjectState& s, std::vector<Seen>& seen) {
  run.watch([&](const uint8_t*, const uint8_t* dac) {
    seen.push_back({frame_moment(), s, mesh_t.projected[SquareMesh::kOrigin], dac[3 * kEntry40],
                    dac[3 * kEntry63], target_palette.red[kEntry40]});
  });
  run_frames<GoldObjectState, gold_object_set_up, gold_object_tick, gold_object_draw>(s, effect_sequence[8].rules);
}

TEST(GoldObject, PlaysTwoPositionsPunchingOnHitsAndFadingInAndOut) {
  GoldAssets assets;
  const std::vector<SyncMark> marks = {{20, 16, 1}, {20, 28, 17}, {20, 40, 18}, {20, 52, 2},  {21, 2, 3},
                                       {21, 6, 4},  {21, 10, 5}, {21, 14, 16}, {21, 18, 19}, {22, 0, 1}};
  EffectRun run(song_with_marks(23, marks), 20, "gold_object_run", false);
  sync_hit = 1;  // left over by the effect before: cleared on entry
  sync_flag2 = 1;
  GoldObjectState s;
  std::vector<Seen> seen;
  watched_run(run, s, seen);

  EXPECT_EQ(song_position, 22);
  ASSERT_GT(seen.size(), 1000u);
  std::vector<size_t> punches;
  bool faded = false;
  int32_t faded_frames = 0;
  for (size_t f = 0; f < seen.size(); ++f) {
    const Seen& e = seen[f];
    ASSERT_TRUE(e.at.position == 20 || e.at.position == 21) << f;
    // One pass of the per-tick body per frame at one tick a frame.
    const uint32_t passes = static_cast<uint32_t>(f + 1);
    ASSERT_EQ(e.s.x_turn, passes);
    ASSERT_EQ(e.s.y_turn, 16784u * passes);
    ASSERT_EQ(e.s.z_turn, 32768u * passes);
    ASSERT_EQ(e.s.drift_time, advanced_float(0, 0.03432, passes));
    // The object's centre drifts on its path and sits at the object's distance.
    const double t = e.s.drift_time;
    ASSERT_EQ(e.origin.x, std::ceil(160 + 35 * std::sin(t))) << f;
    ASSERT_EQ(e.origin.y, std::ceil(100 + 15 * std::cos(2 * t))) << f;
    ASSERT_EQ(e.origin.z, 1 + e.s.object_distance) << f;
    if (e.s.object_distance == 152) punches.push_back(f);
    if (f > 0 && e.s.object_distance != 152) {
      ASSERT_EQ(e.s.object_distance, std::min(300, seen[f - 1].s.object_distance + 2)) << f;
    }
    if (f < 61) {
      ASSERT_EQ(e.shown63, static_cast<int32_t>(f + 2)) << "fade-in";
    }
    faded = faded || (e.at.position == 21 && e.at.row > 40);
    ASSERT_EQ(e.target40, faded ? 0 : 40) << f;
    if (faded) {
      ASSERT_EQ(e.shown40, std::max(0, 40 - faded_frames++)) << "fade-out";
    }
  }
  EXPECT_EQ(seen[0].s.object_distance, 300);  // the flags found on entry were cleared
  EXPECT_GT(faded_frames, 100);

  // W 1, 17, 18 and 2 punch and flash; 3, 4, 5, 16 and 19 do nothing.
  ASSERT_EQ(punches.size(), 4u);
  const int32_t hit_rows[] = {16, 28, 40, 52};
  for (size_t k = 0; k < punches.size(); ++k) {
    const size_t f = punches[k];
    EXPECT_EQ(seen[f].at.position, 20);
    EXPECT_NEAR(seen[f].at.row, hit_rows[k], 1);
    // The flash reaches the display with the next palette step and decays by 1 a tick.
    EXPECT_EQ(seen[f].shown40, 40);
    for (int32_t later = 0; later < 20; ++later) EXPECT_EQ(seen[f + 1 + later].shown40, 59 - later);
    EXPECT_EQ(seen[f + 73].s.object_distance, 298);
    EXPECT_EQ(seen[f + 74].s.object_distance, 300);  // back after 75 ticks
  }

  // Left behind: the last frame on the display and in page1, a black target, the hit
  // that came with position 22 and the flags the effect never looks at.
  EXPECT_EQ(std::memcmp(video_memory, page1, kScreenBytes), 0);
  for (int32_t i = 0; i < 256; ++i) {
    ASSERT_EQ(target_palette.red[i] | target_palette.green[i] | target_palette.blue[i], 0);
  }
  EXPECT_EQ(sync_hit, 1);
  EXPECT_EQ(sync_flag2, 0);
  EXPECT_EQ(sync_flag3, 1);
  EXPECT_EQ(sync_flag4, 1);
  EXPECT_EQ(sync_flag5, 1);
}

TEST(GoldObject, ReplaysEveryTickAtThreeTicksAFrame) {
  GoldAssets assets;
  EffectRun run(song_with_marks(23, {}), 20, "gold_object_slow", false, 3);
  GoldObjectState s;
  std::vector<Seen> seen;
  watched_run(run, s, seen);
  ASSERT_GT(seen.size(), 300u);
  for (size_t f = 0; f < seen.size(); ++f) {
    // Once per tick since the previous frame, and once for the first frame.
    const uint32_t passes = f == 0 ? 1 : 1 + static_cast<uint32_t>(seen[f - 1].at.tick - run.start_tick);
    if (f >= 2) {
      ASSERT_EQ(seen[f].at.tick - seen[f - 1].at.tick, 3);
    }
    ASSERT_EQ(seen[f].s.x_turn, passes) << f;
    ASSERT_EQ(seen[f].s.y_turn, 16784u * passes);
    ASSERT_EQ(seen[f].s.z_turn, 32768u * passes);
    ASSERT_EQ(seen[f].s.drift_time, advanced_float(0, 0.03432, passes));
    if (passes < 100) {
      ASSERT_EQ(seen[f].shown63, static_cast<int32_t>(std::min<uint32_t>(63, 1 + passes))) << "one step a tick";
    }
  }
  EXPECT_EQ(song_position, 22);
}

TEST(GoldObject, DrawsTheObjectOverThePictureSizedByItsDistance) {
  struct Case {
    bool facing_viewer;
    int32_t distance;
    float t;
    int32_t half, centre_x, centre_y;  // worked out: 60*256/(distance+1), ceil(160+35 sin t), ceil(100+15 cos 2t)
  };
  // The bottom edge is clipped at row 200 where the object reaches below the page.
  const Case cases[] = {
      {true, 300, 0.0f, 51, 160, 115},
      {true, 150, 0.0f, 101, 160, 115},  // thrown toward the viewer: twice the size
      {true, 300, 1.0f, 51, 190, 94},    // 189.45 and 93.76, both rounded up
      {false, 300, 0.0f, 0, 0, 0},       // turned away: the plain picture
  };
  for (const Case& c : cases) {
    GoldAssets assets(c.facing_viewer);
    GoldObjectState s;
    s.drift_time = c.t;
    s.object_distance = c.distance;
    s.depth_keys.assign(2, 0);
    s.face_order.assign(2, 0);
    gold_object_draw(s);
    const ColourArea gold = colour_area(page1, kGoldColour);
    const int32_t rows = std::min(c.centre_y + c.half, 200) - (c.centre_y - c.half);
    EXPECT_EQ(gold.count, 2 * c.half * rows) << c.distance;
    EXPECT_EQ(colour_area(page1, kPictureColour).count, 64000 - gold.count);
    if (c.half == 0) continue;
    EXPECT_EQ(gold.left, c.centre_x - c.half);
    EXPECT_EQ(gold.right, c.centre_x + c.half);
    EXPECT_EQ(gold.top, c.centre_y - c.half);
    EXPECT_EQ(gold.bottom, std::min(c.centre_y + c.half, 200));
  }
}

TEST(GoldObjectDefaultData, GoldObjectGrowsAboutFourfoldWhenAHitThrowsItToHalfTheDistance) {
  load_default_assets();
  EffectRun run(song_with_marks(23, {{20, 32, 1}}), 20, "default_gold_object", false);
  GoldObjectState s;
  struct Seen {
    int32_t distance, area;
  };
  std::vector<Seen> seen;
  run.watch([&](const uint8_t* video, const uint8_t*) {
    int32_t area = 0;  // pixels where the object covers the picture
    for (int32_t i = 0; i < kScreenBytes; ++i) area += video[i] != img_sexy[i];
    seen.push_back({s.object_distance, area});
  });
  run_frames<GoldObjectState, gold_object_set_up, gold_object_tick, gold_object_draw>(s, effect_sequence[8].rules);
  EXPECT_EQ(song_position, 22);
  size_t hit = 0;
  while (hit < seen.size() && seen[hit].distance != 152) ++hit;
  ASSERT_LT(hit, seen.size());
  ASSERT_EQ(seen[hit - 1].distance, 300);
  EXPECT_GT(seen[hit - 1].area, 1000);
  // (301 / 153)^2 = 3.9 times the area, one tick of tumbling apart.
  EXPECT_GT(seen[hit].area, 3 * seen[hit - 1].area);
  EXPECT_LT(seen[hit].area, 5 * seen[hit - 1].area);
  EXPECT_TRUE(all_black(dac_table)) << "faded out by the end of position 21";
}

}  // namespace
