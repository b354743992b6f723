/*
 * Slides a tall picture down over a still background and back up, then uncovers a second picture
 * band by band. Set-up shows the background palette at once and places the tall picture above the
 * screen. Tick moves it one row per tick and turns it when its top reaches row 0. After the turn,
 * each sync_flag2 raises level. Draw lays the background, the tall picture and the revealed band
 * into page1.
 */
#include "effects/stepwise_reveal.h"

#include <algorithm>
#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "gfx/blit.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"

// Rows uncovered at each level; level 5 gives all 200 rows.
const int32_t reveal_heights[6] = {0, 45, 75, 115, 166, 200};

void brighten_upper_half() {
  for (int32_t i = 128; i < 256; ++i) {
    for (int32_t* component : {&shown_palette.red[i], &shown_palette.green[i], &shown_palette.blue[i]})
      *component = std::min(*component + 25, 63);
  }
}

void stepwise_reveal_set_up(StepwiseRevealState& s) {
  std::memset(video_memory, 0, kScreenBytes);
  std::memset(page1, 0, kScreenBytes);
  upload_palette_bytes(pal_funkade2);
  set_target_palette(pal_funkade2);
  copy_target_to_shown();
  poll_music_state();
  s.start_position = song_position;
  // With a 650-row picture at -650, the picture starts just above the screen and reaches row 0
  // after 650 ticks.
  s.slide_y = -650;
  s.rising = 1;
  s.level = 0;
  sync_flag2 = 0;
}

void stepwise_reveal_tick(StepwiseRevealState& s) {
  s.slide_y += s.rising ? 1 : -1;
  // Rising is never set back to 1, so after the turn the picture keeps moving up.
  if (s.slide_y >= 0) s.rising = 0;
  if (sync_flag2) {
    brighten_upper_half();
    sync_flag2 = 0;
    // Hits before the turn only brighten the palette.
    if (!s.rising) ++s.level;
  }
  // The cap keeps level a valid index into reveal_heights.
  if (s.level > 5) s.level = 5;
  step_shown_toward_target();
}

void stepwise_reveal_draw(const StepwiseRevealState& s) {
  std::memcpy(page1, img_funkade2, kScreenBytes);
  blit_keyed(0, s.slide_y, 320, 650, pic_skynat2, page1);
  // At x 104 the band is 216 wide, which reaches the right edge at 320.
  blit_keyed(104, 0, 216, reveal_heights[s.level], pic_funktek, page1);
}
