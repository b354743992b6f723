#pragma once
// The emulated VGA text mode 3: 80x25 cells of a code page 437 character and an
// attribute (foreground colour in the low 4 bits, background in bits 4-6), with the
// cursor, written as DOS writes a program's output, and drawn as the VGA draws it:
// 9x16 pixel cells in a 720x400 picture.
#include <cstddef>
#include <cstdint>

constexpr int32_t kTextColumns = 80;
constexpr int32_t kTextRows = 25;
constexpr int32_t kTextCellWidth = 9;
constexpr int32_t kTextCellHeight = 16;
constexpr int32_t kTextPictureWidth = kTextColumns * kTextCellWidth;  // 720
constexpr int32_t kTextPictureHeight = kTextRows * kTextCellHeight;   // 400
constexpr uint8_t kTextBlankAttribute = 0x07;                         // grey on black

// What setting text mode does: every cell a space in grey on black, the cursor at the
// top left. The screen starts out so.
void text_screen_clear();

// Teletype output of `length` bytes: each printable byte at the cursor, which moves on
// and wraps to the next line after column 79; '\n' goes to the start of the next line,
// '\r' to column 0, '\b' one column back (not past column 0), '\t' writes spaces up to
// the next multiple of 8, '\a' writes nothing. Moving down from the last row scrolls
// the screen up a line and blanks the last one. Attributes stay as they are.
void text_screen_write(const char* text, size_t length);

uint8_t text_screen_character(int32_t column, int32_t row);
uint8_t text_screen_attribute(int32_t column, int32_t row);
int32_t text_cursor_column();
int32_t text_cursor_row();

// Draws the screen into a 720x400 picture of 0xAARRGGBB pixels, rows `pitch_pixels`
// apart, in the 16 text colours, the shapes from the console font (cells without
// shapes while none is loaded), and when `cursor_on` the cursor as an underline over
// all 9 columns of the cell's last two scanlines, in the cell's foreground colour.
// Blinking the cursor is the caller's (text_cursor_on).
void render_text_screen(uint32_t* argb, int32_t pitch_pixels, bool cursor_on);

// Whether the blinking cursor shows `seconds` after the blinking began: on for 8
// refreshes and off for 8, as on a VGA.
bool text_cursor_on(double seconds);
