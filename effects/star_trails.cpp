/*
 * Shows a cloud of stars leaving feedback trails, under a scrolling text, in colour banks. Set-up
 * scatters the stars and clears page2. Tick flashes the palette on a sync and advances the spin,
 * the two pattern shifts and the text position. Draw projects and adds the stars to page1, runs
 * page1 through the rotozoom into page2 and copies it back. It then blanks the border rows and
 * smears the page. Last it builds bank_mask and lets select_colour_bank write the picture to show
 * into page2. Page1 carries the trails from frame to frame.
 */
#include "effects/star_trails.h"

#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/effect_opening.h"
#include "gfx/blit.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "gfx/picture_ops.h"
#include "gfx/rotozoom.h"
#include "machine/crt_rand.h"
#include "machine/display.h"
#include "three_d/transform.h"
#include "three_d/wrap_math.h"

namespace {

// Rebuilt every frame by fill_bank_mask and read by select_colour_bank.
uint8_t bank_mask[kScreenBytes];

// The banks' pattern: the texture read at the polar map's angle plus turn_shift (row)
// and radius plus ring_shift (column), both modulo 256. The lookups of a line first, in
// a loop that runs several pixels at a time, then the reads.
void fill_bank_mask(int32_t turn_shift, int32_t ring_shift) {
  // As uint8_t, the additions below wrap modulo 256; for example, angle 250 plus turn 10 gives row
  // 4.
  const uint8_t turn = static_cast<uint8_t>(turn_shift);
  const uint8_t ring = static_cast<uint8_t>(ring_shift);
  for (int32_t line = 0; line < kScreenBytes; line += kScreenWidth) {
    const uint8_t* angle = polar4_angle + line;
    const uint8_t* radius = polar4_radius + line;
    uint16_t index[kScreenWidth];
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      const uint8_t row = static_cast<uint8_t>(angle[x] + turn);
      const uint8_t column = static_cast<uint8_t>(radius[x] + ring);
      // The row in the high byte and the column in the low byte index the 256x256 texture, so an
      // index is always below 65536.
      index[x] = static_cast<uint16_t>(row << 8 | column);
    }
    for (int32_t x = 0; x < kScreenWidth; ++x) bank_mask[line + x] = tex_suatana[index[x]];
  }
}

}  // namespace

void star_trails_set_up(StarTrailsState& s) {
  for (Star& star : s.stars) {
    // x and y fall in -200..199 and z in -150..149.
    star.x = crt::rand() % 400 - 200;
    star.y = crt::rand() % 400 - 200;
    star.z = crt::rand() % 300 - 150;
    star.px = star.py = star.depth = 0;
  }
  s.spin = 0;
  s.ring_shift = 0;
  s.turn_shift = 0;
  // At 320 the text starts just past the right edge.
  s.text_x = 320;
  std::memset(page2, 0, kScreenBytes);
  open_on_black(pal_suatana);
  sync_hit = 0;
}

void star_trails_tick(StarTrailsState& s) {
  step_shown_toward_target();
  if (sync_hit) {
    sync_hit = 0;
    brighten_shown(10);
  }
  // Each tick adds 20512/65536, about 0.31 of an angle step.
  s.spin = wrap_add(s.spin, 20512);
  s.ring_shift = wrap_add(s.ring_shift, 1);
  s.turn_shift = wrap_add(s.turn_shift, 3);
  s.text_x = wrap_sub(s.text_x, 1);
}

void star_trails_draw(StarTrailsState& s) {
  // The whole part of the 16.16 spin, taken modulo 256; a spin of 2051200 gives 31.
  const int32_t angle = (s.spin >> 16) & 255;
  for (Star& star : s.stars) {
    const RotatedPoint r = rotate_point(star.x, star.y, star.z, angle, angle, angle);
    star.depth = r.z + 700;
    // Keeps the perspective division below from dividing by zero.
    if (star.depth == 0) star.depth = 1;
    // Perspective with a scale of 256, centred on (160, 100).
    star.px = r.x * 256 / star.depth + 160;
    star.py = r.y * 256 / star.depth + 100;
  }
  // Each 12x12 sprite is centred on its star and added, held at 63.
  for (const Star& star : s.stars) blit_add_clamped(star.px - 6, star.py - 6, 12, 12, pic_taulup, page1, 63);
  rotozoom_screen_keyed(0.9f, 0.0f, page1, page2, -1);
  std::memcpy(page1, page2, kScreenBytes);
  // Clears page2 so it is blank before the next frame's rotozoom writes into it.
  std::memset(page2, 0, kScreenBytes);
  // The top row and the last 320 bytes are cleared each frame, so nothing at those borders is
  // carried on by the feedback.
  std::memset(page1, 0, kScreenWidth);
  std::memset(page1 + 63679, 0, 320);  // from the last pixel of row 198
  smear_page(page1);
  fill_bank_mask(s.turn_shift, s.ring_shift);
  // The text is drawn after the feedback copy, so the next frame's rotozoom takes it in and it
  // leaves trails too.
  blit_keyed(s.text_x, 155, 618, 35, pic_agenta, page1);
  select_colour_bank(page1, page2, bank_mask);
}
