// Effects 4 to 6: tunnel textures and the pictures over them in pal_zumpa21 (a cool bank
// 0-127 and a warm bank 128-255 ending in white), and pal_kuvva's gold ball map, logo, height
// texture and scroller.
#include <cmath>

#include "tools/data/art.h"
#include "tools/data/makers.h"

static const float kTwoPi = 6.28318531f;

static void make_palettes(DataSet& set) {
  fill_gradient(set.palettes["pal_zumpa21"], {{0, hex(0x000000)}, {40, hex(0x0a1452)}, {85, hex(0x5a32b4)},
                                              {127, hex(0x7ad8ff)}, {128, hex(0x1c0604)}, {165, hex(0x8c1e14)},
                                              {205, hex(0xf07828)}, {235, hex(0xffd470)}, {255, hex(0xffffff)}});
  // Deep teal into gold, saturated so that a flash lifts the colours without turning
  // them white; only the last entries (the lightning's) are white.
  fill_gradient(set.palettes["pal_kuvva"], {{0, hex(0x000000)}, {50, hex(0x041c34)}, {110, hex(0x0a6e6e)},
                                            {150, hex(0x5a7a28)}, {185, hex(0xc88c14)}, {228, hex(0xffc83c)},
                                            {246, hex(0xfff0b4)}, {255, hex(0xffffff)}});
}

// Bevelled panels with rivets and grime, 8 x 8 to the tile.
static Field tech_panels() {
  Field v(256, 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const int32_t px = x & 31, py = y & 31;
      const float edge = static_cast<float>(std::min(std::min(px, 31 - px), std::min(py, 31 - py)));
      const float bevel = edge < 3.0f ? ((px < 3 || py < 3) && px + py < 60 - 2 * edge ? 0.85f : 0.3f) : 0.6f;
      const float seam = (px == 0 || py == 0) ? 0.1f : bevel;
      const float rivet = disc(float(px), float(py), 6.5f, 6.5f, 1.2f, 2.2f);
      const float panel_tone = 0.85f + 0.3f * hash01(x >> 5, y >> 5, 5);
      const float grime = fbm(x / 32.0f, y / 32.0f, 8, 4, 13);
      v.at(x, y) = clamp01(seam * panel_tone * (0.75f + 0.4f * grime) + 0.35f * rivet);
    }
  return v;
}

// Warped bands of light that run across the tile.
static Field energy_bands() {
  Field v(256, 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const float warp = 2.4f * fbm(x / 64.0f, y / 64.0f, 4, 4, 41);
      const float band = 0.5f + 0.5f * std::sin(kTwoPi * 3.0f * x / 256.0f + kTwoPi * warp);
      const float fine = 0.5f + 0.5f * std::sin(kTwoPi * 8.0f * y / 256.0f + 3.0f * warp);
      v.at(x, y) = clamp01(0.08f + 0.75f * std::pow(band, 3.0f) + 0.2f * fine * band);
    }
  return v;
}

// A slit sun over a city skyline; the sky is 0 so the tunnel shows through. The sun stays
// orange and the windows pale gold, below the white of the lightning that crosses them.
static void make_city(DataSet& set) {
  Layer pic(320, 200);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const float sun = disc(float(x), float(y), 160.0f, 118.0f, 70.0f, 71.5f);
      const bool slit = y > 100 && std::fmod(float(y), 10.0f) < (y - 100) / 14.0f;
      if (sun > 0.5f && !slit) {
        pic.value.at(x, y) = mix(0.74f, 0.42f, clamp01((y - 48.0f) / 110.0f));
        pic.mask.at(x, y) = 1.0f;
      }
    }
  // Buildings: columns of random width and height, with lit windows.
  for (int32_t x = 0, b = 0; x < 320; ++b) {
    const int32_t width = 14 + static_cast<int32_t>(hash01(b, 0, 77) * 22.0f);
    const int32_t top = 120 + static_cast<int32_t>(hash01(b, 1, 77) * 50.0f) - (b % 3 == 1 ? 35 : 0);
    for (int32_t y = top; y < 200; ++y)
      for (int32_t c = x; c < std::min(320, x + width); ++c) {
        const bool window = ((c - x) % 5 >= 2) && ((y - top) % 7 >= 3) && c > x + 1 && c < x + width - 2 &&
                            hash01(c / 5, y / 7, 78 + b) > 0.55f;
        const float edge = (c == x || y == top) ? 0.05f : 0.0f;
        pic.value.at(c, y) = window ? 0.78f : 0.03f + edge + 0.04f * float(y - top) / 80.0f;
        pic.mask.at(c, y) = 1.0f;
      }
    x += width + 1;
  }
  set.add_picture("zumpa21.pcx", pic.value, 129, 255, "pal_zumpa21", &pic.mask);
}

// A ringed planet and two moons, in the cool bank short of its palest entries (the
// lightning's white must stand out on it). Its top stays below the title's rows.
static void make_planet(DataSet& set) {
  Layer pic(320, 200);
  const float cx = 110.0f, cy = 118.0f, r = 58.0f;
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      // The ring: an ellipse band tilted a little, hidden behind the planet's upper half.
      const float rx = (fx - cx) * 0.97f + (fy - cy) * 0.24f, ry = (fy - cy) * 0.97f - (fx - cx) * 0.24f;
      const float e = std::hypot(rx / 2.1f, ry / 0.55f) / r;
      const bool ring = e > 0.78f && e < 1.05f && std::fmod(e * 40.0f, 3.0f) > 0.6f;
      const float body = sphere_shade(fx, fy, cx, cy, r);
      const bool front = ry > 0.0f;
      float value = -1.0f;
      if (body > 0.0f) {
        const float bands = 0.15f * std::sin((fy - cy) / r * 9.0f + 2.0f * fbm(fx / 30.0f, fy / 30.0f, 11, 3, 4));
        value = clamp01(body + bands);
      }
      if (ring && (front || body <= 0.0f)) value = 0.45f + 0.4f * clamp01(1.0f - std::fabs(e - 0.9f) * 5.0f);
      const float moon1 = sphere_shade(fx, fy, 262.0f, 84.0f, 16.0f);
      const float moon2 = sphere_shade(fx, fy, 282.0f, 150.0f, 9.0f);
      if (moon1 > 0.0f) value = moon1;
      if (moon2 > 0.0f) value = moon2;
      if (value >= 0.0f) pic.value.at(x, y) = value, pic.mask.at(x, y) = 1.0f;
    }
  set.add_picture("zmp3.pcx", pic.value, 12, 110, "pal_zumpa21", &pic.mask);
}

// The title of the swirl's second half, in the top left corner: the planet sinks below
// it and the small tunnel turns to its right. Every fourth row of the letters is left
// open, so the tunnel streams through them and the title never stands still.
static void make_tunnel_text(DataSet& set) {
  Layer pic(320, 200);
  const Layer into = outlined_text(fit_text(Typeface::sans_bold, "INTO THE", 110, 13, 1), 1.0f, 0.85f, 0.02f, 2.0f);
  Layer spiral = outlined_text(fit_text(Typeface::title, "SPIRAL", 180, 34, 3), 1.0f, 0.6f, 0.02f, 2.0f);
  for (int32_t y = 0; y < spiral.mask.h; ++y)
    for (int32_t x = 0; x < spiral.mask.w; ++x)
      if (y % 4 == 3 && spiral.value.at(x, y) > 0.3f) spiral.mask.at(x, y) = 0.0f;
  place(pic, into, 6, 3);
  place(pic, spiral, 6, 17);
  set.add_picture("vurtxt.pcx", pic.value, 128, 255, "pal_zumpa21", &pic.mask);
}

// A gold ball seen as an environment map: the objects read their colour at 2 x normal
// + 127, inside the circle of radius 128, so they come out gold with a dark outline
// where they turn away. The tunnel reads the whole tile: the corners, which no object
// shows, hold dark teal rings, so the tunnel streams in teal and bronze around the gold.
static Field gold_ball_map() {
  Field v(256, 256);
  const float lx = -0.42f, ly = -0.52f, lz = 0.74f;
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const float nx = (x - 127.5f) / 128.0f, ny = (y - 127.5f) / 128.0f;
      const float r = std::sqrt(nx * nx + ny * ny);
      const float rings = 0.5f + 0.5f * std::cos(r * 128.0f / 5.0f);
      const float outside = 0.1f + 0.22f * rings * smoothstep(1.0f, 1.12f, r);
      if (r >= 1.0f) {
        v.at(x, y) = outside;
        continue;
      }
      const float nz = std::sqrt(1.0f - r * r);
      const float lambert = clamp01(nx * lx + ny * ly + nz * lz);
      const float spec = std::pow(clamp01(2.0f * lambert * nz - lz), 30.0f);
      const float gold = 0.68f + 0.16f * lambert + 0.14f * spec;
      const float flank = mix(0.34f, 0.12f, smoothstep(0.6f, 0.95f, r)) + 0.08f * lambert;
      const float body = mix(gold, flank, smoothstep(0.5f, 0.66f, r));
      v.at(x, y) = mix(body, 0.04f, smoothstep(0.86f, 0.98f, r));
    }
  return v;
}

// Broad hills under five crossing wave trains some 36 texels long: swells and hollows at
// every scale the box's background shows, from the few texels of its first zoom to the
// full tile, whose slopes stay smooth enough to bend the clouds seen through them. The
// waves' whole numbers of cycles over the tile keep it seamless.
static Field swell_field() {
  const int32_t waves[5][2] = {{7, 0}, {2, 7}, {-6, 4}, {-6, -4}, {2, -7}};
  Field v(256, 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const float drift = 1.5f * fbm(x / 64.0f, y / 64.0f, 4, 2, 7);
      float swell = 0.0f;
      for (int32_t k = 0; k < 5; ++k)
        swell += std::cos(kTwoPi * (waves[k][0] * x + waves[k][1] * y) / 256.0f + 1.3f * k + drift);
      v.at(x, y) = 0.45f * fbm(x / 64.0f, y / 64.0f, 4, 3, 123) + 0.55f * (0.5f + 0.1f * swell);
    }
  blur(v, 1, 2, true);
  float lo = 1.0f, hi = 0.0f;
  for (float f : v.v) lo = std::min(lo, f), hi = std::max(hi, f);
  for (float& f : v.v) f = 0.03f + 0.97f * (f - lo) / (hi - lo);
  return v;
}

static void make_chrome_logo(DataSet& set) {
  const Field ink = fit_text(Typeface::sans_bold, "OLD SKOOL", 234, 44);
  Layer logo = bevelled_text(ink, 0.3f, 1.0f, 0.08f, 2.0f, 4.0f);
  // Chrome: sky above the horizon line, dark ground below it, brightening downward.
  const int32_t m = (logo.value.w - ink.w) / 2;
  for (int32_t y = 0; y < logo.value.h; ++y)
    for (int32_t x = 0; x < logo.value.w; ++x) {
      if (logo.mask.at(x, y) < 0.5f) continue;
      const float t = clamp01(float(y - m) / float(ink.h));
      const float chrome = t < 0.5f ? mix(1.0f, 0.62f, t * 2.0f) : mix(0.25f, 0.85f, (t - 0.5f) * 2.0f);
      logo.value.at(x, y) = logo.value.at(x, y) * (0.35f + 0.65f * chrome);
    }
  Layer pic(244, 52);
  place_centred(pic, logo, 122, 26);
  set.add_picture("oldskool.pcx", pic.value, 1, 255, "pal_kuvva", &pic.mask);
}

// The half-time call that scrolls up the left of effect 6, between the tunnels and the
// gold: its first line enters with the picture's top, and the lines spread down the whole
// picture so that one is always passing. Each sits on a dark band six pixels clear of the
// picture's sides.
static void make_scroller(DataSet& set) {
  struct Line {
    bool title;
    const char* text;
  };
  const Line lines[] = {{true, "HALF TIME"},         {false, "the tunnels behind,"}, {false, "the gold ahead"},
                        {false, "catch your breath"}, {true, "STILL HERE?"},          {false, "good: the best"},
                        {false, "is yet to come"},    {true, "KEEP WATCHING"}};
  Layer pic(238, 320);
  int32_t y = 4;
  for (const Line& line : lines) {
    if (line.title && y > 4) y += 24;
    const int32_t height = line.title ? 40 : 26;
    const Layer text = line.title
                           ? outlined_text(fit_text(Typeface::title, line.text, 200, 30, 2), 1.0f, 0.8f, 0.06f, 1.5f)
                           : outlined_text(fit_text(Typeface::text, line.text, 196, 17), 0.96f, 0.86f, 0.06f, 1.2f);
    place_on_band(pic, text, 119, y, y + height - 3, 10, 0.1f);
    y += height + (line.title ? 4 : 0);
  }
  set.add_picture("ximutek.pcx", pic.value, 1, 255, "pal_kuvva", &pic.mask);
}

void add_tunnel_pictures(DataSet& set) {
  make_palettes(set);
  // The tunnels stop short of the banks' palest entries, so the white lightning reads.
  set.add_picture("sp2.pcx", tech_panels(), 4, 110, "pal_zumpa21");
  set.add_picture("sp1.pcx", energy_bands(), 129, 215, "pal_zumpa21");
  make_city(set);
  make_planet(set);
  make_tunnel_text(set);
  set.add_picture("kuvva.pcx", gold_ball_map(), 1, 240, "pal_kuvva");
  make_chrome_logo(set);
  set.add_picture("ximu.pcx", swell_field(), 0, 255, "pal_kuvva");
  make_scroller(set);
}
