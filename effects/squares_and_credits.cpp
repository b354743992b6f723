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
#include "platform/console.h"
#include "platform/display.h"
#include "three_d/transform.h"
#include "three_d/wrap_math.h"

const uint8_t reveal_rows[9] = {0, 25, 55, 72, 95, 112, 138, 151, 200};

namespace {

constexpr SquarePoint kStartPoints[10] = {
    {-250, -250, 300}, {250, -250, 300}, {250, 250, 300}, {-250, 250, 300}, {250, 250, 300},
    {-250, 0, 50},     {250, 0, 50},     {250, 0, 550},   {-250, 0, 550},   {250, 0, 550},
};
constexpr int32_t kEdges[8][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {5, 6}, {6, 7}, {7, 8}, {8, 5}};
constexpr int32_t kRunnerStep = 4;
constexpr int32_t kLightSize = 62;

// The shearing overlay reads the picture with rows of up to 324 bytes, 64796 bytes in
// all; what lies past the picture's 64000 bytes reads as 0 and leaves the page alone.
constexpr int32_t kWidestOverlayRow = 324;
uint8_t padded_overlay[kWidestOverlayRow * kScreenHeight];

void move_runner(SquareRunner& runner, int32_t& a, int32_t& b, int32_t a_low, int32_t a_high, int32_t b_low,
                 int32_t b_high) {
  if (!runner.turned && !runner.back) a -= kRunnerStep;
  if (runner.turned && !runner.back) b -= kRunnerStep;
  if (!runner.turned && runner.back) a += kRunnerStep;
  if (runner.turned && runner.back) b += kRunnerStep;
  if (a <= a_low && !runner.back) runner.turned = 1;
  if (b <= b_low && runner.turned) {
    runner.back = 1;
    runner.turned = 0;
  }
  if (a >= a_high && !runner.turned) runner.turned = 1;
  if (b >= b_high && runner.turned && runner.back) runner.turned = runner.back = 0;
}

}  // namespace

void squares_and_credits_set_up(SquaresAndCredits& state) {
  state = SquaresAndCredits{};
  std::memcpy(state.points, kStartPoints, sizeof kStartPoints);
  std::memcpy(padded_overlay, img_sha1, kScreenBytes);
  std::memset(padded_overlay + kScreenBytes, 0, sizeof padded_overlay - kScreenBytes);
  set_target_palette(pal_pallo);
  clear_shown_palette();
  step_shown_in();
  sync_flag3 = 0;
  sync_flag2 = 0;
}

void squares_and_credits_tick(SquaresAndCredits& state) {
  step_shown_toward_target();
  if (sync_hit == 1) {
    sync_hit = 0;
    ++state.reveal_count;
    set_shown_darker(40);
  }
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
  ++state.turn_x;
  state.turn_z += 2;
  add_float_step(state.pulse_phase, 0.1);
  SquarePoint& a = state.points[4];
  SquarePoint& b = state.points[9];
  move_runner(state.runner_a, a.x, a.y, -250, 250, -250, 250);
  move_runner(state.runner_b, b.x, b.z, -250, 250, 50, 550);
}

void squares_and_credits_draw(SquaresAndCredits& state) {
  const int32_t pulse = static_cast<int32_t>(std::ceil(1000.0 + 500.0 * std::sin(static_cast<double>(state.pulse_phase))));
  for (int32_t i = 0; i < 10; ++i) {
    const SquarePoint& p = state.points[i];
    const RotatedPoint r = rotate_point(p.x, p.y, p.z, state.turn_x, 0, state.turn_z);
    int32_t depth = wrap_add(r.z, pulse);
    if (depth == 0) depth = 1;
    state.depth[i] = depth;
    state.screen_x[i] = wrap_add(div_trunc(wrap_mul(r.x, 256), depth), 160);
    state.screen_y[i] = wrap_add(div_trunc(wrap_mul(r.y, 256), depth), 100);
  }
  for (const auto& edge : kEdges) {
    draw_thick_line_add(state.screen_x[edge[0]], state.screen_y[edge[0]], state.screen_x[edge[1]],
                        state.screen_y[edge[1]], 200, page1);
  }
  smear_page(page1);
  for (const int32_t runner : {4, 9}) {
    blit_add_clamped(state.screen_x[runner] - kLightSize / 2, state.screen_y[runner] - kLightSize / 2, kLightSize,
                     kLightSize, pic_valo_x, page1, 255);
  }
  if (state.overlay_mode == 1) blit_average(0, 0, kScreenWidth, kScreenHeight, padded_overlay, page1);
  if (state.overlay_mode == 2) blit_average(0, 0, 315 + crt::rand() % 10, kScreenHeight, padded_overlay, page1);
  blit_keyed(0, 0, kScreenWidth, reveal_rows[state.reveal_count], img_cred1, page1);
}

void effect_squares_and_credits() {
  SquaresAndCredits state;
  squares_and_credits_set_up(state);
  start_frame_loop();
  do {
    catch_up_ticks([&] { squares_and_credits_tick(state); });
    squares_and_credits_draw(state);
    wait_vertical_retrace();
    copy_page_to_screen(page1);
    std::memset(page1, 0, kScreenBytes);
    poll_music_state();
  } while (song_position < 7);
}
