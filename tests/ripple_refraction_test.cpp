// The tenth effect: a sliding picture seen through a rippled height field; on the
// show's own pictures, how it and the polar ripple after it end.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/ripple_refraction.h"
#include "gfx/grid_map.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"

namespace {

// The watched DAC byte is the red of entry 160, so at full strength the tests expect it to read
// 40.
constexpr int32_t kEntry40 = 160;  // palette entry i is i >> 2

// Gives repeatable filler bytes: each is bits 13 to 20 of the index times a fixed multiplier plus
// the seed, so different seeds give different textures.
std::vector<uint8_t> scrambled(size_t size, uint32_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 2654435761u + seed) >> 13);
  return bytes;
}

// Supplies the effect with scrambled height and picture textures and a grey-ramp palette under
// tex_ximu, tex_pilvee and pal_pilvee.
struct RippleAssets {
  OwnAsset heights{tex_ximu, scrambled(65536, 7)}, picture{tex_pilvee, scrambled(65536, 99)};
  OwnAsset palette{pal_pilvee, grey_ramp()};
};

TEST(RippleRefraction, WarpGridAsWorkedOutByHand) {
  struct Case {
    float t, zoom;
    int32_t k, j, u, v;
  };
  // Each case is time, zoom, grid column k and row j, and the expected u and v in 16.16 fixed
  // point, so 1048576 is 16 whole units and -10485760 is -160.
  const Case cases[] = {
      {0.0f, 1.0f, 20, 12, 0, 1048576},              // ceil(0 cos(4/24)) + 0; ceil(40 sin 0.5 = 19.18) - 4
      {0.0f, 1.0f, 0, 0, -10485760, -9109504},       // -160; ceil(40 sin 23.59 = -39.99) - 100
      {1.0f, 0.5f, 25, 12, 1212416, -786432},        // (ceil(34 * -0.104) + 40) / 2; (ceil(22 * -0.950) - 4) / 2
      {0.0f, 0.1f, 0, 0, -1048576, -910950},         // -160 * 0.1 and -139 * 0.1 in 16.16, toward zero
      {2.5f, 1.02f, 7, 3, -5949357, -4211343},
  };
  // The grid is laid out row by row with kGridStride ints per row, so entry (k, j) sits at j *
  // kGridStride + k.
  std::vector<int32_t> u(kGridInts), v(kGridInts);
  for (const Case& c : cases) {
    // The whole grid is rebuilt for every case, so no case depends on the one before it.
    ripple_warp_grid(u.data(), v.data(), c.t, c.zoom);
    EXPECT_EQ(u[c.j * kGridStride + c.k], c.u) << c.t << " " << c.k << "," << c.j;
    EXPECT_EQ(v[c.j * kGridStride + c.k], c.v) << c.t << " " << c.k << "," << c.j;
  }
}

TEST(RippleRefraction, FlatHeightsShowThePictureMirroredAndWrapped) {
  const std::vector<uint8_t> heights(64000, 0), picture = scrambled(65536, 5);
  std::vector<uint8_t> page(64000, 77);
  // With every height 0 the slopes vanish, so only the slide (10, 250) and the pixel's place pick
  // the lookup; the page starts at 77 to show which pixels get written.
  refract_through_heights(heights.data(), picture.data(), page.data(), 10, 250);
  for (int32_t y = 0; y < 200; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      // Rows 0 and 199 keep the fill; elsewhere the column is (10 - x) & 255 and the row is (250 -
      // (y - 1)) & 255, so x = 11 wraps to column 255 and y = 1 reads row 250.
      const int32_t expected =
          y == 0 || y == 199 ? 77 : picture[((250 - (y - 1)) & 255) * 256 + ((10 - x) & 255)];
      ASSERT_EQ(page[y * 320 + x], expected) << x << "," << y;
    }
  }
}

TEST(RippleRefraction, SlopesShiftTheLookupHeldAt255AndWrappedBelowZero) {
  struct Case {
    int32_t x, y, left, right, above, below, slide_x, slide_y, column, row;
  };
  // Each case sets one pixel's four neighbours and expects column = left - right + slide_x - x and
  // row = below - above + slide_y - (y - 1), held at 255 above it and wrapped with & 255 below 0.
  const Case cases[] = {
      {7, 4, 30, 10, 1, 3, 5, 9, 18, 8},         // 30 - 10 + 5 - 7; 3 - 1 + 9 - 3
      {0, 1, 255, 0, 0, 200, 255, 255, 255, 255},  // 510 and 455 held at 255
      {0, 1, 1, 0, 0, 1, 255, 0, 255, 1},          // 256 held at 255, not wrapped to 0
      {100, 50, 0, 200, 100, 0, 0, 0, 212, 107},   // -300 and -149 wrap
  };
  // column_picture holds each texel's column and row_picture its row, so the drawn pixel reads
  // back the looked-up column or row directly.
  std::vector<uint8_t> column_picture(65536), row_picture(65536);
  for (int32_t i = 0; i < 65536; ++i) {
    column_picture[i] = static_cast<uint8_t>(i & 255);
    row_picture[i] = static_cast<uint8_t>(i >> 8);
  }
  for (const Case& c : cases) {
    // Heights are zeroed afresh for each case, so neighbours set by an earlier case do not tilt
    // this one.
    std::vector<uint8_t> heights(64000, 0), page(64000, 0);
    const int32_t o = c.y * 320 + c.x;
    heights[o - 1] = static_cast<uint8_t>(c.left);
    heights[o + 1] = static_cast<uint8_t>(c.right);
    heights[o - 320] = static_cast<uint8_t>(c.above);
    heights[o + 320] = static_cast<uint8_t>(c.below);
    // The same heights and slide are drawn twice, once per picture, to read first the column and
    // then the row at pixel o.
    refract_through_heights(heights.data(), column_picture.data(), page.data(), c.slide_x, c.slide_y);
    EXPECT_EQ(page[o], c.column) << c.x << "," << c.y;
    refract_through_heights(heights.data(), row_picture.data(), page.data(), c.slide_x, c.slide_y);
    EXPECT_EQ(page[o], c.row) << c.x << "," << c.y;
  }
}

// Holds one snapshot per shown frame: its moment, a copy of the effect state, the red of entry 160
// as shown and as targeted, and whether rows 0 and 199 are all zero.
struct Seen {
  FrameMoment at;
  RippleRefractionState s;
  int32_t shown40, target40;
  bool borders_black;
};

void watched_run(EffectRun& run, RippleRefractionState& s, std::vector<Seen>& seen) {
  // The watcher runs once per shown frame with the video memory and the 768-byte DAC.
  run.watch([&](const uint8_t* video, const uint8_t* dac) {
    bool black = true;
    for (int32_t x = 0; x < 320; ++x) black = black && video[x] == 0 && video[199 * 320 + x] == 0;
    Seen e{frame_moment(), s, dac[3 * kEntry40], target_palette.red[kEntry40], black};
    // Only the scalar fields of the state are checked later, so the grids are dropped from each
    // copy.
    e.s.u_grid.clear();
    e.s.v_grid.clear();
    seen.push_back(std::move(e));
  });
  // Runs effect_sequence entry 9, the tenth effect, with its set-up, tick and draw, until its
  // rules end it.
  run_frames<RippleRefractionState, ripple_refraction_set_up, ripple_refraction_tick, ripple_refraction_draw>(s, effect_sequence[9].rules);
}

TEST(RippleRefraction, FillsPosition22TurningTheSlideOnEveryHit) {
  RippleAssets assets;
  // Marks are position, row and value; the run ends at the mark at position 23 row 0.
  const std::vector<SyncMark> marks = {{22, 8, 1},  {22, 14, 2}, {22, 20, 17}, {22, 26, 18},
                                       {22, 32, 1}, {22, 36, 3}, {22, 38, 5},  {23, 0, 1}};
  EffectRun run(song_with_marks(24, marks), 22, "ripple_refraction_run", false);
  sync_hit = 1;  // left over by the effect before: not cleared on entry, so the first tick is a hit
  RippleRefractionState s;
  std::vector<Seen> seen;
  watched_run(run, s, seen);

  EXPECT_EQ(song_position, 23);
  ASSERT_GT(seen.size(), 500u);
  // These are the slide steps per slide_phase: phase 0 moves (3, 1), 1 moves (3, -1), 2 moves (-3,
  // -1) and 3 moves (-3, 1).
  static constexpr int32_t kSlideX[4] = {3, 3, -3, -3}, kSlideY[4] = {1, -1, -1, 1};
  std::vector<size_t> hits;
  bool faded = false;
  int32_t faded_frames = 0;
  for (size_t f = 0; f < seen.size(); ++f) {
    const Seen& e = seen[f];
    // At one tick per frame, frame f comes after f + 1 ticks.
    const int32_t passes = static_cast<int32_t>(f + 1);
    ASSERT_EQ(e.at.position, 22);
    ASSERT_EQ(e.s.u_scroll, passes);
    ASSERT_EQ(e.s.v_scroll, 2 * passes);
    // advanced_float repeats the float addition passes times, so the exact comparison matches the
    // effect's own rounding.
    ASSERT_EQ(e.s.t, advanced_float(0, 0.03, passes));
    ASSERT_TRUE(e.borders_black) << "rows 0 and 199 are never written";
    // Each frame the slide moves one step on from the last frame's value and wraps, so from 0 in
    // phase 2 x goes to (0 - 3) & 255 = 253.
    const int32_t previous_x = f == 0 ? 0 : seen[f - 1].s.slide_x, previous_y = f == 0 ? 0 : seen[f - 1].s.slide_y;
    ASSERT_EQ(e.s.slide_x, (previous_x + kSlideX[e.s.slide_phase]) & 255) << f;
    ASSERT_EQ(e.s.slide_y, (previous_y + kSlideY[e.s.slide_phase]) & 255) << f;
    // A hit sets warp_zoom to 0.1 and the same tick adds 0.02, so a zoom exactly one step from 0.1
    // marks the frame of a hit.
    if (e.s.warp_zoom == advanced_float(0.1f, 0.02, 1)) hits.push_back(f);
    // Once a frame has passed row 40, the fade-out holds for the rest of the run.
    faded = faded || e.at.row > 40;
    ASSERT_EQ(e.target40, faded ? 0 : 40) << f;
    if (faded) {
      // The first faded frame still shows 40 and each later one shows one less, down to 0.
      ASSERT_EQ(e.shown40, std::max(0, 40 - faded_frames++)) << "fade-out";
    }
  }
  EXPECT_GT(faded_frames, 100);

  // The hit found on entry and W 1, 2, 17, 18, 1; not W 3 or 5. The slide turns right-up,
  // left-up, left-down, right-down, right-up, left-up.
  ASSERT_EQ(hits.size(), 6u);
  EXPECT_EQ(hits[0], 0u);
  // Each hit turns slide_phase on by one, wrapping at 4, starting from phase 0.
  const int32_t phases[] = {1, 2, 3, 0, 1, 2};
  for (size_t k = 0; k < hits.size(); ++k) {
    const size_t f = hits[k];
    EXPECT_EQ(seen[f].s.slide_phase, phases[k]);
    // The warp zooms out from 0.1 by 0.02 a tick and stops at the first value from 1.0.
    EXPECT_LT(seen[f + 44].s.warp_zoom, 1.0f);
    EXPECT_EQ(seen[f + 45].s.warp_zoom, advanced_float(0.1f, 0.02, 46));
    EXPECT_EQ(seen[f + 46].s.warp_zoom, seen[f + 45].s.warp_zoom);
    // No further hit comes within 45 frames of these, so the phase is unchanged there.
    EXPECT_EQ(seen[f + 45].s.slide_phase, phases[k]);
    // The hit on entry falls during the fade-in, so the flash checks begin with the second hit.
    if (k == 0) continue;
    EXPECT_EQ(seen[f].shown40, 40);
    // 40 plus the flash of 20 is 60, and one palette step toward 40 leaves 59.
    EXPECT_EQ(seen[f + 1].shown40, 59) << "a flash of 20, shown with the next palette step";
    EXPECT_EQ(seen[f + 2].shown40, 58);
  }

  // The effect ends with page2 on screen.
  EXPECT_EQ(std::memcmp(video_memory, page2, kScreenBytes), 0);
  EXPECT_EQ(target_palette.red[255] | target_palette.green[255] | target_palette.blue[255], 0);
  EXPECT_EQ(sync_hit, 1);  // the hit that came with position 23 is left for the next effect
  // W 3 and W 5 raise their flags without counting as hits, and flag 2 ends cleared.
  EXPECT_EQ(sync_flag2, 0);
  EXPECT_EQ(sync_flag3, 1);
  EXPECT_EQ(sync_flag5, 1);
}

TEST(RippleRefraction, ReplaysEveryTickAtThreeTicksAFrame) {
  RippleAssets assets;
  // Uses the same song without marks, played at three ticks per frame.
  EffectRun run(song_with_marks(24, {}), 22, "ripple_refraction_slow", false, 3);
  RippleRefractionState s;
  std::vector<Seen> seen;
  watched_run(run, s, seen);
  ASSERT_GT(seen.size(), 150u);
  for (size_t f = 0; f < seen.size(); ++f) {
    // A frame's passes are the ticks from the start through the previous frame's tick, plus one.
    const int32_t passes = f == 0 ? 1 : 1 + seen[f - 1].at.tick - run.start_tick;
    if (f >= 2) {
      // The first two frames may be closer together; from then on frames are exactly three ticks
      // apart.
      ASSERT_EQ(seen[f].at.tick - seen[f - 1].at.tick, 3);
    }
    ASSERT_EQ(seen[f].s.u_scroll, passes) << f;
    ASSERT_EQ(seen[f].s.v_scroll, 2 * passes);
    // With no hits slide_phase stays 0, so x moves 3 and y moves 1 a tick; after 100 ticks x is
    // 300 & 255 = 44.
    ASSERT_EQ(seen[f].s.slide_x, (3 * passes) & 255);
    ASSERT_EQ(seen[f].s.slide_y, passes & 255);
    ASSERT_EQ(seen[f].s.t, advanced_float(0, 0.03, passes));
    ASSERT_EQ(seen[f].s.warp_zoom, 1.0f);  // exactly 1.0 until the first hit
    if (passes < 100) {
      // The fade-in adds 1 a tick from 1 and reaches 40 after 39 ticks.
      ASSERT_EQ(seen[f].shown40, std::min(40, 1 + passes));
    }
  }
}

TEST(RippleRefractionDefaultData, RippleRefractionAndPolarRippleEndFadedWithTheirPagesShown) {
  load_default_assets();
  struct Case {
    const char* name;
    int32_t first, end;
    std::function<void()> run;
    const uint8_t* page;
    const uint8_t* first_palette;  // what the first frame shows at entry 255, or null after a fade-in
  };
  // Effect 10 fades in, so no first palette is checked for it; effect 11 shows pal_psyka on its
  // first frame.
  const Case cases[] = {
      {"ripple_refraction", 22, 23, [] { run_effect(10); }, page2, nullptr},
      {"polar_ripple", 23, 26, [] { run_effect(11); }, page1, pal_psyka},
  };
  for (const Case& c : cases) {
    // The song runs one position past c.end, so the end can be checked as c.end below.
    EffectRun run(song_with_marks(c.end + 1, {}), c.first, c.name, false);
    std::vector<uint8_t> first_dac, changes;
    std::vector<uint8_t> last(kScreenBytes);
    bool borders_black = true;
    run.watch([&](const uint8_t* video, const uint8_t* dac) {
      if (first_dac.empty()) first_dac.assign(dac, dac + 768);
      // Each frame is compared with the one before, and the first with an all-zero buffer.
      changes.push_back(std::memcmp(video, last.data(), kScreenBytes) != 0);
      std::memcpy(last.data(), video, kScreenBytes);
      for (int32_t x = 0; x < 320; ++x) borders_black = borders_black && video[x] == 0 && video[199 * 320 + x] == 0;
    });
    c.run();
    EXPECT_EQ(song_position, c.end) << c.name;
    if (c.first_palette) {
      EXPECT_EQ(std::memcmp(first_dac.data(), c.first_palette, 768), 0) << "full strength at once";
      EXPECT_FALSE(borders_black) << "every pixel drawn";
    } else {
      EXPECT_TRUE(borders_black) << "rows 0 and 199 stay black";
    }
    size_t still = 0;
    for (uint8_t changed : changes) still += !changed;
    // Fewer than one frame in twenty may match the frame before it.
    EXPECT_LT(still, changes.size() / 20) << c.name << ": the picture moves every frame";
    EXPECT_TRUE(all_black(dac_table)) << c.name;
    // Each effect leaves its page on screen with the DAC all black.
    EXPECT_EQ(std::memcmp(video_memory, c.page, kScreenBytes), 0) << c.name;
  }
}

}  // namespace
