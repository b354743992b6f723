// Effects 1 and 2: the opening logo and pictures in pal_zumpa, the metal texture and the
// overlay in pal_sp3.
#include <cmath>

#include "tools/data/art.h"
#include "tools/data/makers.h"

static void make_palettes(DataSet& set) {
  // Indigo, violet, magenta, red, then orange to gold and white. Each stop is a whole
  // 6-bit colour, and where one component falls another rises by exactly one step an
  // index, so the ramp never dips and needs no correction. Green stays low until blue
  // has gone: every colour below the gold keeps one component near zero, and a fade-in
  // shows hues, not grey. The low half is bright on its own, because the opening shows
  // its picture at half its index.
  fill_ramp(set.palettes["pal_zumpa"], {{0, hex(0x000000)}, {24, hex(0x20084d)}, {60, hex(0x5910a2)},
                                            {90, hex(0xa210b2)}, {113, hex(0xff1055)}, {134, hex(0xff6500)},
                                            {200, hex(0xffa200)}, {230, hex(0xffdf00)}, {255, hex(0xffffff)}});
  fill_ramp(set.palettes["pal_sp3"], {{0, hex(0x000000)}, {60, hex(0x0c1844)}, {140, hex(0x3c6eb4)},
                                          {210, hex(0x96d6f2)}, {255, hex(0xffffff)}});
}

// A sun over mountains and a glowing floor grid. The sun stays in the magentas, well
// below the logo's hot core, which ends in front of it.
static Field sunset_scene() {
  Field v(320, 200);
  Field stars(320, 200);
  sprinkle_stars(stars, nullptr, 110, 21, 0.3f, 0.9f);
  const float horizon = 132.0f;
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const float fx = float(x), fy = float(y);
      float value;
      if (fy < horizon) {
        value = std::max(mix(0.24f, 0.56f, std::pow(fy / horizon, 1.8f)), stars.at(x, y));
        // The sun, cut by widening slits toward its base.
        const float sun = disc(fx, fy, 160.0f, 96.0f, 62.0f, 64.0f);
        if (sun > 0.0f) {
          const float band = (fy - 60.0f) / 40.0f;
          const bool slit = band > 0.0f && std::fmod(fy, 9.0f) < band * 4.0f;
          const float sun_value = mix(0.7f, 0.56f, clamp01((fy - 34.0f) / 90.0f));
          if (!slit) value = mix(value, sun_value, sun);
        }
        value += 0.25f * disc(fx, fy, 160.0f, 96.0f, 60.0f, 120.0f) * (1.0f - sun);
        // Two ranges of mountains, the far one lighter.
        const float far = horizon - 30.0f - 26.0f * fbm(fx / 64.0f, 0.5f, 5, 4, 7);
        const float near = horizon - 8.0f - 34.0f * std::pow(fbm(fx / 50.0f + 9.0f, 1.5f, 7, 4, 11), 1.6f);
        if (fy > far) value = 0.3f + 0.12f * fbm(fx / 8.0f, fy / 8.0f, 64, 3, 3);
        if (fy > near) value = 0.18f + 0.22f * clamp01(1.0f - (fy - near) / 6.0f) * (fx > 150 ? 0.6f : 1.0f);
      } else {
        // Floor: lines that run to a vanishing point and cross lines that crowd the horizon.
        const float depth = 24.0f / (fy - horizon + 2.0f);
        const float across = (fx - 160.0f) * depth / 8.0f;
        const float line_a = std::fabs(across - std::round(across)) / depth * 8.0f;
        const float line_b = std::fabs(std::fmod(depth * 6.0f, 1.0f) - 0.5f) * 2.0f;
        const float glow = std::max(1.0f - smoothstep(0.0f, 1.6f, line_a),
                                    smoothstep(0.86f, 1.0f, line_b) * clamp01((fy - horizon) / 30.0f + 0.3f));
        value = 0.14f + 0.1f * clamp01(1.0f - (fy - horizon) / 20.0f) + glow * mix(0.5f, 0.78f, (fy - horizon) / 68.0f);
      }
      v.at(x, y) = value;
    }
  return v;
}

// Nebula clouds and stars: what the opening picture starts as.
static Field nebula() {
  Field v(320, 200);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const float n = fbm(x / 80.0f, y / 80.0f, 4, 5, 5);
      const float m = fbm(x / 40.0f + 3.0f, y / 40.0f, 8, 4, 9);
      const float swirl = std::pow(clamp01(n * 1.5f - 0.35f), 1.5f);
      v.at(x, y) = std::min(0.8f, 0.27f + 0.4f * swirl * (0.6f + 0.5f * m) +
                           0.14f * disc(float(x), float(y), 210.0f, 80.0f, 0.0f, 90.0f) * m);
    }
  sprinkle_stars(v, nullptr, 260, 33, 0.35f, 0.8f);
  return v;
}

// The logo: hot, nearly flat letters with a wide dark rim on 0. Drawn into the feedback
// every frame, the rim keeps each new copy apart from the trails of the older ones. The
// first frame fills the screen with the pixel at (160,100), so the logo is slid sideways
// until that pixel lies in a letter's core: the show opens on light.
static void make_logo(DataSet& set) {
  const Field ink = fit_text(Typeface::logo, "MODE13", 256, 90, 6);
  Layer title = bevelled_text(ink, 0.86f, 1.0f, 0.0f, 4.5f, 5.0f);
  for (float& v : title.value.v) v = clamp01(v * 1.08f);  // the lit faces reach white
  // Whether (160,100) falls well inside a stroke when the logo is centred dx to the right.
  auto core_at = [&](int32_t dx) {
    const int32_t x = ink.w / 2 - dx, y = ink.h / 2;
    return x >= 2 && x < ink.w - 2 && ink.at(x, y) > 0.99f && ink.at(x - 2, y) > 0.99f && ink.at(x + 2, y) > 0.99f;
  };
  int32_t shift = 0;
  for (int32_t d = 0; d <= 10 && !core_at(shift); ++d) shift = core_at(d) ? d : -d;
  Layer logo(320, 200);
  place_centred(logo, title, 160 + shift, 100);
  set.add_picture("qol1.pcx", logo.value, 1, 255, "pal_zumpa", &logo.mask);
}

// A turned metal boss as an environment map: bright and ringed in the middle, where
// the normals that face the viewer read, darker toward the rim, where objects turn
// away, and dark in the corners, which only the textured backgrounds show. The border
// holds one value all round, so the tile wraps.
static Field metal_boss() {
  Field v(256, 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const float dx = (x - 127.5f) / 128.0f, dy = (y - 127.5f) / 128.0f;
      const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
      const float hot = std::pow(clamp01(1.0f - std::hypot(dx + 0.12f, dy + 0.15f) * 5.0f), 1.4f);
      const float lathe = 0.06f * std::sin(r * 60.0f) * (1.0f - r);
      const float brushed = 0.05f * (fbm(x / 4.0f, 0.5f, 64, 2, 17) - 0.5f);
      const float core = 0.48f + 0.16f * (1.0f - r) + 0.38f * hot;
      const float flank = mix(0.36f, 0.1f, smoothstep(0.55f, 1.0f, r));
      v.at(x, y) = clamp01(mix(core, flank, smoothstep(0.42f, 0.58f, r)) + lathe + brushed * (1.0f - r));
    }
  return v;
}

static void make_overlay(DataSet& set) {
  Layer sequ(320, 200);
  const Layer top = outlined_text(fit_text(Typeface::sans_bold, "EVERY PIXEL", 250, 30), 1.0f, 0.72f, 0.06f, 2.0f);
  const Layer bottom = outlined_text(fit_text(Typeface::sans_bold, "DRAWN LIVE", 230, 30), 1.0f, 0.72f, 0.06f, 2.0f);
  place_centred(sequ, top, 160, 20);
  place_centred(sequ, bottom, 160, 182);
  for (int32_t x = 24; x < 296; ++x)
    for (int32_t y : {38, 163}) {
      const float fade = 1.0f - std::fabs(x - 160.0f) / 140.0f;
      sequ.value.at(x, y) = 0.35f + 0.6f * fade;
      sequ.mask.at(x, y) = 1.0f;
    }
  set.add_picture("sequ.pcx", sequ.value, 1, 255, "pal_sp3", &sequ.mask);
}

void add_opening_pictures(DataSet& set) {
  make_palettes(set);
  make_logo(set);
  set.add_picture("zumpa2.pcx", nebula(), 0, 255, "pal_zumpa");
  set.add_picture("zumpa.pcx", sunset_scene(), 0, 255, "pal_zumpa");
  set.add_picture("sp3.pcx", metal_boss(), 1, 255, "pal_sp3");
  make_overlay(set);
}
