// The mapped object in a tunnel, played on the offline backend.
#include <gtest/gtest.h>

#include <string>

#include "control/assets.h"
#include "effects/lightning_strip.h"
#include "effects/object_in_tunnel.h"
#include "gfx/blit.h"
#include "gfx/lines.h"
#include "gfx/pages.h"
#include "machine/crt_rand.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"

namespace {

// The frame drawn after `passes` ticks, with no sync_flag4 found.
std::vector<uint8_t> drawn_after(int32_t passes) {
  ObjectInTunnelState s;
  s.depth_keys.assign(mesh_hieno.face_count, 0);
  s.face_order.assign(mesh_hieno.face_count, 0);
  s.tumble = passes * 32768;
  s.flow_offset = passes * 3;
  s.spin_offset = passes;
  sync_flag4 = 0;
  object_in_tunnel_draw(s);
  return std::vector<uint8_t>(page1, page1 + 64000);
}

// From a fresh start the first two draws are both 3 modulo 5; two draws later they
// are 3 and 0, so the shaken logo shows which one gave the row.
void start_rand_where_two_draws_differ() {
  crt::reset_rand();
  crt::rand();
  crt::rand();
}

class ObjectInTunnelRun : public ::testing::TestWithParam<int32_t> {};

TEST_P(ObjectInTunnelRun, TumblesFlashesShakesTheLogoAndFadesFromRow49) {
  load_default_assets();
  const int32_t ticks_per_frame = GetParam();
  const std::vector<SyncMark> marks = {{13, 8, 2}, {13, 20, 4}, {13, 30, 1}, {13, 31, 3}, {13, 32, 5}};
  EffectRun run(song_with_marks(15, marks), 13, "object_in_tunnel_" + std::to_string(ticks_per_frame), true,
                ticks_per_frame);
  raise_all_sync_flags();  // flag2 and flag4 from before the effect are dropped at its start
  start_rand_where_two_draws_differ();
  run_effect(5);

  EXPECT_EQ(song_position, 14);
  ASSERT_FALSE(run.frames.empty());
  EXPECT_EQ(run.frames.back().position, 13);
  EXPECT_EQ(sync_flags(), (std::array<int32_t, 5>{1, 0, 1, 0, 1}));
  EXPECT_EQ(std::vector<uint8_t>(page1, page1 + 64000), run.frames.back().video);

  PaletteModel palette;
  palette.set_target(pal_kuvva);
  palette.step_in();
  int32_t passes = 0;
  int32_t lightning_frames = 0;
  for (size_t f = 0; f < run.frames.size(); ++f) {
    const ShownFrame& frame = run.frames[f];
    const int32_t found = mark_found(run, f, marks);
    const int32_t passes_now = passes_before_frame(run, f);
    if (f >= 2) {
      ASSERT_EQ(passes_now, ticks_per_frame);
    }
    for (int32_t pass = 0; pass < passes_now; ++pass) {
      ++passes;
      palette.step();
      if (pass == 0 && found == 2) palette.brighten(25);
      if (frame.position == 13 && frame.row > 48) palette.clear_target();
    }
    ASSERT_TRUE(palette.shows(frame.dac)) << "frame " << f;

    std::vector<uint8_t> expected = drawn_after(passes);
    if (found == 4) {
      // The logo again, 0..4 pixels right and down (rand: row first), and the lightning.
      ++lightning_frames;
      start_rand_where_two_draws_differ();
      const int32_t y = 12 + crt::rand() % 5;
      const int32_t x = 10 + crt::rand() % 5;
      blit_keyed(x, y, 244, 52, pic_oldskool, expected.data());
      draw_lightning_strip(expected.data());
      ASSERT_NE(expected, drawn_after(passes));
    }
    ASSERT_EQ(frame.video, expected) << "frame " << f << " passes " << passes;
  }
  EXPECT_EQ(lightning_frames, 1);
  // The object turns once every 512 ticks: the tumble angle after 512 passes is back at 0.
  EXPECT_EQ(drawn_after(512), drawn_after(0));
  EXPECT_NE(drawn_after(2), drawn_after(0));
}

INSTANTIATE_TEST_SUITE_P(TicksPerFrame, ObjectInTunnelRun, ::testing::Values(1, 3));

}  // namespace
