#include "effects/rising_picture.h"

#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "gfx/blit.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "platform/display.h"

namespace {
constexpr int32_t kRisePosition = 18;
constexpr int32_t kEndPosition = 19;
}  // namespace

void rising_picture_set_up(RisingPicture& state) {
  state = RisingPicture{};
  std::memset(page1, 0, kScreenBytes);
  std::memset(video_memory, 0, kScreenBytes);
  upload_palette_bytes(pal_zumpa_ed);
  set_target_palette(pal_zumpa_ed);
  copy_target_to_shown();
}

void rising_picture_tick(RisingPicture& state) {
  step_shown_toward_target();
  if (sync_flag2 == 1) {
    sync_flag2 = 0;
    brighten_shown(20);
  }
  if (state.rise_y > 0 && song_position >= kRisePosition) state.rise_y -= 1;
}

void rising_picture_draw(const RisingPicture& state) {
  std::memcpy(page1, img_zumpa_ed, kScreenBytes);
  blit_keyed(0, state.rise_y, kScreenWidth, kScreenHeight, img_blueb1, page1);
}

void effect_rising_picture() {
  RisingPicture state;
  rising_picture_set_up(state);
  start_frame_loop();
  do {
    catch_up_ticks([&] { rising_picture_tick(state); });
    rising_picture_draw(state);
    wait_vertical_retrace();
    copy_page_to_screen(page1);
    poll_music_state();
  } while (song_position < kEndPosition);
}
