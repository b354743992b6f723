/*
 * Draws clipped boxes and console-font text into an ARGB canvas, plus centred notes. fill_box
 * writes a colour over the part of a box that lies inside the canvas. draw_text draws each lit
 * glyph bit as a scale x scale fill_box, and loads the font the first time it is needed. For a
 * note, draw_note wraps the text with note_lines at the scale of a one-character note, then calls
 * note_layout with the longest line to fit and centre it on a translucent dark box.
 */
#include "viewer/overlay_text.h"

#include <algorithm>

#include "machine/console_font.h"

void fill_box(const OverlayCanvas& canvas, int32_t x, int32_t y, int32_t box_width, int32_t box_height,
              uint32_t colour) {
  // The edges are worked out in 64 bits, so x + box_width cannot overflow; std::max(left, right)
  // keeps the span empty for a box left of the canvas.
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
  // Nothing is drawn without a font or with a scale below 1.
  if (!overlay_font_ready() || scale < 1) return;
  const int64_t cell_width = int64_t{kOverlayGlyphWidth} * scale;
  for (size_t index = 0; index < text.size(); ++index) {
    const int64_t cell_x = x + static_cast<int64_t>(index) * cell_width;
    // Cells past the right edge end the loop, cells wholly left of the canvas are skipped, and
    // partial cells are clipped by fill_box.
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
  // The load is tried at most once per process, even when it fails; later calls only check.
  static bool tried = false;
  if (!console_font_loaded() && !tried) {
    tried = true;
    load_default_console_font();
  }
  return console_font_loaded();
}

NoteLayout note_layout(int32_t picture_width, int32_t picture_height, size_t length, size_t lines) {
  NoteLayout layout{};
  // The scale starts at whole multiples of 320x240 and shrinks, never below 1, until the text plus
  // two spare characters fits the width and the lines plus one spare line fit the height. A
  // 1280x960 picture gives 4; a 40-character note needs 42*8*4 = 1344 columns there, so the scale
  // drops to 3.
  layout.scale = std::max(1, std::min(picture_width / 320, picture_height / 240));
  const int64_t chars = static_cast<int64_t>(std::max<size_t>(length, 1));
  const int64_t rows = static_cast<int64_t>(std::max<size_t>(lines, 1));
  while (layout.scale > 1 && ((chars + 2) * kOverlayGlyphWidth * layout.scale > picture_width ||
                              (rows + 1) * kGlyphHeight * layout.scale > picture_height))
    --layout.scale;
  layout.cell_width = kOverlayGlyphWidth * layout.scale;
  layout.line_height = kGlyphHeight * layout.scale;
  // Centred; the offset is negative when the text is wider than the picture even at scale 1.
  layout.text_x = static_cast<int32_t>((picture_width - chars * layout.cell_width) / 2);
  layout.text_y = static_cast<int32_t>((picture_height - rows * layout.line_height) / 2);
  return layout;
}

std::vector<std::string> note_lines(std::string_view text, int32_t picture_width, int32_t picture_height) {
  // The columns come from the one-character scale, so the wrapping does not depend on the note's
  // own length: 640 wide at scale 2 gives 640/16 - 2 = 38.
  const int32_t scale = note_layout(picture_width, picture_height, 1).scale;
  const size_t columns = static_cast<size_t>(std::max(picture_width / (kOverlayGlyphWidth * scale) - 2, 1));
  std::vector<std::string> lines;
  size_t start = 0;
  // The <= keeps a final empty segment, so empty text or a trailing '\n' yields one empty line.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view rest = text.substr(start, end - start);
    do {
      size_t cut = rest.size();
      if (cut > columns) {
        // The cut falls at the last space at or before the column limit; with no such space, or
        // one at the very start, the word is cut at the limit, and the spaces after a cut are
        // dropped.
        cut = rest.rfind(' ', columns);
        if (cut == std::string_view::npos || cut == 0) cut = columns;
      }
      lines.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    } while (!rest.empty());
    start = end + 1;
  }
  return lines;
}

void draw_note(const OverlayCanvas& canvas, int32_t picture_x, int32_t picture_y, int32_t picture_width,
               int32_t picture_height, std::string_view text) {
  if (text.empty() || !overlay_font_ready()) return;
  const std::vector<std::string> lines = note_lines(text, picture_width, picture_height);
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  const NoteLayout layout = note_layout(picture_width, picture_height, longest, lines.size());
  // Half a character of dark box around the text.
  const int32_t pad = layout.cell_width / 2;
  const int32_t x = picture_x + layout.text_x, y = picture_y + layout.text_y;
  fill_box(canvas, x - pad, y - pad, static_cast<int32_t>(longest) * layout.cell_width + 2 * pad,
           static_cast<int32_t>(lines.size()) * layout.line_height + 2 * pad, 0xC0000000u);
  for (size_t i = 0; i < lines.size(); ++i)
    draw_text(canvas, x, y + static_cast<int32_t>(i) * layout.line_height, layout.scale, lines[i], 0xFFFFFFFFu);
}
