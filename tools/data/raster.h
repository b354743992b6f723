#pragma once
// The drawing kit of the data generator: float fields, tiling noise, shapes, palettes
// built from gradient stops, and quantising a field onto a range of palette indices.
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  float r = 0, g = 0, b = 0;  // 0..1
};
Rgb hex(uint32_t rrggbb);

// 256 entries of 6-bit red, green, blue, as the show's palettes hold them.
struct Palette {
  uint8_t rgb[768] = {};
};

struct GradientStop {
  int32_t index;
  Rgb colour;
};
// Entries between consecutive stops are interpolated linearly (inclusive ends).
void fill_gradient(Palette& palette, const std::vector<GradientStop>& stops);
// A gradient that is also a ramp: where rounding to 6 bits would let the brightness dip,
// green is raised until each entry is at least as bright as the one before.
void fill_ramp(Palette& palette, const std::vector<GradientStop>& stops);
float brightness(const Palette& palette, int32_t index);  // luma, 0..63

// A w x h field of floats, row-major.
struct Field {
  int32_t w = 0, h = 0;
  std::vector<float> v;
  Field() = default;
  Field(int32_t width, int32_t height, float fill = 0.0f)
      : w(width), h(height), v(static_cast<size_t>(width) * height, fill) {}
  float& at(int32_t x, int32_t y) { return v[static_cast<size_t>(y) * w + x]; }
  float at(int32_t x, int32_t y) const { return v[static_cast<size_t>(y) * w + x]; }
  float clamped(int32_t x, int32_t y) const;
  float wrapped(int32_t x, int32_t y) const;
};

float clamp01(float x);
float mix(float a, float b, float t);
float smoothstep(float edge0, float edge1, float x);

// Deterministic hash noise. Tiled variants repeat every `period` lattice cells.
float hash01(int32_t x, int32_t y, uint32_t seed);
float value_noise(float x, float y, int32_t period, uint32_t seed);
// Sum of octaves in 0..1; the base lattice has `period` cells over the tile.
float fbm(float x, float y, int32_t period, int32_t octaves, uint32_t seed);

// Box blur, `passes` times (three passes approximate a Gaussian).
void blur(Field& field, int32_t radius, int32_t passes, bool wrap);
// Distance in pixels from each pixel above `threshold` to the nearest pixel below it.
Field distance_inside(const Field& mask, float threshold);
// Distance in pixels from each pixel at or below `threshold` to the shape.
Field distance_outside(const Field& mask, float threshold);

// Copies `src` into `dst` at (x, y), keeping the larger value per pixel.
void stamp_max(Field& dst, const Field& src, int32_t x, int32_t y);

// Indices lo..hi for values 0..1; where `mask` (if given) is below 0.5 the index is 0.
std::vector<uint8_t> quantise(const Field& value, int32_t lo, int32_t hi, const Field* mask = nullptr);
