#pragma once
// Picture-making steps shared by the picture files: layers of value and coverage,
// outlined and bevelled lettering, and simple shapes.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/data/glyphs.h"
#include "tools/data/raster.h"

// A picture in the making: `value` 0..1 along the viewing ramp, `mask` 1 where drawn.
struct Layer {
  Field value, mask;
  Layer() = default;
  Layer(int32_t w, int32_t h) : value(w, h), mask(w, h) {}
};

// Letters that fill with `top`..`bottom` (a vertical gradient over their height) and
// carry a rim `rim_px` wide of value `rim`; edges blend from fill to rim.
Layer outlined_text(const Field& coverage, float top, float bottom, float rim, float rim_px);
// Letters lit from the upper left as bevelled slabs `bevel_px` deep, with a dark rim.
Layer bevelled_text(const Field& coverage, float low, float high, float rim, float rim_px, float bevel_px);
// Draws `src` over `dst` at (x, y) where src's mask is set.
void place(Layer& dst, const Layer& src, int32_t x, int32_t y);
void place_centred(Layer& dst, const Layer& src, int32_t cx, int32_t cy);

// A contrast band: fills x0..x1-1, y0..y1-1 (clipped) with `value` and marks it drawn.
void fill_band(Layer& dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, float value);
// Text on its own band: the band reaches `pad_x` past the letters on either side and
// spans rows y0..y1-1 of `dst`; the text is centred on column `cx` and within the rows.
void place_on_band(Layer& dst, const Layer& text, int32_t cx, int32_t y0, int32_t y1, int32_t pad_x, float band);

// Soft disc: 1 inside radius r0, falling to 0 at r1.
float disc(float x, float y, float cx, float cy, float r0, float r1);
// Height of a lit sphere at (x, y): 0 outside, else 0.3..1 with a highlight up left.
float sphere_shade(float x, float y, float cx, float cy, float r);
// A star field: sparse points of varying brightness, deterministic by seed.
void sprinkle_stars(Field& value, Field* mask, int32_t count, uint32_t seed, float lo, float hi);
