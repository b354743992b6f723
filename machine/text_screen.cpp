/*
 * Keeps a single text screen of character and attribute cells, with a cursor, in a file-level
 * Screen. Text is written into it with teletype-style control codes and scrolling, and the screen
 * is rendered into an ARGB buffer cell by cell from the console font and the 16-colour palette.
 * Writing changes only characters, so every attribute keeps the blank cell's value.
 */
#include "machine/text_screen.h"

#include <cstring>

#include "machine/console_font.h"

namespace {

struct Cell {
  uint8_t character;
  uint8_t attribute;
};

constexpr Cell kBlank = {' ', kTextBlankAttribute};

// The 16 colours of the text palette as the VGA's default registers give them.
constexpr uint32_t kTextPalette[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

constexpr int32_t kCursorFirstLine = 14;

struct Screen {
  Cell cells[kTextRows][kTextColumns];
  int32_t column;
  int32_t row;
};

// Built at compile time, so clearing is a single copy; the zero-initialised column and row put the
// cursor at the top left.
constexpr Screen blank_screen() {
  Screen s{};
  for (auto& line : s.cells)
    for (Cell& c : line) c = kBlank;
  return s;
}

constexpr Screen kBlankScreen = blank_screen();
Screen screen = kBlankScreen;

void next_line() {
  screen.column = 0;
  if (++screen.row < kTextRows) return;
  // Moves every row but the first up by one in one overlapping copy, then blanks the last row and
  // keeps the cursor on it.
  std::memmove(screen.cells[0], screen.cells[1], sizeof screen.cells - sizeof screen.cells[0]);
  for (Cell& c : screen.cells[kTextRows - 1]) c = kBlank;
  screen.row = kTextRows - 1;
}

void put_character(uint8_t character) {
  screen.cells[screen.row][screen.column].character = character;
  // Writing into the last column wraps to the next line, scrolling if needed.
  if (++screen.column == kTextColumns) next_line();
}

bool inside(int32_t column, int32_t row) {
  return column >= 0 && column < kTextColumns && row >= 0 && row < kTextRows;
}

}  // namespace

void text_screen_clear() { screen = kBlankScreen; }

void text_screen_write(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    switch (c) {
      case '\n': next_line(); break;
      case '\r': screen.column = 0; break;
      case '\b':
        // Backspace only moves the cursor left, stopping at column 0, and erases nothing.
        if (screen.column > 0) --screen.column;
        break;
      case '\t':
        // The do-while writes at least one space: from column 3, spaces fill 3..7 and the cursor
        // stops at 8, while from column 8 it runs on to 16; a wrap lands on column 0, which also
        // stops it.
        do put_character(' ');
        while (screen.column % 8 != 0);
        break;
      case '\a': break;
      default: put_character(c);
    }
  }
}

uint8_t text_screen_character(int32_t column, int32_t row) {
  // Outside the grid, both readers return 0 instead of a cell.
  return inside(column, row) ? screen.cells[row][column].character : 0;
}

uint8_t text_screen_attribute(int32_t column, int32_t row) {
  return inside(column, row) ? screen.cells[row][column].attribute : 0;
}

int32_t text_cursor_column() { return screen.column; }
int32_t text_cursor_row() { return screen.row; }

bool text_cursor_on(double seconds) {
  constexpr double kBlinkSeconds = 8.0 / 70.086;
  // The cursor is on for eight ticks of the 70.086 Hz refresh and off for eight: at 0.1 s the
  // quotient 0.876 truncates to 0 (on), and at 0.2 s it is 1.75, so 1 (off).
  return static_cast<int64_t>(seconds / kBlinkSeconds) % 2 == 0;
}

void render_text_screen(uint32_t* argb, int32_t pitch_pixels, bool cursor_on) {
  static const uint8_t no_shape[kGlyphHeight] = {};
  for (int32_t row = 0; row < kTextRows; ++row) {
    for (int32_t column = 0; column < kTextColumns; ++column) {
      const Cell cell = screen.cells[row][column];
      const uint32_t fg = kTextPalette[cell.attribute & 0x0F];
      // Only bits 4 to 6 choose the background, so it is always one of the first eight colours.
      const uint32_t bg = kTextPalette[(cell.attribute >> 4) & 0x07];  // bit 7 is blink, shown steady
      const uint8_t* glyph = console_glyph(cell.character);
      // A character the font has no shape for draws as background, or as the cursor block.
      if (!glyph) glyph = no_shape;
      // The line-drawing characters carry their last column into the ninth, so their
      // lines join; every other character has a blank ninth column.
      const bool line_graphics = cell.character >= 0xC0 && cell.character <= 0xDF;
      const bool cursor_here = cursor_on && row == screen.row && column == screen.column;
      for (int32_t line = 0; line < kTextCellHeight; ++line) {
        uint32_t* out = argb + static_cast<ptrdiff_t>(row * kTextCellHeight + line) * pitch_pixels +
                        column * kTextCellWidth;
        // The cursor holds the foreground for the whole character clock, all nine columns.
        if (cursor_here && line >= kCursorFirstLine) {
          for (int32_t x = 0; x < kTextCellWidth; ++x) out[x] = fg;
          continue;
        }
        const uint8_t bits = glyph[line];
        // Bit 7 of each glyph byte is the leftmost pixel.
        for (int32_t x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
        out[8] = line_graphics && (bits & 0x01) ? fg : bg;
      }
    }
  }
}
