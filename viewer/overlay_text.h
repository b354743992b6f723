#pragma once
// Clipped drawing into a 0xAARRGGBB picture for the inspector overlay: filled boxes and
// text in the console font, each font pixel drawn as a scale x scale square.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct OverlayCanvas {
  uint32_t* argb;
  int32_t width;
  int32_t height;
};

constexpr int32_t kOverlayGlyphWidth = 8;  // font pixels; the height is kGlyphHeight

// Writes `colour` over the part of the box that lies inside the canvas.
void fill_box(const OverlayCanvas& canvas, int32_t x, int32_t y, int32_t box_width, int32_t box_height,
              uint32_t colour);

// Sets the lit pixels of each character, the first one's top left at (x, y); nothing
// while no console font can be had.
void draw_text(const OverlayCanvas& canvas, int32_t x, int32_t y, int32_t scale, std::string_view text,
               uint32_t colour);

// Loads the packaged console font the first time it is asked for and none is loaded;
// true when a font is there to draw with.
bool overlay_font_ready();

// A short note over the picture ("paused", "volume 60%"), or a longer message in lines:
// centred on a dark box, in letters that read at the picture's size.
struct NoteLayout {
  int32_t scale;        // each font pixel is a scale x scale square
  int32_t text_x;       // the longest line's first character's top left, from the picture's top left
  int32_t text_y;
  int32_t cell_width;   // one character
  int32_t line_height;  // one line
};
NoteLayout note_layout(int32_t picture_width, int32_t picture_height, size_t length, size_t lines = 1);

// The lines of a note: its own ('\n'), each broken between words where it would not fit
// the picture's width in the letters a short note has there (a longer word is cut).
std::vector<std::string> note_lines(std::string_view text, int32_t picture_width, int32_t picture_height);

// Draws the note over the picture that lies at (picture_x, picture_y) in the canvas.
void draw_note(const OverlayCanvas& canvas, int32_t picture_x, int32_t picture_y, int32_t picture_width,
               int32_t picture_height, std::string_view text);

// How long a note stays, in milliseconds; a message that says what the show did with a
// file (--watch) stays longer, to be read.
constexpr uint64_t kNoteMilliseconds = 1500;
constexpr uint64_t kMessageMilliseconds = 6000;
