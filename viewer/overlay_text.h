#pragma once
// Clipped drawing into a 0xAARRGGBB picture for the inspector overlay: filled boxes and
// text in the console font, each font pixel drawn as a scale x scale square.
#include <cstdint>
#include <string_view>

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
