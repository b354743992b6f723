/*
 * Set-up opens on black with pal_zumpa and puts img_zumpa2 straight into video memory. Each tick
 * may fade the palette, and it grows the zoom and swing phase. Each draw rotozooms the logo over
 * last frame's page1, shrinks page1 into page2 and copies that back as the next feedback. Only
 * then is page2 averaged with img_zumpa2, so the picture never feeds back.
 */
#include "effects/logo_feedback_zoom.h"

#include <cmath>
#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/effect_opening.h"
#include "effects/float_step.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "gfx/picture_ops.h"
#include "gfx/rotozoom.h"
#include "machine/display.h"

void logo_feedback_zoom_set_up(LogoFeedbackZoomState& state) {
  open_on_black(pal_zumpa);
  std::memcpy(video_memory, img_zumpa2, kScreenBytes);
  state = LogoFeedbackZoomState{};
}

void logo_feedback_zoom_tick(LogoFeedbackZoomState& state) {
  // The palette steps in over the first 32 rows of position 0 and steps down after row 48 of
  // position 1.
  if (song_position == 0 && song_row < 32) step_shown_in();
  if (song_position == 1 && song_row > 48) fade_target_down_step();
  add_float_step(state.zoom, 0.0035);
  add_float_step(state.swing_phase, 0.01);
}

void logo_feedback_zoom_draw(const LogoFeedbackZoomState& state) {
  // From position 1, img_zumpa2 is morphed a step toward img_zumpa each frame until the two are
  // byte for byte equal.
  if (song_position >= 1 && std::memcmp(img_zumpa2, img_zumpa, kScreenBytes) != 0)
    morph_picture_step(img_zumpa2, img_zumpa);
  const float swing = static_cast<float>(0.2 * std::sin(static_cast<double>(state.swing_phase)));
  rotozoom_screen_keyed(state.zoom, swing, img_qol1, page1, 0);
  rotozoom_screen_keyed(0.94f, 0.0f, page1, page2, -1);
  std::memcpy(page1, page2, kScreenBytes);
  average_with_picture(page2, img_zumpa2);
  smear_page(page1);
}
