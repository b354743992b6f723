// The twelfth effect: an object on polar rings under a rising picture, in a grey ramp;
// on the show's own pictures, the frame it ends on.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/object_on_rings.h"
#include "gfx/grid_map.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"

namespace {

constexpr uint8_t kRings = 100, kObject = 200, kOverlay = 50;
constexpr int32_t kClearColumns = 10;  // the overlay's first columns are transparent

// The rings read one colour; the object's normals point to the texture's corner
// (255, 255), which the rings never reach at zoom 1 and offset 0, and which holds
// another colour. The overlay is one colour but for its transparent first columns.
struct RingsAssets {
  OwnAsset texture{tex_sp3, 65536, kRings};
  OwnAsset overlay{pic_skynat5, 256 * 500, kOverlay};
  SquareMesh square;
  AssetSwap<Mesh> m{mesh_uhvo, square.mesh()};
  RingsAssets() {
    texture[65535] = kObject;
    for (MeshVertex& n : square.normals) n = {64, 64, 0, 0, 0};
    for (int32_t row = 0; row < 500; ++row) std::memset(overlay.data() + row * 256, 0, kClearColumns);
  }
};

TEST(ObjectOnRings, PolarGridAsWorkedOutByHand) {
  struct Case {
    float zoom;
    int32_t k, j, u, v;
  };
  const Case cases[] = {
      {1.0f, 20, 12, 262144, 4128774},   // r 4; 127 + 256/2pi atan(-4 / 0.00001)
      {1.0f, 20, 13, 262144, 12517369},  // the column through the centre joins the right half
      {1.0f, 19, 12, 586171, 1238021},   // dx -8, dy -4: left half
      {1.0f, 21, 12, 586171, 7085050},
      {0.5f, 0, 0, 6182653, 745779},
      {0.51f, 40, 25, 6306306, 5005461},
  };
  std::vector<int32_t> u(kGridInts), v(kGridInts);
  for (const Case& c : cases) {
    polar_rings_grid(u.data(), v.data(), c.zoom);
    EXPECT_EQ(u[c.j * kGridStride + c.k], c.u) << c.zoom << " " << c.k << "," << c.j;
    EXPECT_EQ(v[c.j * kGridStride + c.k], c.v) << c.zoom << " " << c.k << "," << c.j;
  }
}

TEST(ObjectOnRings, TheObjectLiesOnTheRingsAndThePictureAveragesOverBoth) {
  // The square at depth 391: half size 60*256/391 = 39 about (160, 100), so columns
  // 121..198 and rows 61..138.
  struct Case {
    int32_t overlay_y;
    int32_t overlay_rows;  // rows of the page that the overlay covers
    int32_t object_rows_under_overlay;
  };
  const Case cases[] = {{200, 0, 0}, {100, 100, 39}, {-300, 200, 78}};
  for (const Case& c : cases) {
    RingsAssets assets;
    ObjectOnRingsState s;
    s.overlay_y = c.overlay_y;
    s.u_grid.assign(kGridInts, 0);
    s.v_grid.assign(kGridInts, 0);
    s.depth_keys.assign(2, 0);
    s.face_order.assign(2, 0);
    object_on_rings_draw(s);
    const int32_t covered = c.overlay_rows * (320 - 64 - kClearColumns);
    const int32_t object_covered = c.object_rows_under_overlay * 78;
    EXPECT_EQ(colour_area(page1, kObject).count, 78 * 78 - object_covered) << c.overlay_y;
    EXPECT_EQ(colour_area(page1, (kObject + kOverlay) / 2).count, object_covered);
    const ColourArea overlaid = colour_area(page1, (kRings + kOverlay) / 2);
    EXPECT_EQ(overlaid.count, covered - object_covered);
    if (covered > 0) {
      EXPECT_EQ(overlaid.left, 64 + kClearColumns);
      EXPECT_EQ(overlaid.right, 320);
      EXPECT_EQ(overlaid.top, 200 - c.overlay_rows);
    }
    EXPECT_EQ(colour_area(page1, kRings).count, 64000 - 78 * 78 - covered + object_covered);
    const ColourArea object = colour_area(page1, c.overlay_rows == 200 ? (kObject + kOverlay) / 2 : kObject);
    EXPECT_EQ(object.left, 121);
    EXPECT_EQ(object.right, 199);
  }
}

struct Seen {
  FrameMoment at;
  ObjectOnRingsState s;
  int32_t shown40, shown63;
};

void watched_run(EffectRun& run, ObjectOnRingsState& s, std::vector<Seen>& seen) {
  run.watch([&](const uint8_t*, const uint8_t* dac) {
    Seen e{frame_moment(), s, dac[3 * 160], dac[3 * 252]};
    e.s.u_grid.clear();
    e.s.v_grid.clear();
    seen.push_back(std::move(e));
  });
  run_frames<ObjectOnRingsState, object_on_rings_set_up, object_on_rings_tick, object_on_rings_draw>(s, effect_sequence[11].rules);
}

TEST(ObjectOnRings, PlaysTwoPositionsFromWhereItStartsInAGreyRamp) {
  RingsAssets assets;
  const std::vector<SyncMark> marks = {{3, 10, 1}, {3, 20, 2}, {3, 30, 17}, {3, 40, 18},
                                       {4, 10, 3}, {4, 20, 5}, {5, 0, 1}};
  EffectRun run(song_with_marks(6, marks), 3, "object_on_rings_run", false);
  sync_hit = 1;  // left over by the effect before: cleared on entry
  sync_flag2 = 1;
  ObjectOnRingsState s;
  std::vector<Seen> seen;
  watched_run(run, s, seen);

  EXPECT_EQ(s.start_position, 3);
  EXPECT_EQ(song_position, 5);
  ASSERT_GT(seen.size(), 1000u);
  std::vector<size_t> hits;
  for (size_t f = 0; f < seen.size(); ++f) {
    const Seen& e = seen[f];
    const int32_t passes = static_cast<int32_t>(f + 1);
    ASSERT_TRUE(e.at.position == 3 || e.at.position == 4);
    ASSERT_EQ(e.s.n, passes);
    ASSERT_EQ(e.s.tilt, std::min(171, passes));
    ASSERT_EQ(e.s.overlay_y, std::max(-300, 200 - passes));
    if (e.s.ring_zoom == advanced_float(0.5f, 0.01, 1)) hits.push_back(f);
    if (f < 61) {
      ASSERT_EQ(e.shown63, passes + 1) << "fade-in, one step a tick";
    }
  }
  EXPECT_EQ(seen[0].s.ring_zoom, 1.0f);

  // W 1, 17 and 18 flash by 10 and zoom the rings; W 2, 3 and 5 do nothing.
  ASSERT_EQ(hits.size(), 3u);
  const int32_t hit_rows[] = {10, 30, 40};
  for (size_t k = 0; k < hits.size(); ++k) {
    const size_t f = hits[k];
    EXPECT_NEAR(seen[f].at.row, hit_rows[k], 1);
    EXPECT_EQ(seen[f].shown40, 40);
    EXPECT_EQ(seen[f + 1].shown40, 49);
    EXPECT_EQ(seen[f + 2].shown40, 48);
    EXPECT_LT(seen[f + 49].s.ring_zoom, 1.0f);
    EXPECT_EQ(seen[f + 50].s.ring_zoom, advanced_float(0.5f, 0.01, 51));  // 51 ticks from 0.5
  }

  // No fade-out: the grey ramp stays on the display.
  const std::vector<uint8_t> ramp = grey_ramp();
  EXPECT_EQ(std::memcmp(dac_table, ramp.data(), 768), 0);
  for (int32_t i = 0; i < 256; ++i) ASSERT_EQ(target_palette.green[i], i >> 2);
  EXPECT_EQ(std::memcmp(video_memory, page1, kScreenBytes), 0);
  EXPECT_EQ(sync_hit, 1);    // the hit that came with the end position
  EXPECT_EQ(sync_flag2, 1);  // never looked at
  EXPECT_EQ(sync_flag3, 1);
  EXPECT_EQ(sync_flag5, 1);
}

TEST(ObjectOnRings, ReplaysEveryTickAtThreeTicksAFrame) {
  RingsAssets assets;
  EffectRun run(song_with_marks(30, {}), 26, "object_on_rings_slow", false, 3);
  ObjectOnRingsState s;
  std::vector<Seen> seen;
  watched_run(run, s, seen);
  EXPECT_EQ(song_position, 28);
  ASSERT_GT(seen.size(), 300u);
  for (size_t f = 0; f < seen.size(); ++f) {
    const int32_t passes = f == 0 ? 1 : 1 + seen[f - 1].at.tick - run.start_tick;
    if (f >= 2) {
      ASSERT_EQ(seen[f].at.tick - seen[f - 1].at.tick, 3);
    }
    ASSERT_EQ(seen[f].s.n, passes) << f;
    ASSERT_EQ(seen[f].s.tilt, std::min(171, passes));
    ASSERT_EQ(seen[f].s.overlay_y, std::max(-300, 200 - passes));
    if (passes < 100) {
      ASSERT_EQ(seen[f].shown63, std::min(63, passes + 1));
    }
  }
}

TEST(ObjectOnRingsDefaultData, ObjectOnRingsEndsUnderTheLastRowsOfTheRisenPictureInGrey) {
  load_default_assets();
  EffectRun run(song_with_marks(30, {}), 26, "default_object_on_rings", false);
  ObjectOnRingsState s;
  run_frames<ObjectOnRingsState, object_on_rings_set_up, object_on_rings_tick, object_on_rings_draw>(s, effect_sequence[11].rules);
  EXPECT_EQ(song_position, 28);
  ASSERT_EQ(s.overlay_y, -300);
  ASSERT_EQ(s.tilt, 171);
  const std::vector<uint8_t> ramp = grey_ramp();
  EXPECT_EQ(std::memcmp(dac_table, ramp.data(), 768), 0);

  // The last frame again without the picture: where the picture's rows 300..499 are not
  // 0, the frame shows the mean of the two, elsewhere the rings and the object alone.
  const std::vector<uint8_t> shown(video_memory, video_memory + kScreenBytes);
  s.overlay_y = 200;
  object_on_rings_draw(s);
  int32_t averaged = 0;
  for (int32_t y = 0; y < 200; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      const int32_t under = page1[y * 320 + x];
      const int32_t over = x >= 64 ? pic_skynat5[(300 + y) * 256 + x - 64] : 0;
      averaged += over != 0;
      ASSERT_EQ(shown[y * 320 + x], over ? (under + over) >> 1 : under) << x << "," << y;
    }
  }
  EXPECT_GT(averaged, 1000);
}

}  // namespace
