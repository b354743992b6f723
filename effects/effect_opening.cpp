#include "effects/effect_opening.h"

#include <cstring>

#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"

void open_on_black(const uint8_t* palette) {
  // Both the display and page1 are cleared, so no earlier frame shows while the palette rises.
  std::memset(video_memory, 0, kScreenBytes);
  std::memset(page1, 0, kScreenBytes);
  fade_in_from_black(palette);
}
