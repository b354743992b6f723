/*
 * Runs the closing effect on the shared blur frames and glow map. Set-up aims the palette at a
 * grey ramp with black shown. Ticks fade the palette and advance the light's time. Each draw
 * copies the next blur frame into page1 and lights img_daqol over it with glow_map.
 */
#include "effects/glow_logo.h"

#include <cmath>
#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/float_step.h"
#include "gfx/bump_light.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"

namespace {
constexpr int32_t kLastBlurOffset = (kBlurFrames - 1) * kScreenBytes;
}

void glow_logo_set_up(GlowLogoState& s) {
  std::memset(page1, 0, kScreenBytes);
  std::memset(video_memory, 0, kScreenBytes);
  // i >> 2 maps 0..255 onto the 6-bit range 0..63.
  for (int32_t i = 0; i < 256; ++i) target_palette.red[i] = target_palette.green[i] = target_palette.blue[i] = i >> 2;
  clear_shown_palette();
  s.blur_offset = 0;
  s.backward = 0;
  s.t = 0.0f;
}

void glow_logo_tick(GlowLogoState& s) {
  step_shown_toward_target();
  if (song_position == 38 && song_row > 40) clear_target_palette();
  add_float_step(s.t, 0.02);
}

void glow_logo_draw(GlowLogoState& s) {
  // The offset moves before the copy, so the first frame shown is frame 1. Frames then run 1..19,
  // 18..0, 1... and repeat every 38 draws.
  if (s.blur_offset == kLastBlurOffset) s.backward = 1;
  if (s.blur_offset == 0) s.backward = 0;
  s.blur_offset += s.backward ? -kScreenBytes : kScreenBytes;
  std::memcpy(page1, qol_blur_frames + s.blur_offset, kScreenBytes);
  const double t = s.t;
  // The light stays within x 70..250 and y 60..140, with x swinging twice as fast as y.
  const int32_t light_y = static_cast<int32_t>(std::ceil(100.0 + 40.0 * std::cos(t)));
  const int32_t light_x = static_cast<int32_t>(std::ceil(160.0 + 90.0 * std::sin(2.0 * t)));
  bump_light_table_masked(img_daqol, page1, light_x, light_y, glow_map);
}
