/*
 * Runs the greetings effect as set-up, tick and draw over a GreetingsState. Set-up puts the square
 * points back at square_points_start, clears the runners, hit count and angles, and blanks page2.
 * Each tick counts music hits and advances the turns, pulse and runners. Draw uses page1 as the
 * feedback page and never clears it. It adds the squares and the runners' glows to page1 and
 * smears it. It then copies page1 to page2 and lays on page2 one greeting per hit so far.
 */
#include "effects/greetings.h"

#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/effect_opening.h"
#include "effects/float_step.h"
#include "gfx/blit.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"

// Entry k is shown once hit_count exceeds k; the cut numbers are 1-based and not in order, so the
// reveal order is set here rather than by greeting_cuts.
const GreetingPlace greet_layout[kGreetingCount] = {
    {1, 2, 2},      {2, 56, 2},     {3, 72, 2},     {4, 116, 2},    {5, 138, 2},
    {6, 168, 2},    {7, 11, 45},    {8, 105, 40},   {10, 214, 40},  {14, 34, 71},
    {16, 160, 71},  {12, 6, 100},   {13, 73, 100},  {9, 146, 105},  {15, 245, 100},
    {17, 23, 129},  {18, 94, 129},  {19, 248, 129}, {20, 28, 159},  {11, 157, 159},
};

void greetings_set_up(GreetingsState& s) {
  std::memcpy(s.points, square_points_start, sizeof s.points);
  s.runners = {};
  s.hit_count = 0;
  s.turn_x = s.turn_z = 0;
  s.pulse_phase = 0.0f;
  std::memset(page2, 0, kScreenBytes);
  open_on_black(pal_pallo);
  sync_hit = 0;
}

void greetings_tick(GreetingsState& s) {
  step_shown_toward_target();
  if (sync_hit) {
    sync_hit = 0;
    // Hits 1 to 20 each reveal one more greeting; from the 21st hit on, every hit flashes instead.
    // hit_count keeps counting, and draw caps the loop at kGreetingCount.
    if (++s.hit_count > kGreetingCount) brighten_shown(20);
  }
  // The casts wrap the angles from 255 back to 0; turn_z moves twice as fast as turn_x.
  s.turn_x = static_cast<uint8_t>(s.turn_x + 1);
  s.turn_z = static_cast<uint8_t>(s.turn_z + 2);
  add_float_step(s.pulse_phase, 0.1);
  move_square_runners(s.points, s.runners);
}

void greetings_draw(GreetingsState& s) {
  project_square_points(s.points, s.turn_x, s.turn_z, s.pulse_phase, s.screen);
  draw_square_edges(s.screen, page1);
  // The top and bottom screen rows of page1 are blanked each frame before the glows and the smear.
  std::memset(page1, 0, kScreenWidth);
  std::memset(page1 + kScreenBytes - kScreenWidth, 0, kScreenWidth);
  for (int32_t runner : {kRunnerA, kRunnerB})
    blit_add_clamped(s.screen[runner].x - 31, s.screen[runner].y - 31, 62, 62, pic_valo_x, page1, 255);
  smear_page(page1);
  // The copy is taken before the greetings are drawn, so the words never enter the page1 feedback.
  std::memcpy(page2, page1, kScreenBytes);
  for (int32_t k = 0; k < kGreetingCount && k < s.hit_count; ++k) {
    const GreetingPlace& place = greet_layout[k];
    // place.cut is 1-based, hence the minus one.
    const GreetingCut& cut = greeting_cuts[place.cut - 1];
    const uint8_t* sprite = (cut.store ? greet_sprites_b : greet_sprites_a) + cut.offset;
    blit_keyed(place.x, place.y, cut.w, cut.h, sprite, page2);
  }
}
