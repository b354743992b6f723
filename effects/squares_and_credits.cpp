/*
 * Runs one demo effect in three steps: set-up resets the state, copies the starting square points
 * and builds the zero-padded overlay, tick reads the music sync flags and advances the angles,
 * pulse and runners, and draw renders the frame into page1. Tick and draw share the whole state,
 * and draw reads the points that tick moved. Set-up must run first, since draw reads
 * padded_overlay and the copied points.
 */
#include "effects/squares_and_credits.h"

#include <cmath>
#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/float_step.h"
#include "gfx/blit.h"
#include "gfx/lines.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/crt_rand.h"
#include "machine/display.h"
#include "three_d/transform.h"
#include "three_d/wrap_math.h"

// Rows of the credits shown for each reveal count; index 8 gives all 200 rows, and after three
// hits 72 rows show.
const uint8_t reveal_rows[9] = {0, 25, 55, 72, 95, 112, 138, 151, 200};

namespace {

// The light sprite is 62x62, so subtracting 31 centres it on a runner.
constexpr int32_t kLightSize = 62;

// The shearing overlay reads the picture with rows of up to 324 bytes, 64796 bytes in
// all; what lies past the picture's 64000 bytes reads as 0 and leaves the page alone.
constexpr int32_t kWidestOverlayRow = 324;
uint8_t padded_overlay[kWidestOverlayRow * kScreenHeight];

}  // namespace

void squares_and_credits_set_up(SquaresAndCreditsState& state) {
  // Resets the reveal count, overlay mode, angles and pulse, so a second run starts fresh.
  state = SquaresAndCreditsState{};
  std::memcpy(state.points, square_points_start, sizeof state.points);
  std::memcpy(padded_overlay, img_sha1, kScreenBytes);
  // Zero bytes are transparent to the blits, so reads past the picture leave page1 as it is.
  std::memset(padded_overlay + kScreenBytes, 0, sizeof padded_overlay - kScreenBytes);
  fade_in_from_black(pal_pallo);
  sync_flag3 = 0;
  sync_flag2 = 0;
}

void squares_and_credits_tick(SquaresAndCreditsState& state) {
  step_shown_toward_target();
  // Each hit reveals one more band and darkens the shown palette by 40.
  if (sync_hit == 1) {
    sync_hit = 0;
    ++state.reveal_count;
    set_shown_darker(40);
  }
  // The cap keeps reveal_count a valid index into reveal_rows.
  if (state.reveal_count > 8) state.reveal_count = 8;
  if (sync_flag3 == 1) {
    sync_flag3 = 0;
    clear_target_palette();
  }
  if (sync_flag2 == 1) {
    sync_flag2 = 0;
    brighten_shown(30);
  }
  if (sync_flag4 == 1) {
    sync_flag4 = 0;
    state.overlay_mode = 1;
  }
  if (sync_flag5 == 1) {
    sync_flag5 = 0;
    state.overlay_mode = 2;
  }
  // The uint8_t angles wrap at 256, and turn_z turns twice as fast as turn_x.
  ++state.turn_x;
  state.turn_z += 2;
  add_float_step(state.pulse_phase, 0.1);
  move_square_runners(state.points, state.runners);
}

void squares_and_credits_draw(SquaresAndCreditsState& state) {
  project_square_points(state.points, state.turn_x, state.turn_z, state.pulse_phase, state.screen);
  draw_square_edges(state.screen, page1);
  smear_page(page1);
  for (const int32_t runner : {kRunnerA, kRunnerB}) {
    blit_add_clamped(state.screen[runner].x - kLightSize / 2, state.screen[runner].y - kLightSize / 2, kLightSize,
                     kLightSize, pic_valo_x, page1, 255);
  }
  if (state.overlay_mode == 1) blit_average(0, 0, kScreenWidth, kScreenHeight, padded_overlay, page1);
  // The width changes each frame to between 315 and 324, and sprite rows are read at j * width, so
  // each screen row slides sideways; at width 324, screen row 100 starts at byte 32400, which is
  // picture row 101, column 80.
  if (state.overlay_mode == 2) blit_average(0, 0, 315 + crt::rand() % 10, kScreenHeight, padded_overlay, page1);
  // At a reveal count of 0 the height is 0, so nothing is drawn.
  blit_keyed(0, 0, kScreenWidth, reveal_rows[state.reveal_count], img_cred1, page1);
}
