// Effects 7 to 11: the dusk picture and the rising water (pal_zumpa_ed), the petal
// tunnel texture (pal_kukka), the deco backdrop and gold map (pal_sexy), the clouds
// (pal_pilvee) and the rings-and-rays texture (pal_psyka).
#include <algorithm>
#include <cmath>

#include "tools/data/art.h"
#include "tools/data/makers.h"

static const float kTwoPi = 6.28318531f;

static void make_palettes(DataSet& set) {
  fill_gradient(set.palettes["pal_zumpa_ed"], {{0, hex(0x000000)}, {30, hex(0x1e0a32)}, {70, hex(0x8c2864)},
                                               {105, hex(0xf0783c)}, {127, hex(0xffe6a0)}, {128, hex(0x020818)},
                                               {170, hex(0x0a2a6e)}, {210, hex(0x1e78c8)}, {240, hex(0x8cdcff)},
                                               {255, hex(0xffffff)}});
  // Blue to cyan with red kept low, so the fade-in shows hues from its first steps.
  fill_ramp(set.palettes["pal_kukka"], {{0, hex(0x000000)}, {48, hex(0x0c0838)}, {110, hex(0x1a3cb0)},
                                            {175, hex(0x0ca0e4)}, {225, hex(0x18e0f4)}, {255, hex(0x28ffff)}});
  fill_gradient(set.palettes["pal_sexy"], {{0, hex(0x000000)}, {40, hex(0x0a0a28)}, {85, hex(0x3c1e78)},
                                           {127, hex(0xa08cdc)}, {128, hex(0x000000)}, {131, hex(0x000000)},
                                           {132, hex(0x140800)}, {160, hex(0x643208)},
                                           {195, hex(0xb4780f)}, {225, hex(0xf0c846)}, {245, hex(0xfff5c8)},
                                           {255, hex(0xffffff)}});
  fill_gradient(set.palettes["pal_pilvee"], {{0, hex(0x000000)}, {30, hex(0x0c2264)}, {110, hex(0x2a64c0)},
                                             {180, hex(0x8cc0f0)}, {230, hex(0xe6f0ff)}, {255, hex(0xffffff)}});
  fill_gradient(set.palettes["pal_psyka"], {{0, hex(0x1a0530)}, {32, hex(0xc0207a)}, {64, hex(0xff8a1e)},
                                            {96, hex(0xfff04a)}, {128, hex(0x28d28c)}, {160, hex(0x1e5adc)},
                                            {192, hex(0x6e1ec8)}, {224, hex(0xf04ab4)}, {255, hex(0x1a0530)}});
}

static void make_dusk(DataSet& set) {
  Field v(320, 200);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const float fx = float(x), fy = float(y);
      float value = mix(0.22f, 0.86f, std::pow(fy / 130.0f, 1.3f));
      value += 0.12f * disc(fx, fy, 210.0f, 118.0f, 10.0f, 90.0f);
      value = std::max(value, disc(fx, fy, 210.0f, 112.0f, 22.0f, 24.0f));
      value += 0.06f * (fbm(fx / 90.0f, fy / 14.0f, 4, 3, 55) - 0.5f) * (fy < 110 ? 1.0f : 0.0f);
      const float ridge1 = 112.0f - 30.0f * fbm(fx / 80.0f, 0.0f, 4, 5, 56);
      const float ridge2 = 140.0f - 26.0f * fbm(fx / 60.0f, 3.0f, 6, 5, 57);
      const float dune = 168.0f - 14.0f * std::sin(fx / 47.0f) - 8.0f * std::sin(fx / 19.0f + 1.0f);
      if (fy > ridge1) value = 0.34f - 0.1f * clamp01((fy - ridge1) / 40.0f);
      if (fy > ridge2) value = 0.18f + 0.03f * fbm(fx / 6.0f, fy / 6.0f, 64, 2, 58);
      if (fy > dune) value = 0.08f + 0.45f * clamp01(1.0f - (fy - dune) / 3.0f) + 0.06f * clamp01((fy - dune) / 30.0f);
      v.at(x, y) = clamp01(value);
    }
  set.add_picture("zumpa_ed.pcx", v, 1, 127, "pal_zumpa_ed");
}

// Water that rises over the dusk. Spray flies ahead of the crest from the picture's top
// rows, so the rise shows from its first tick; the crest comes to rest above the sun,
// whose light then shimmers under the surface, and bubbles climb through the deep.
static void make_water(DataSet& set) {
  Layer pic(320, 200);
  const float sun_x = 210.0f, sun_y = 112.0f;  // where the dusk picture's sun sets
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const float fx = float(x), fy = float(y);
      const float crest = 74.0f + 8.0f * std::sin(fx / 31.0f) + 4.0f * std::sin(fx / 11.0f + 1.3f);
      if (fy < crest) {
        const float near = clamp01(1.0f - (crest - fy) / 64.0f);
        if (hash01(x, y, 73) < 0.035f * near * near && fy > 4.0f) {
          pic.value.at(x, y) = 0.7f + 0.3f * hash01(x, y, 74);
          pic.mask.at(x, y) = 1.0f;
        }
        continue;
      }
      const float below = fy - crest;
      const float caustic = std::pow(1.0f - std::fabs(2.0f * fbm(fx / 40.0f, fy / 24.0f, 8, 3, 71) - 1.0f), 6.0f);
      float value = mix(0.62f, 0.18f, clamp01(below / 130.0f)) + 0.35f * caustic * clamp01(1.0f - below / 150.0f);
      // The sun under water: a glow and broken streaks of its light.
      const float glow = disc(fx, fy, sun_x, sun_y + 6.0f, 0.0f, 46.0f);
      const float streak = (std::fmod(fy, 5.0f) < 2.0f ? 1.0f : 0.0f) *
                           (1.0f - smoothstep(10.0f, 34.0f, std::fabs(fx - sun_x + 5.0f * std::sin(fy / 7.0f)))) *
                           clamp01(1.0f - (fy - sun_y) / 80.0f) * (fy > crest + 3.0f ? 1.0f : 0.0f);
      value = std::max(value, mix(value, 0.95f, 0.7f * glow + 0.5f * streak));
      if (below < 4.0f) value = mix(1.0f, value, below / 4.0f);
      for (int32_t b = 0; b < 24; ++b) {
        const float bx = hash01(b, 0, 72) * 320.0f, by = 100.0f + hash01(b, 1, 72) * 95.0f;
        const float br = 2.0f + hash01(b, 2, 72) * 5.0f;
        const float d = std::hypot(fx - bx, fy - by);
        if (d < br) value = d > br - 1.4f ? 0.95f : mix(value, 0.8f, 0.25f);
      }
      pic.value.at(x, y) = clamp01(value);
      pic.mask.at(x, y) = 1.0f;
    }
  set.add_picture("blueb1.pcx", pic.value, 129, 255, "pal_zumpa_ed", &pic.mask);
}

// Petals for the twin tunnel: the columns run along the depth and the rows around the
// angle, so each 32 x 32 cell is one petal, rings of them around both centres and spokes
// out of them. Where a centre's angle changes sign the combined angle jumps by a multiple
// of 256 and, interpolated over a cell, steps 32 rows a pixel: with a pattern that repeats
// every 32 rows those steps land on the same texel and the jumps leave no seam. The same
// holds for jumps of the combined depth by multiples of 32 along the columns.
static Field petal_tile() {
  Field v(256, 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const float across = (float(x & 31) - 15.5f) / 15.0f;
      const float around = (float(y & 31) - 15.5f) / 13.0f;
      // A petal: an egg, wide at its outer end, with a bright vein down its middle.
      const float e = std::hypot(across, around * (1.25f - 0.3f * across));
      const float petal = 1.0f - smoothstep(0.7f, 1.0f, e);
      const float vein = std::pow(1.0f - std::min(1.0f, std::fabs(around) * 4.0f), 2.0f) * petal;
      const float glow = 0.5f + 0.5f * std::cos(kTwoPi * float(x) / 32.0f);
      v.at(x, y) = 0.4f + 0.1f * glow + 0.36f * petal * (1.0f - 0.5f * e * e) + 0.16f * vein;
    }
  const float top = *std::max_element(v.v.begin(), v.v.end());
  for (float& f : v.v) f /= top;  // the brightest vein takes the palette's last entry
  return v;
}

static void make_deco(DataSet& set) {
  Field back(320, 200);
  Layer gold(320, 200);
  const float cx = 160.0f, cy = 215.0f;
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float r = std::hypot(fx - cx, fy - cy), a = std::atan2(fy - cy, fx - cx);
      const float rays = 0.5f + 0.5f * std::cos(a * 36.0f);
      const float vignette = 1.0f - clamp01(r / 300.0f);
      back.at(x, y) = clamp01(0.12f + 0.5f * vignette * (0.6f + 0.4f * rays) + 0.1f * fbm(fx / 20.0f, fy / 20.0f, 16, 3, 91));
      // Gold arcs around the fan's foot and a double frame.
      const float arc = std::min(std::fabs(r - 120.0f), std::min(std::fabs(r - 150.0f), std::fabs(r - 190.0f)));
      const float frame = std::min(std::min(std::fabs(fx - 8.0f), std::fabs(fx - 312.0f)),
                                   std::min(std::fabs(fy - 8.0f), std::fabs(fy - 192.0f)));
      const float frame2 = std::min(std::min(std::fabs(fx - 13.0f), std::fabs(fx - 307.0f)),
                                    std::min(std::fabs(fy - 13.0f), std::fabs(fy - 187.0f)));
      const bool in_frame = fx > 6 && fx < 314 && fy > 6 && fy < 194;
      const float line = std::min(arc, in_frame ? std::min(frame, frame2) : 99.0f);
      if (line < 1.3f) {
        gold.value.at(x, y) = 0.5f + 0.5f * (1.0f - line / 1.3f) * (0.6f + 0.4f * std::sin(fx / 20.0f + fy / 30.0f));
        gold.mask.at(x, y) = 1.0f;
      }
    }
  std::vector<uint8_t> px = quantise(back, 1, 127);
  const std::vector<uint8_t> g = quantise(gold.value, 150, 250, &gold.mask);
  for (size_t i = 0; i < px.size(); ++i)
    if (g[i]) px[i] = g[i];
  set.add_indices("sexy.pcx", 320, 200, px, "pal_sexy");
}

// A studio seen in a gold ball: bright sky above a horizon, dark floor, a hot highlight.
// Its darkest shade is the gold bank's first entry, 132; 128 to 131 stay black.
static Field gold_map() {
  Field v(256, 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const float dx = (x - 127.5f) / 128.0f, dy = (y - 127.5f) / 128.0f;
      const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
      const float sky = dy < 0.12f ? 0.75f - 0.25f * dy : 0.35f - 0.2f * (dy - 0.12f);
      const float hot = std::pow(clamp01(1.0f - std::hypot(dx + 0.25f, dy + 0.3f) * 2.6f), 1.6f);
      const float rim = std::pow(1.0f - r, 0.6f);
      v.at(x, y) = clamp01((rim * sky + 0.5f * hot + 0.08f * std::sin(r * 14.0f) * rim) / 0.92f);
    }
  return v;
}

static Field clouds() {
  Field v(256, 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const float n = fbm(x / 64.0f, y / 64.0f, 4, 6, 101);
      const float lit = fbm((x + 3) / 64.0f, (y + 4) / 64.0f, 4, 6, 101);
      const float cover = smoothstep(0.42f, 0.72f, n);
      v.at(x, y) = clamp01(0.38f + 0.5f * cover + 1.6f * (n - lit) * cover + 0.04f * (y & 1 ? 0.0f : 0.0f));
    }
  return v;
}

static Field psychedelic() {
  Field v(256, 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const float u = kTwoPi * x / 256.0f, w = kTwoPi * y / 256.0f;
      const float phase = 4.0f * x / 256.0f + 0.3f * std::sin(3.0f * w) + 0.18f * std::sin(2.0f * u + 2.0f * w) +
                          0.12f * std::sin(8.0f * w + u);
      v.at(x, y) = phase - std::floor(phase);
    }
  return v;
}

void add_scene_pictures(DataSet& set) {
  make_palettes(set);
  make_dusk(set);
  make_water(set);
  set.add_picture("kukka.pcx", petal_tile(), 1, 255, "pal_kukka");
  make_deco(set);
  set.add_picture("gold1.pcx", gold_map(), 132, 255, "pal_sexy");
  set.add_picture("pilvee.pcx", clouds(), 0, 255, "pal_pilvee");
  set.add_picture("psyka.pcx", psychedelic(), 0, 255, "pal_psyka");
}
