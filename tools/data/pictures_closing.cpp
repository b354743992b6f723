// Effects 12 to 16 and the two textures no effect shows: the grey overlay, the colour
// bank texture and the star of pal_suatana, the scrolling text line, the reveal poster
// over its background and night sky (pal_funkade2), and the closing picture and logo.
#include <algorithm>
#include <cmath>

#include "tools/data/art.h"
#include "tools/data/makers.h"

static const float kTwoPi = 6.28318531f;

static void make_palettes(DataSet& set) {
  const uint32_t hues[4] = {0xff6a14, 0x1ec8ff, 0xe628c8, 0x8cff3c};
  Palette& banks = set.palettes["pal_suatana"];
  for (int32_t k = 0; k < 4; ++k) {
    const Rgb hue = hex(hues[k]);
    const Rgb light = {mix(hue.r, 1.0f, 0.65f), mix(hue.g, 1.0f, 0.65f), mix(hue.b, 1.0f, 0.65f)};
    fill_ramp(banks, {{64 * k, hex(0x000000)}, {64 * k + 40, hue}, {64 * k + 63, light}});
  }
  Palette& quarter = set.palettes["pal_suatana/4"];  // how the divided text line is seen
  for (int32_t i = 0; i < 768; ++i) quarter.rgb[i] = banks.rgb[(i / 3 >> 2) * 3 + i % 3];
  // Low half: the steady sunburst. High half (the colours skynat2 brings, the half a flash
  // brightens): night blue rising through violet and pink to gold and white, for the sky
  // and for the ball, the floor and the words that light up on the beat.
  fill_gradient(set.palettes["pal_funkade2"], {{0, hex(0x000000)}, {30, hex(0x240a3c)}, {70, hex(0xd2286e)},
                                               {100, hex(0xff9632)}, {127, hex(0xfff0c8)}, {128, hex(0x02030c)},
                                               {145, hex(0x0a1040)}, {165, hex(0x1c2878)}, {182, hex(0x50309a)},
                                               {198, hex(0xb02c8c)}, {214, hex(0xff4a6a)}, {228, hex(0xff8c3c)},
                                               {242, hex(0xffd264)}, {255, hex(0xfffff0)}});
  fill_gradient(set.palettes["pal_txt3"], {{0, hex(0x000000)}, {128, hex(0x0a5a1e)}, {255, hex(0xb4ffb4)}});
}

// The ordered-dither threshold of pixel (x, y), in 0..1: 64 levels in an 8 x 8 tile.
static float dither_threshold(int32_t x, int32_t y) {
  int32_t level = 0;
  for (int32_t bit = 0; bit < 3; ++bit) level = (level << 2) | (((x ^ y) >> bit & 1) << 1) | (y >> bit & 1);
  return (static_cast<float>(level) + 0.5f) / 64.0f;
}

// Banks of cloud drifting past, and at the foot, where the picture comes to rest, a full
// moon the clouds cross and a beam of light under the saucer. The show averages the
// picture with what lies beneath and leaves index 0 alone, so a soft edge is a thinning
// of drawn pixels (an ordered dither down to none): cloud edges, the picture's sides and
// top, and the moon's dark halo fade out that way. Where drawn, cloud edges sit near the
// scene's middle grey and cloud cores are bright. The noise has no period within the
// picture, so no cloud comes back.
static void make_cloud_tower(DataSet& set) {
  Layer pic(256, 500);
  const float mx = 218.0f, my = 342.0f, mr = 25.0f;  // on screen at (282, 42) once at rest
  const float beam_x = 92.0f, beam_top = 434.0f;       // under the saucer, over the background's seam
  for (int32_t y = 0; y < 500; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f, threshold = dither_threshold(x, y);
      float value = 0.0f, cover = 0.0f;
      // Banks: wide, flat shapes, thinning out toward the picture's sides and top and
      // clearing around the moon and the beam.
      const float n = fbm(fx / 72.0f, fy / 34.0f, 64, 5, 131);
      const float moon_d = std::hypot(fx - mx, fy - my);
      const float envelope = smoothstep(0.0f, 44.0f, std::min(fx, 256.0f - fx)) * smoothstep(0.0f, 40.0f, fy) *
                             smoothstep(mr + 8.0f, mr + 40.0f, moon_d) *
                             (1.0f - 0.8f * smoothstep(440.0f, 470.0f, fy) * (1.0f - smoothstep(30.0f, 60.0f, std::fabs(fx - beam_x))));
      // Near the sides and the top the banks shrink away rather than thin out.
      const float thin = 0.05f * std::sin(fy / 61.0f) + 0.04f * smoothstep(250.0f, 400.0f, fy) + 0.3f * (1.0f - envelope);
      const float cloud = smoothstep(0.5f + thin, 0.54f + thin, n) * smoothstep(0.0f, 6.0f, std::min(fx, 256.0f - fx));
      if (cloud > 0.0f) {
        const float lit = clamp01(0.5f + 6.0f * (n - fbm(fx / 72.0f, (fy + 5.0f) / 34.0f, 64, 5, 131)));
        const float core = smoothstep(0.52f + thin, 0.7f + thin, n);
        value = mix(0.34f, 0.74f + 0.26f * lit, core);
        cover = cloud;
      }
      // The beam: a widening cone of light, brightest along its middle.
      const float half_width = 5.0f + 0.38f * (fy - beam_top);
      if (fy > beam_top - 8.0f) {
        const float across = std::fabs(fx - beam_x) / std::max(half_width, 1.0f);
        const float beam = (1.0f - smoothstep(0.55f, 1.0f, across)) * smoothstep(beam_top - 8.0f, beam_top + 10.0f, fy);
        if (beam > cover) {
          value = mix(0.62f, 0.98f, (1.0f - smoothstep(0.0f, 0.6f, across))) - 0.08f * std::sin(fx * 0.9f) * across;
          cover = beam;
        }
      }
      // The moon in a dark halo that halves the scene beside it, so the moon stands out.
      if (moon_d < mr + 20.0f) {
        const float halo = 1.0f - smoothstep(mr + 8.0f, mr + 20.0f, moon_d);
        if (halo > cover) value = 0.04f, cover = halo;
        if (disc(fx, fy, mx, my, mr - 1.0f, mr) > 0.5f) {
          const float craters = fbm(fx / 9.0f, fy / 9.0f, 64, 3, 133);
          const float limb = moon_d / mr;
          const float face = clamp01(0.98f - 0.1f * smoothstep(0.55f, 0.7f, craters) - 0.08f * limb * limb);
          value = mix(face, value, 0.7f * smoothstep(0.3f, 1.0f, cloud));  // a bank passing over it
          cover = 1.0f;
        }
      }
      if (cover <= threshold) continue;
      pic.value.at(x, y) = value;
      pic.mask.at(x, y) = 1.0f;
    }
  set.add_picture("skynat5.pcx", pic.value, 1, 255, "grey", &pic.mask);
}

// Only 40, 96, 160 and 224: wavy bands along the radius, four sectors around.
static void make_banks_texture(DataSet& set) {
  const uint8_t values[4] = {40, 96, 160, 224};
  std::vector<uint8_t> px(65536);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const float wave = 12.0f * std::sin(kTwoPi * 3.0f * y / 256.0f);
      const int32_t ring = static_cast<int32_t>(std::floor((x + wave) / 32.0f));
      px[static_cast<size_t>(y * 256 + x)] = values[((ring + y / 64) % 4 + 4) % 4];
    }
  set.add_indices("suatana.pcx", 256, 256, px, "pal_suatana");
}

static void make_star(DataSet& set) {
  Field v(12, 12);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      const float dx = std::fabs(x - 5.5f), dy = std::fabs(y - 5.5f);
      const float core = clamp01(1.0f - std::hypot(dx, dy) / 4.5f);
      const float spikes = clamp01(1.0f - std::min(dx, dy) / 1.2f) * clamp01(1.0f - std::max(dx, dy) / 6.0f);
      v.at(x, y) = clamp01(core * core + 0.5f * spikes);
    }
  set.add_picture("taulup.pcx", v, 0, 36, "pal_suatana");
}

// The line that crosses effect 13, on a dark band that the trails take along; its
// values are divided by 4 at load, so the band keeps 4 and the letters reach 63.
static void make_text_line(DataSet& set) {
  Layer pic(618, 35);
  const Field ink = fit_text(Typeface::title, "HELLO OUT THERE  *  THESE STARS ARE FOR YOU  *  STAY FOR THE FINALE", 590, 22, 2);
  place_on_band(pic, outlined_text(ink, 1.0f, 0.82f, 0.1f, 1.2f), 309, 4, 31, 8, 0.0f);
  set.add_picture("agenta.pcx", pic.value, 16, 255, "pal_suatana/4", &pic.mask);
}

// The indices of a picture whose `flashing` pixels take the palette's high half (128-255,
// the half a flash brightens) and the others its steady low half (1-127).
static std::vector<uint8_t> split_halves(const Field& value, const Field& flashing) {
  const std::vector<uint8_t> steady = quantise(value, 1, 127), lit = quantise(value, 128, 255);
  std::vector<uint8_t> px(steady.size());
  for (size_t i = 0; i < px.size(); ++i) px[i] = flashing.v[i] >= 0.5f ? lit[i] : steady[i];
  return px;
}

// A steady sunburst in the low half of pal_funkade2; the disco ball, its cord and the
// checkered floor in the high half, so every flash lights them up.
static void make_disco(DataSet& set) {
  Field v(320, 200), flashing(320, 200);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float a = std::atan2(fy - 70.0f, fx - 60.0f);
      float value = 0.22f + 0.16f * (std::cos(a * 24.0f) > 0.0f ? 1.0f : 0.0f) - 0.1f * clamp01(fy / 200.0f);
      bool lit = false;
      if (fy > 130.0f) {
        const float depth = 40.0f / (fy - 122.0f);
        const float u = (fx - 160.0f) * depth / 12.0f, w = depth * 6.0f;
        const bool check = (static_cast<int32_t>(std::floor(u)) + static_cast<int32_t>(std::floor(w))) & 1;
        const float near = clamp01((fy - 130.0f) / 70.0f);
        value = check ? 0.5f + 0.25f * near : 0.06f + 0.06f * near;
        if (fy < 133.0f) value = 0.85f;  // the horizon's glowing edge
        lit = true;
      }
      const float ball = sphere_shade(fx, fy, 60.0f, 70.0f, 38.0f);
      if (ball > 0.0f) {
        const float nx = (fx - 60.0f) / 38.0f, ny = (fy - 70.0f) / 38.0f;
        const float lon = std::asin(clamp01(std::fabs(nx)) * (nx < 0 ? -1.0f : 1.0f)) * 8.0f;
        const float lat = std::asin(clamp01(std::fabs(ny)) * (ny < 0 ? -1.0f : 1.0f)) * 8.0f;
        const bool grout = std::fabs(lon - std::round(lon)) < 0.12f || std::fabs(lat - std::round(lat)) < 0.12f;
        const float tile = hash01(static_cast<int32_t>(std::floor(lon)) + 9, static_cast<int32_t>(std::floor(lat)) + 9, 141);
        value = grout ? 0.1f : clamp01(0.3f + ball * (0.35f + 0.55f * tile));
        lit = true;
      }
      if (std::fabs(fx - 60.0f) < 1.0f && fy < 32.0f) value = 0.6f, lit = true;
      v.at(x, y) = clamp01(value);
      flashing.at(x, y) = lit ? 1.0f : 0.0f;
    }
  set.add_indices("funkade2.pcx", 320, 200, split_halves(v, flashing), "pal_funkade2");
}

// Five words, gold on a dark rim, one in each band that a reveal step uncovers.
static void make_poster(DataSet& set) {
  struct Band {
    int32_t top, bottom;
    const char* word;
  };
  const Band bands[5] = {{0, 45, "LET"}, {45, 75, "THE"}, {75, 115, "PIXELS"}, {115, 166, "DANCE"}, {166, 200, "TONIGHT"}};
  Layer pic(216, 200);
  for (const Band& band : bands) {
    const Field ink = fit_text(Typeface::sans_bold, band.word, 200, band.bottom - band.top - 8);
    place_centred(pic, bevelled_text(ink, 0.72f, 1.0f, 0.08f, 2.0f, 4.0f), 108, (band.top + band.bottom) / 2);
  }
  // In the high half, with the ball and the floor: the words light up on every flash.
  set.add_picture("funktek.pcx", pic.value, 128, 255, "pal_funkade2", &pic.mask);
}

// A night sky hanging from the top, with a moon and a ragged cloud edge at its foot.
static void make_night_sky(DataSet& set) {
  Layer pic(320, 650);
  Field stars(320, 650);
  sprinkle_stars(stars, nullptr, 700, 151, 0.4f, 1.0f);
  for (int32_t y = 0; y < 650; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float edge = 560.0f + 40.0f * fbm(fx / 40.0f, 0.0f, 8, 4, 152);
      if (fy > edge) continue;
      float value = mix(0.06f, 0.5f, std::pow(fy / 600.0f, 1.5f));
      value = std::max(value, stars.at(x, y) * clamp01(1.2f - fy / 500.0f));
      value = std::max(value, sphere_shade(fx, fy, 230.0f, 110.0f, 36.0f) > 0.0f ? 0.84f + 0.16f * fbm(fx / 12.0f, fy / 12.0f, 32, 3, 153) : 0.0f);
      value += 0.12f * disc(fx, fy, 230.0f, 110.0f, 30.0f, 90.0f) * (1.0f - disc(fx, fy, 230.0f, 110.0f, 35.0f, 37.0f));
      const float cloud = fbm(fx / 70.0f, fy / 30.0f, 5, 5, 154) * smoothstep(380.0f, edge, fy);
      if (cloud > 0.3f) value = std::max(value, 0.35f + 0.9f * (cloud - 0.3f));
      if (edge - fy < 3.0f) value = std::max(value, 0.8f);
      pic.value.at(x, y) = clamp01(value);
      pic.mask.at(x, y) = 1.0f;
    }
  set.add_picture("skynat2.pcx", pic.value, 129, 255, "pal_funkade2", &pic.mask);
}

// The closing picture: a soft sunburst behind the logo's place and a light band below
// it, under the line of thanks that the logo's height field carries. The show blurs the
// picture sideways up to 19 times, taking 3 off every pass; a band blurred sideways
// keeps its top and bottom, and it starts bright enough to stay light.
static void make_closing_picture(DataSet& set) {
  Field v(320, 200);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const float fx = x + 0.5f - 160.0f, fy = y + 0.5f - 80.0f;
      const float r = std::hypot(fx, fy * 1.4f), a = std::atan2(fy, fx);
      const float rays = std::pow(0.5f + 0.5f * std::cos(a * 14.0f), 2.0f);
      float value = 0.28f + 0.28f * rays * clamp01(1.0f - r / 240.0f) + 0.45f * disc(fx, fy * 1.4f, 0.0f, 0.0f, 20.0f, 150.0f);
      if (y >= 156 && y < 188) value = 0.98f - 0.1f * std::fabs(float(y) - 171.5f) / 16.0f;
      v.at(x, y) = clamp01(value);
    }
  set.add_picture("qol.pcx", v, 0, 255, "grey");
}

// The closing logo as heights: 0 outside, every stroke a rounded ridge, steep at its
// edges and flat along its middle. The moving glow reads the slopes, so wherever a
// slope faces it a stroke lights up, and every letter shows a bright edge. Below it the
// thanks, flat and low: never blurred, and darker than the light band behind them.
static void make_height_logo(DataSet& set) {
  const Field ink = fit_text(Typeface::logo, "MODE13", 264, 66, 6);
  Field mask(320, 200);
  stamp_max(mask, ink, 160 - ink.w / 2, 80 - ink.h / 2);
  const Field depth = distance_inside(mask, 0.5f);
  float deepest = 1.0f;
  for (float d : depth.v) deepest = std::max(deepest, d < 1e8f ? d : 0.0f);
  const float ridge = std::min(deepest, 9.0f);
  Field height(320, 200);
  for (size_t i = 0; i < height.v.size(); ++i)
    if (mask.v[i] >= 0.5f) {
      const float t = 1.0f - std::min(depth.v[i], ridge) / ridge;
      height.v[i] = (40.0f + 215.0f * std::sqrt(1.0f - t * t)) / 255.0f;
    }
  const Field thanks = fit_text(Typeface::logo_bold, "THANK YOU FOR WATCHING", 288, 17, 3);
  Field line(320, 200);
  stamp_max(line, thanks, 160 - thanks.w / 2, 172 - thanks.h / 2);
  for (size_t i = 0; i < height.v.size(); ++i)
    if (line.v[i] >= 0.5f) height.v[i] = 40.0f / 255.0f;
  set.add_picture("daqol.pcx", height, 0, 255, "grey");
}

// A soft shading map that tiles: broad light and shadow stretched over the whole grey
// ramp, so every step of it is used.
static Field shading_map() {
  Field v(256, 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x)
      v.at(x, y) = fbm(x / 64.0f, y / 64.0f, 4, 4, 161) + 0.25f * std::sin(kTwoPi * float(x + y) / 256.0f);
  blur(v, 4, 3, true);
  float lo = 1e9f, hi = -1e9f;
  for (float f : v.v) lo = std::min(lo, f), hi = std::max(hi, f);
  for (float& f : v.v) f = (f - lo) / (hi - lo);
  return v;
}

// "MODE13" in a brick bond that wraps around the tile.
static Field text_tile() {
  Field v(256, 256, 0.08f);
  const Field ink = fit_text(Typeface::mono_bold, "MODE13", 120, 24);
  for (int32_t row = 0; row < 8; ++row)
    for (int32_t col = 0; col < 2; ++col)
      for (int32_t y = 0; y < ink.h; ++y)
        for (int32_t x = 0; x < ink.w; ++x) {
          float& texel = v.at((col * 128 + (row & 1) * 64 + 4 + x) & 255, (row * 32 + 4 + y) & 255);
          texel = std::max(texel, ink.at(x, y));
        }
  return v;
}

void add_closing_pictures(DataSet& set) {
  make_palettes(set);
  make_cloud_tower(set);
  make_banks_texture(set);
  make_star(set);
  make_text_line(set);
  make_disco(set);
  make_poster(set);
  make_night_sky(set);
  make_closing_picture(set);
  make_height_logo(set);
  set.add_picture("musta.pcx", shading_map(), 0, 255, "grey");
  set.add_picture("txt3.pcx", text_tile(), 0, 255, "pal_txt3");
}
