/*
 * Implements the drawing kit: colour conversion, filling 6-bit palettes, sampling fields, scalar
 * helpers, tiling hash noise, separable box blur, chamfer distance transforms, max-stamping and
 * quantising fields to palette indices. Noise is built in layers, hash01 feeding value_noise
 * feeding fbm, and every layer wraps on the same period so textures tile. blur runs blur_line over
 * all rows and then all columns, reusing one scratch vector. Palette channels are 6-bit, so every
 * colour written to a palette passes through to6.
 */
#include "tools/data/raster.h"

#include <algorithm>
#include <cmath>

// Splits the packed value into three channels over 255, e.g. 0x5a32b4 gives red 90/255 ≈ 0.353.
Rgb hex(uint32_t rrggbb) {
  return {((rrggbb >> 16) & 255) / 255.0f, ((rrggbb >> 8) & 255) / 255.0f, (rrggbb & 255) / 255.0f};
}

// Clamps, then scales to 0..63 and rounds half away from zero: 1.0 gives 63, 0.5 gives
// lround(31.5) = 32.
static uint8_t to6(float c) { return static_cast<uint8_t>(std::lround(clamp01(c) * 63.0f)); }

void fill_gradient(Palette& palette, const std::vector<GradientStop>& stops) {
  // Each consecutive pair of stops fills its range inclusively, so a shared index is written twice
  // and the later segment's value stands. Indices are written unchecked, so stops are expected to
  // ascend within 0..255. A descending pair writes nothing, and fewer than two stops write
  // nothing.
  for (size_t s = 0; s + 1 < stops.size(); ++s) {
    const GradientStop& a = stops[s];
    const GradientStop& b = stops[s + 1];
    for (int32_t i = a.index; i <= b.index; ++i) {
      // Equal indices would divide by zero, so t is 0 and the entry takes the first stop's colour.
      // Between stops 0 and 40, entry 20 gets t = 0.5.
      const float t = b.index == a.index ? 0.0f : float(i - a.index) / float(b.index - a.index);
      palette.rgb[i * 3 + 0] = to6(mix(a.colour.r, b.colour.r, t));
      palette.rgb[i * 3 + 1] = to6(mix(a.colour.g, b.colour.g, t));
      palette.rgb[i * 3 + 2] = to6(mix(a.colour.b, b.colour.b, t));
    }
  }
}

void fill_ramp(Palette& palette, const std::vector<GradientStop>& stops) {
  fill_gradient(palette, stops);
  // Runs left to right, so each entry is compared with its already corrected neighbour. Green is
  // raised one step at a time because it carries the largest luma weight, and it stops at 63 even
  // if the dip remains.
  for (int32_t i = stops.front().index + 1; i <= stops.back().index; ++i)
    while (brightness(palette, i) < brightness(palette, i - 1) && palette.rgb[i * 3 + 1] < 63) ++palette.rgb[i * 3 + 1];
}

float brightness(const Palette& palette, int32_t index) {
  const uint8_t* c = palette.rgb + index * 3;
  // Luma weights applied to 6-bit channels, so the result ranges 0..63.
  return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
}

float Field::clamped(int32_t x, int32_t y) const {
  // Pins out-of-range coordinates to the edge: (-3, h + 2) reads (0, h - 1).
  return at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
}

// The second modulo lifts negative remainders: x = -1 with w = 256 gives ((-1 % 256) + 256) % 256
// = 255.
float Field::wrapped(int32_t x, int32_t y) const { return at(((x % w) + w) % w, ((y % h) + h) % h); }

float clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
float mix(float a, float b, float t) { return a + (b - a) * t; }
float smoothstep(float edge0, float edge1, float x) {
  const float t = clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

float hash01(int32_t x, int32_t y, uint32_t seed) {
  // Multiplies each input by a large odd constant with unsigned wraparound, then mixes with
  // xor-shifts. The low 24 bits are divided by 2^24 - 1, so the result covers 0..1 inclusive.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

float value_noise(float x, float y, int32_t period, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  // Bilinear blend of the four lattice corner hashes, with smoothstep-eased weights; at x = 2.25,
  // ix = 2 and tx = smoothstep of 0.25 = 0.15625.
  const float tx = smoothstep(0.0f, 1.0f, x - fx), ty = smoothstep(0.0f, 1.0f, y - fy);
  auto corner = [&](int32_t cx, int32_t cy) {
    // Corners wrap modulo period, so the noise repeats every period cells, including at negative
    // coordinates.
    return hash01(((cx % period) + period) % period, ((cy % period) + period) % period, seed);
  };
  const float top = mix(corner(ix, iy), corner(ix + 1, iy), tx);
  const float bottom = mix(corner(ix, iy + 1), corner(ix + 1, iy + 1), tx);
  return mix(top, bottom, ty);
}

float fbm(float x, float y, int32_t period, int32_t octaves, uint32_t seed) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  for (int32_t o = 0; o < octaves; ++o) {
    const float scale = static_cast<float>(1 << o);
    // Octave o samples at 2^o times the frequency with a period 2^o times larger, so every octave
    // tiles over the same span. The seed offset gives each octave its own hash.
    sum += weight * value_noise(x * scale, y * scale, period << o, seed + static_cast<uint32_t>(o) * 101u);
    total += weight;
    weight *= 0.5f;
  }
  // Weights halve (0.5, 0.25, ...) and the sum is divided by their total, so the result stays
  // within 0..1. With 3 octaves the total is 0.875.
  return sum / total;
}

static void blur_line(float* data, int32_t count, int32_t stride, int32_t radius, bool wrap,
                      std::vector<float>& scratch) {
  // The line is copied out first so the running sum reads unblurred values while results are
  // written in place. Stride is 1 for rows and w for columns.
  scratch.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) scratch[static_cast<size_t>(i)] = data[i * stride];
  auto get = [&](int32_t i) {
    if (wrap) i = ((i % count) + count) % count;
    else i = std::clamp(i, 0, count - 1);
    return scratch[static_cast<size_t>(i)];
  };
  float sum = 0.0f;
  // Primes a window centred on index 0, then slides it by adding the entering sample and dropping
  // the leaving one. With radius 1, out[0] = (get(-1) + get(0) + get(1)) / 3, where get(-1) is the
  // last sample when wrapping and the first when clamping.
  for (int32_t i = -radius; i <= radius; ++i) sum += get(i);
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  for (int32_t i = 0; i < count; ++i) {
    data[i * stride] = sum * norm;
    sum += get(i + radius + 1) - get(i - radius);
  }
}

void blur(Field& field, int32_t radius, int32_t passes, bool wrap) {
  std::vector<float> scratch;
  for (int32_t p = 0; p < passes; ++p) {
    // Rows are finished before columns in every pass, and each pass blurs the previous pass's
    // output.
    for (int32_t y = 0; y < field.h; ++y) blur_line(&field.at(0, y), field.w, 1, radius, wrap, scratch);
    for (int32_t x = 0; x < field.w; ++x) blur_line(&field.at(x, 0), field.h, field.w, radius, wrap, scratch);
  }
}

// Two-pass chamfer distance (weights 1 and 1.414) to the nearest seed pixel.
static Field chamfer(const Field& mask, float threshold, bool seeds_below) {
  const float far = 1e9f;
  Field d(mask.w, mask.h);
  // Seed pixels start at 0 and the rest at 1e9. seeds_below picks the pixels at or below threshold
  // as seeds (distance_inside) or those above it (distance_outside). With no seeds, every pixel
  // keeps 1e9.
  for (size_t i = 0; i < d.v.size(); ++i) d.v[i] = ((mask.v[i] <= threshold) == seeds_below) ? 0.0f : far;
  const float diag = 1.41421356f;
  auto relax = [&](int32_t x, int32_t y, int32_t dx, int32_t dy, float cost) {
    const int32_t nx = x + dx, ny = y + dy;
    if (nx < 0 || ny < 0 || nx >= d.w || ny >= d.h) return;
    d.at(x, y) = std::min(d.at(x, y), d.at(nx, ny) + cost);
  };
  // The forward pass pulls distances from the left and upper neighbours and the backward pass from
  // the right and lower ones. Together they let paths arrive from every direction, with diagonal
  // steps costing 1.414 to approximate Euclidean distance.
  for (int32_t y = 0; y < d.h; ++y)
    for (int32_t x = 0; x < d.w; ++x) {
      relax(x, y, -1, 0, 1.0f), relax(x, y, 0, -1, 1.0f);
      relax(x, y, -1, -1, diag), relax(x, y, 1, -1, diag);
    }
  for (int32_t y = d.h - 1; y >= 0; --y)
    for (int32_t x = d.w - 1; x >= 0; --x) {
      relax(x, y, 1, 0, 1.0f), relax(x, y, 0, 1, 1.0f);
      relax(x, y, 1, 1, diag), relax(x, y, -1, 1, diag);
    }
  return d;
}

Field distance_inside(const Field& mask, float threshold) { return chamfer(mask, threshold, true); }
Field distance_outside(const Field& mask, float threshold) { return chamfer(mask, threshold, false); }

void stamp_max(Field& dst, const Field& src, int32_t x, int32_t y) {
  for (int32_t r = 0; r < src.h; ++r)
    for (int32_t c = 0; c < src.w; ++c) {
      const int32_t tx = x + c, ty = y + r;
      // Offsets may be negative or run past dst; pixels that fall outside are skipped.
      if (tx < 0 || ty < 0 || tx >= dst.w || ty >= dst.h) continue;
      dst.at(tx, ty) = std::max(dst.at(tx, ty), src.at(c, r));
    }
}

std::vector<uint8_t> quantise(const Field& value, int32_t lo, int32_t hi, const Field* mask) {
  std::vector<uint8_t> out(value.v.size());
  for (size_t i = 0; i < out.size(); ++i) {
    // Masked-out pixels get index 0 whatever lo is.
    if (mask && mask->v[i] < 0.5f) {
      out[i] = 0;
      continue;
    }
    const float t = clamp01(value.v[i]);
    // Values are clamped and mapped linearly with rounding: lo 4, hi 110 and value 0.5 give
    // lround(4 + 53) = 57.
    out[i] = static_cast<uint8_t>(std::lround(lo + t * static_cast<float>(hi - lo)));
  }
  return out;
}
