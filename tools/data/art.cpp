/*
 * Builds greyscale layers for generated pictures, with values 0..1 and a mask that is 1 where
 * drawn. Text coverage is framed with a margin, turned into rim-and-fill lettering and optionally
 * bevelled. Layers are stamped onto each other by their masks. The shape and star helpers return
 * or write plain values.
 */
#include "tools/data/art.h"

#include <algorithm>
#include <cmath>

static Layer framed(const Field& coverage, float rim_px, int32_t* margin) {
  *margin = static_cast<int32_t>(std::ceil(rim_px)) + 1;
  Layer layer(coverage.w + 2 * *margin, coverage.h + 2 * *margin);
  for (int32_t y = 0; y < coverage.h; ++y)
    for (int32_t x = 0; x < coverage.w; ++x) layer.mask.at(x + *margin, y + *margin) = coverage.at(x, y);
  return layer;
}

Layer outlined_text(const Field& coverage, float top, float bottom, float rim, float rim_px) {
  int32_t margin = 0;
  Layer layer = framed(coverage, rim_px, &margin);
  // Copied because the loop below overwrites layer.mask.
  const Field ink = layer.mask;
  const Field out = distance_outside(ink, 0.5f);
  for (int32_t y = 0; y < layer.value.h; ++y)
    for (int32_t x = 0; x < layer.value.w; ++x) {
      const float a = ink.at(x, y);
      // The gradient runs from top at the coverage's first row to bottom at its last, and margin
      // rows clamp to the ends. max(1, ...) keeps one-row coverage from dividing by zero.
      const float fill = mix(top, bottom, clamp01(float(y - margin) / float(std::max(1, coverage.h - 1))));
      layer.value.at(x, y) = mix(rim, fill, a);
      // A pixel is drawn where it has ink or lies within rim_px of the 0.5 ink edge, and that band
      // forms the rim.
      layer.mask.at(x, y) = (a > 0.0f || out.at(x, y) <= rim_px) ? 1.0f : 0.0f;
    }
  return layer;
}

Layer bevelled_text(const Field& coverage, float low, float high, float rim, float rim_px, float bevel_px) {
  // Only the mask and the rim are kept from this call; the loop below recomputes every fill.
  Layer layer = outlined_text(coverage, 1.0f, 1.0f, rim, rim_px);
  // The letters themselves (not the rim) are the slab.
  const Field ink_in = [&] {
    Field f(layer.mask.w, layer.mask.h);
    // Recovers the margin from the widths, since framed pads each side equally.
    const int32_t m = (layer.mask.w - coverage.w) / 2;
    for (int32_t y = 0; y < coverage.h; ++y)
      for (int32_t x = 0; x < coverage.w; ++x) f.at(x + m, y + m) = coverage.at(x, y);
    return f;
  }();
  Field height = distance_inside(ink_in, 0.5f);
  // Height climbs to 1 at bevel_px inside the letter edge and stays flat beyond. For example,
  // bevel_px 4 at depth 2 gives 0.5.
  for (float& h : height.v) h = std::min(h, bevel_px) / bevel_px;
  blur(height, 1, 1, false);
  for (int32_t y = 0; y < layer.value.h; ++y)
    for (int32_t x = 0; x < layer.value.w; ++x) {
      // Positive where the upper-left neighbour stands higher than the lower-right one, which
      // brightens the pixel.
      const float slope = height.clamped(x - 1, y - 1) - height.clamped(x + 1, y + 1);
      const float light = clamp01(0.62f + 1.6f * slope + 0.15f * height.at(x, y));
      // The fill also dims by up to 10% towards the bottom row.
      const float fill = mix(low, high, light) * (0.9f + 0.1f * (1.0f - float(y) / float(layer.value.h)));
      layer.value.at(x, y) = mix(rim, fill, ink_in.at(x, y));
    }
  return layer;
}

void place(Layer& dst, const Layer& src, int32_t x, int32_t y) {
  for (int32_t r = 0; r < src.mask.h; ++r)
    for (int32_t c = 0; c < src.mask.w; ++c) {
      const int32_t tx = x + c, ty = y + r;
      // Copies are hard, with no blending; src pixels whose mask is below 0.5 and pixels outside
      // dst are skipped.
      if (tx < 0 || ty < 0 || tx >= dst.mask.w || ty >= dst.mask.h || src.mask.at(c, r) < 0.5f) continue;
      dst.value.at(tx, ty) = src.value.at(c, r);
      dst.mask.at(tx, ty) = 1.0f;
    }
}

void place_centred(Layer& dst, const Layer& src, int32_t cx, int32_t cy) {
  place(dst, src, cx - src.mask.w / 2, cy - src.mask.h / 2);
}

void fill_band(Layer& dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, float value) {
  for (int32_t y = std::max(0, y0); y < std::min(dst.mask.h, y1); ++y)
    for (int32_t x = std::max(0, x0); x < std::min(dst.mask.w, x1); ++x) {
      dst.value.at(x, y) = value;
      dst.mask.at(x, y) = 1.0f;
    }
}

void place_on_band(Layer& dst, const Layer& text, int32_t cx, int32_t y0, int32_t y1, int32_t pad_x, float band) {
  const int32_t left = cx - text.mask.w / 2;
  fill_band(dst, left - pad_x, y0, left + text.mask.w + pad_x, y1, band);
  // Centres the text vertically between y0 and y1. For example, rows 10..30 with text height 8
  // place it at row 16.
  place(dst, text, left, (y0 + y1 - text.mask.h) / 2);
}

float disc(float x, float y, float cx, float cy, float r0, float r1) {
  const float d = std::hypot(x - cx, y - cy);
  return 1.0f - smoothstep(r0, r1, d);
}

float sphere_shade(float x, float y, float cx, float cy, float r) {
  const float nx = (x - cx) / r, ny = (y - cy) / r;
  const float q = nx * nx + ny * ny;
  if (q >= 1.0f) return 0.0f;
  const float nz = std::sqrt(1.0f - q);
  const float lambert = clamp01(-0.45f * nx - 0.55f * ny + 0.70f * nz);
  const float spec = std::pow(clamp01(-0.3f * nx - 0.4f * ny + 0.866f * nz), 24.0f);
  // At the centre, nx = ny = 0 and nz = 1, so lambert is 0.70 and spec is 0.866^24 ≈ 0.03. That
  // gives 0.22 + 0.434 + 0.009 ≈ 0.66.
  return clamp01(0.22f + 0.62f * lambert + 0.3f * spec);
}

void sprinkle_stars(Field& value, Field* mask, int32_t count, uint32_t seed, float lo, float hi) {
  for (int32_t i = 0; i < count; ++i) {
    // Scaling by w-1 and h-1 keeps points inside. The same seed and index always give the same
    // point, and a repeated point keeps the brighter value.
    const int32_t x = static_cast<int32_t>(hash01(i, 1, seed) * float(value.w - 1));
    const int32_t y = static_cast<int32_t>(hash01(i, 2, seed) * float(value.h - 1));
    // The product of two hashes skews brightness towards lo.
    const float b = mix(lo, hi, hash01(i, 3, seed) * hash01(i, 4, seed));
    value.at(x, y) = std::max(value.at(x, y), b);
    if (mask) mask->at(x, y) = 1.0f;
  }
}
