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

NoteLayout note_layout(int32_t picture_width, int32_t picture_height, size_t length) {
  NoteLayout layout{};
  layout.scale = std::max(1, std::min(picture_width / 320, picture_height / 240));
  const int64_t chars = static_cast<int64_t>(std::max<size_t>(length, 1));
  while (layout.scale > 1 && (chars + 2) * kOverlayGlyphWidth * layout.scale > picture_width) --layout.scale;
  layout.cell_width = kOverlayGlyphWidth * layout.scale;
  layout.text_x = static_cast<int32_t>((picture_width - chars * layout.cell_width) / 2);
  layout.text_y = (picture_height - kGlyphHeight * layout.scale) / 2;
  return layout;
}

void draw_note(const OverlayCanvas& canvas, int32_t picture_x, int32_t picture_y, int32_t picture_width,
               int32_t picture_height, std::string_view text) {
  if (text.empty() || !overlay_font_ready()) return;
  const NoteLayout layout = note_layout(picture_width, picture_height, text.size());
  const int32_t pad = layout.cell_width / 2;
  const int32_t x = picture_x + layout.text_x, y = picture_y + layout.text_y;
  fill_box(canvas, x - pad, y - pad, static_cast<int32_t>(text.size()) * layout.cell_width + 2 * pad,
           kGlyphHeight * layout.scale + 2 * pad, 0xC0000000u);
  draw_text(canvas, x, y, layout.scale, text, 0xFFFFFFFFu);
}
