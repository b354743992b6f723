// The eleventh effect: a texture in polar coordinates, rippled, streaming and turning.
// How it ends on the show's own pictures is checked with the ripple refraction.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/polar_ripple.h"
#include "gfx/grid_map.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"

namespace {

// Its red value is what the run tests watch: 40 at full strength, 0 once faded.
constexpr int32_t kEntry40 = 160;  // palette entry i is i >> 2

// Grid values are 16.16 fixed point, indexed j * kGridStride + k, so u 524288 means column 8.
TEST(PolarRipple, GridAsWorkedOutByHand) {
  struct Case {
    float t, zoom;
    int32_t k, j, u, v;
  };
  const Case cases[] = {
      // dx 0, dy -4: (ceil(4 cos 0.4) + 4); ceil(40 sin 0.4) + 127 + 256/2pi atan(-4 / 0.001)
      {0.08f, 1.0f, 20, 12, 524288, 5178011},
      {0.08f, 1.0f, 20, 13, 524288, 13565284},  // dy 4: the column through the centre joins the right half
      {0.08f, 1.0f, 19, 12, 782779, 3335173},   // dx -8: left half, no 127
      {0.08f, 1.0f, 21, 12, 782779, 9182202},
      {1.5f, 0.2f, 0, 0, 2997349, 311418},
      {3.0f, 1.02f, 40, 25, 13013693, 10010923},
  };
  std::vector<int32_t> u(kGridInts), v(kGridInts);
  for (const Case& c : cases) {
    polar_ripple_grid(u.data(), v.data(), c.t, c.zoom);
    EXPECT_EQ(u[c.j * kGridStride + c.k], c.u) << c.t << " " << c.k << "," << c.j;
    EXPECT_EQ(v[c.j * kGridStride + c.k], c.v) << c.t << " " << c.k << "," << c.j;
  }
}

// Texture bytes that hold their own column, then their own row, make each drawn pixel name its
// texel. Pixel (160, 96) is grid point (20, 12): u 524288 gives column 8, and with n 1 that is 9.
// Its v 5178011 gives row 79, and ceil(120 sin 0.08 + 120) = 130 is added to it.
TEST(PolarRipple, TicksStreamTheColumnsAndTimeTurnsTheRows) {
  // Pixel (8k, 8j) shows the texel of grid point (k, j): column (u >> 16) + n and row
  // (v >> 16) + ceil(120 sin t + 120).
  struct Case {
    int32_t n;
    float t, zoom;
    int32_t x, y, column, row;
  };
  // In the second case, column 45 + 300 wraps to 89 and row 4 + 240 gives 244, both taken modulo
  // 256.
  const Case cases[] = {
      {1, 0.08f, 1.0f, 160, 96, 8 + 1, 79 + 130},
      {300, 1.5f, 0.2f, 0, 0, (45 + 300) & 255, (4 + 240) & 255},
  };
  // A 256 by 256 texture, indexed row * 256 + column.
  std::vector<uint8_t> columns(65536), rows(65536);
  for (int32_t i = 0; i < 65536; ++i) {
    columns[i] = static_cast<uint8_t>(i & 255);
    rows[i] = static_cast<uint8_t>(i >> 8);
  }
  for (const Case& c : cases) {
    PolarRippleState s;
    s.n = c.n;
    s.t = c.t;
    s.polar_zoom = c.zoom;
    // The expected texels come from the grid values worked out above, not from zero, so the draw
    // fills the grids from t and zoom; these zeros only give the vectors their size.
    s.u_grid.assign(kGridInts, 0);
    s.v_grid.assign(kGridInts, 0);
    AssetSwap<uint8_t*> column_texture(tex_psyka, columns.data());
    polar_ripple_draw(s);
    EXPECT_EQ(page1[c.y * 320 + c.x], c.column) << c.n;
    AssetSwap<uint8_t*> row_texture(tex_psyka, rows.data());
    polar_ripple_draw(s);
    EXPECT_EQ(page1[c.y * 320 + c.x], c.row) << c.n;
  }
}

struct PolarAssets {
  OwnAsset texture{tex_psyka, 65536, 9};
  OwnAsset palette{pal_psyka, grey_ramp()};
};

// One record per watched frame: when it came, the state after it, and entry 160's red as shown and
// as targeted.
struct Seen {
  FrameMoment at;
  PolarRippleState s;
  int32_t shown40, target40;
};

// Each frame's state is copied without its grids, since only n, t and zoom are compared. The DAC
// is read at 3 * entry, red first, and the run plays the eleventh entry of the effect sequence.
void watched_run(EffectRun& run, PolarRippleState& s, std::vector<Seen>& seen) {
  run.watch([&](const uint8_t*, const uint8_t* dac) {
    Seen e{frame_moment(), s, dac[3 * kEntry40], target_palette.red[kEntry40]};
    e.s.u_grid.clear();
    e.s.v_grid.clear();
    seen.push_back(std::move(e));
  });
  run_frames<PolarRippleState, polar_ripple_set_up, polar_ripple_tick, polar_ripple_draw>(s, effect_sequence[10].rules);
}

TEST(PolarRipple, PlaysPositions23To25ZoomingOnHitsWithoutFlashAndFadesInTheLast) {
  PolarAssets assets;
  // By the checks below, marks with values 1, 2, 17 and 18 restart the zoom, while 3 and 5 only
  // leave their flags set.
  const std::vector<SyncMark> marks = {{23, 10, 1}, {23, 20, 2}, {23, 30, 3}, {23, 40, 5}, {24, 5, 17}, {25, 10, 18}};
  EffectRun run(song_with_marks(27, marks), 23, "polar_ripple_run", false);
  PolarRippleState s;
  std::vector<Seen> seen;
  watched_run(run, s, seen);

  // Started at position 23, the run stops once the song reaches position 26.
  EXPECT_EQ(song_position, 26);
  ASSERT_GT(seen.size(), 1500u);
  EXPECT_EQ(seen[0].shown40, 40) << "full strength from the first frame";
  std::vector<size_t> hits;
  int32_t faded_frames = 0;
  for (size_t f = 0; f < seen.size(); ++f) {
    const Seen& e = seen[f];
    const int32_t passes = static_cast<int32_t>(f + 1);
    ASSERT_EQ(e.s.n, passes);
    ASSERT_EQ(e.s.t, advanced_float(0, 0.08, passes));
    // A hit sets the zoom to 0.2, and its frame's tick adds 0.02 once, so one step past 0.2 marks
    // the hit frame.
    if (e.s.polar_zoom == advanced_float(0.2f, 0.02, 1)) hits.push_back(f);
    const bool fading = e.at.position == 25;
    ASSERT_EQ(e.target40, fading ? 0 : 40) << f;
    // Outside position 25 the entry stays at 40, even on hits. In position 25 the target is 0, and
    // the shown value falls by one a frame down to 0.
    ASSERT_EQ(e.shown40, fading ? std::max(0, 40 - faded_frames++) : 40) << "no flash on hits";
  }
  EXPECT_GT(faded_frames, 400);

  // W 1, 2, 17 and 18 (the last during the fade-out); not W 3 or 5.
  ASSERT_EQ(hits.size(), 4u);
  const int32_t hit_positions[] = {23, 23, 24, 25};
  for (size_t k = 0; k < hits.size(); ++k) {
    const size_t f = hits[k];
    EXPECT_EQ(seen[f].at.position, hit_positions[k]);
    // After a hit the zoom stays under 1.0 for 40 ticks, takes one more 0.02 step, and then holds.
    EXPECT_LT(seen[f + 39].s.polar_zoom, 1.0f);
    EXPECT_EQ(seen[f + 40].s.polar_zoom, advanced_float(0.2f, 0.02, 41));  // 41 ticks from 0.2
    EXPECT_EQ(seen[f + 41].s.polar_zoom, seen[f + 40].s.polar_zoom);
  }

  // At the end the last page is on screen, target entry 255 is black, and the flags are as the
  // marks left them.
  EXPECT_EQ(std::memcmp(video_memory, page1, kScreenBytes), 0);
  EXPECT_EQ(target_palette.red[255] | target_palette.green[255] | target_palette.blue[255], 0);
  EXPECT_EQ(sync_hit | sync_flag2, 0);
  EXPECT_EQ(sync_flag3, 1);
  EXPECT_EQ(sync_flag5, 1);
}

TEST(PolarRipple, ReplaysEveryTickAtThreeTicksAFrame) {
  PolarAssets assets;
  EffectRun run(song_with_marks(27, {}), 23, "polar_ripple_slow", false, 3);
  PolarRippleState s;
  std::vector<Seen> seen;
  watched_run(run, s, seen);
  ASSERT_GT(seen.size(), 500u);
  for (size_t f = 0; f < seen.size(); ++f) {
    // At three ticks a frame, n after frame f is one more than the ticks between the start and the
    // previous frame's moment. So every tick is applied, though only every third is drawn.
    const int32_t passes = f == 0 ? 1 : 1 + seen[f - 1].at.tick - run.start_tick;
    if (f >= 2) {
      // The first two frames are exempt from the three-tick spacing.
      ASSERT_EQ(seen[f].at.tick - seen[f - 1].at.tick, 3);
    }
    ASSERT_EQ(seen[f].s.n, passes) << f;
    ASSERT_EQ(seen[f].s.t, advanced_float(0, 0.08, passes));
    // Without marks the zoom never leaves 1.0.
    ASSERT_EQ(seen[f].s.polar_zoom, 1.0f);
  }
  EXPECT_EQ(song_position, 26);
}

}  // namespace
