#include "viewer/overlay_text.h"

#include <algorithm>

#include "machine/console_font.h"

void fill_box(const OverlayCanvas& canvas, int32_t x, int32_t y, int32_t box_width, int32_t box_height,
              uint32_t colour) {
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + box_width, canvas.width);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + box_height, canvas.height);
  for (int64_t row = top; row < bottom; ++row) {
    uint32_t* line = canvas.argb + row * canvas.width;
    std::fill(line + left, line + std::max(left, right), colour);
  }
}

void draw_text(const OverlayCanvas& canvas, int32_t x, int32_t y, int32_t scale, std::string_view text,
               uint32_t colour) {
  if (!overlay_font_ready() || scale < 1) return;
  const int64_t cell_width = int64_t{kOverlayGlyphWidth} * scale;
  for (size_t index = 0; index < text.size(); ++index) {
    const int64_t cell_x = x + static_cast<int64_t>(index) * cell_width;
    if (cell_x >= canvas.width) break;
    if (cell_x + cell_width <= 0) continue;
    const uint8_t* glyph = console_glyph(static_cast<uint8_t>(text[index]));
    for (int32_t row = 0; row < kGlyphHeight; ++row)
      for (int32_t bit = 0; bit < kOverlayGlyphWidth; ++bit)
        if ((glyph[row] >> (7 - bit)) & 1)
          fill_box(canvas, static_cast<int32_t>(cell_x + bit * scale), y + row * scale, scale, scale, colour);
  }
}

bool overlay_font_ready() {
  static bool tried = false;
  if (!console_font_loaded() && !tried) {
    tried = true;
    load_default_console_font();
  }
  return console_font_loaded();
}
