/*
 * Shows img_zumpa_ed in full colour from the first frame. From song position 18 it keys img_blueb1
 * over it one row higher each tick. Page1 is rebuilt from the first picture every frame, so the
 * rising picture leaves no trail.
 */
#include "effects/rising_picture.h"

#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "gfx/blit.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"

namespace {
constexpr int32_t kRisePosition = 18;
}  // namespace

void rising_picture_set_up(RisingPictureState& state) {
  state = RisingPictureState{};
  std::memset(page1, 0, kScreenBytes);
  std::memset(video_memory, 0, kScreenBytes);
  // Uploading the palette and copying the target to shown puts the full colours on screen at once,
  // with no fade in.
  upload_palette_bytes(pal_zumpa_ed);
  set_target_palette(pal_zumpa_ed);
  copy_target_to_shown();
}

void rising_picture_tick(RisingPictureState& state) {
  step_shown_toward_target();
  if (sync_flag2 == 1) {
    sync_flag2 = 0;
    brighten_shown(20);
  }
  // The picture rises from row 200 to row 0, 200 ticks in all, and stays there.
  if (state.rise_y > 0 && song_position >= kRisePosition) state.rise_y -= 1;
}

void rising_picture_draw(const RisingPictureState& state) {
  std::memcpy(page1, img_zumpa_ed, kScreenBytes);
  blit_keyed(0, state.rise_y, kScreenWidth, kScreenHeight, img_blueb1, page1);
}
