// Effects 3 and 15, seen through pal_pallo: the glow blob, the wire globe overlay, the
// credits in their reveal bands and the sheet of greeting words.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/data/art.h"
#include "tools/data/greets_layout.h"
#include "tools/data/makers.h"

static void make_palette(DataSet& set) {
  fill_ramp(set.palettes["pal_pallo"], {{0, hex(0x000000)}, {40, hex(0x2c0204)}, {92, hex(0x9a1208)},
                                            {150, hex(0xf05a0c)}, {200, hex(0xffc83c)}, {232, hex(0xfff0a8)},
                                            {255, hex(0xffffff)}});
}

static void make_ball_and_glow(DataSet& set) {
  Field glow(62, 62);
  for (int32_t y = 0; y < 62; ++y)
    for (int32_t x = 0; x < 62; ++x) {
      const float r = std::hypot(x - 30.5f, y - 30.5f) / 30.5f;
      glow.at(x, y) = 0.8f * std::pow(clamp01(1.0f - r), 1.8f);
    }
  set.add_picture("valo-x.pcx", glow, 0, 255, "pal_pallo");

  Field ball(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) ball.at(x, y) = sphere_shade(x + 0.5f, y + 0.5f, 32.0f, 32.0f, 30.0f);
  set.add_picture("pallo.pcx", ball, 0, 255, "pal_pallo");
}

// Meridians and parallels of a tilted globe with an orbit around it.
static void make_globe(DataSet& set) {
  Layer sha(320, 200);
  auto splat = [&](float x, float y, float value) {
    for (int32_t py = int32_t(y) - 2; py <= int32_t(y) + 2; ++py)
      for (int32_t px = int32_t(x) - 2; px <= int32_t(x) + 2; ++px) {
        if (px < 0 || py < 0 || px >= 320 || py >= 200) continue;
        const float a = clamp01(1.6f - std::hypot(px + 0.5f - x, py + 0.5f - y));
        if (a <= 0.0f) continue;
        sha.value.at(px, py) = std::max(sha.value.at(px, py), value * (0.45f + 0.55f * a));
        sha.mask.at(px, py) = 1.0f;
      }
  };
  const float radius = 82.0f, tilt = 0.42f;
  auto project = [&](float lat, float lon, float value) {
    float x = std::cos(lat) * std::sin(lon), y = -std::sin(lat), z = std::cos(lat) * std::cos(lon);
    const float y2 = y * std::cos(tilt) - z * std::sin(tilt), z2 = y * std::sin(tilt) + z * std::cos(tilt);
    if (z2 < -0.05f) return;
    splat(160.0f + radius * x, 100.0f + radius * y2, value * (0.55f + 0.45f * clamp01(z2)));
  };
  const float pi = 3.14159265f;
  for (int32_t m = 0; m < 12; ++m)
    for (int32_t s = 0; s <= 400; ++s) project(-pi / 2 + pi * s / 400.0f, m * pi / 6.0f, 0.9f);
  for (int32_t p = -3; p <= 3; ++p)
    for (int32_t s = 0; s < 800; ++s) project(p * pi / 8.0f, 2.0f * pi * s / 800.0f, 0.9f);
  for (int32_t s = 0; s < 1600; ++s) {
    const float a = 2.0f * pi * s / 1600.0f;
    const float ox = 140.0f * std::cos(a), oy = 34.0f * std::sin(a);
    const float behind = oy < 0.0f && std::fabs(ox) < radius * std::sqrt(std::max(0.0f, 1.0f - oy * oy / (34.0f * 34.0f)));
    if (!behind) splat(160.0f + ox, 100.0f + oy - 0.3f * ox * 0.4f, 1.0f);
  }
  set.add_picture("sha1.pcx", sha.value, 1, 255, "pal_pallo", &sha.mask);
}

// The credits: one line in each band that a reveal step uncovers.
static void make_credits(DataSet& set) {
  struct Line {
    int32_t top, bottom;
    Typeface face;
    const char* text;
  };
  const std::array<Line, 8> lines = {{{0, 25, Typeface::sans_bold, "- CREDITS -"},
                                      {25, 55, Typeface::sans_bold, "CODE"},
                                      {55, 72, Typeface::sans, "plain C++, integer pixels"},
                                      {72, 95, Typeface::sans_bold, "PICTURES"},
                                      {95, 112, Typeface::sans, "drawn by a program at build time"},
                                      {112, 138, Typeface::sans_bold, "MUSIC"},
                                      {138, 151, Typeface::sans, "ONE MODULE, NOTE BY NOTE"},
                                      {151, 200, Typeface::serif_bold, "MODE13"}}};
  Layer cred(320, 200);
  for (const Line& line : lines) {
    const int32_t height = line.bottom - line.top - (line.bottom - line.top < 20 ? 3 : 5);
    const Field ink = fit_text(line.face, line.text, 300, std::min(height, 40));
    const bool title = line.face != Typeface::sans;
    const Layer text = title ? bevelled_text(ink, 0.55f, 1.0f, 0.22f, 1.5f, 3.0f)
                             : outlined_text(ink, 0.95f, 0.78f, 0.2f, 1.2f);
    place_centred(cred, text, 160, (line.top + line.bottom) / 2);
  }
  set.add_picture("cred1.pcx", cred.value, 1, 255, "pal_pallo", &cred.mask);
}

static bool overlaps(const GreetRect& a, const GreetRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Each word gets its rectangle less any part another rectangle shares, one pixel in.
static void make_greetings(DataSet& set) {
  Layer sheet(320, 200);
  for (size_t i = 0; i < kGreetRects.size(); ++i) {
    int32_t x0 = kGreetRects[i].x, y0 = kGreetRects[i].y;
    int32_t x1 = x0 + kGreetRects[i].w, y1 = y0 + kGreetRects[i].h;
    for (size_t j = 0; j < kGreetRects.size(); ++j) {
      const GreetRect& o = kGreetRects[j];
      if (j == i || !overlaps(kGreetRects[i], o)) continue;
      const std::array<int32_t, 4> keep = {(o.x - x0) * (y1 - y0), (x1 - o.x - o.w) * (y1 - y0),
                                           (o.y - y0) * (x1 - x0), (y1 - o.y - o.h) * (x1 - x0)};
      const auto side = std::max_element(keep.begin(), keep.end()) - keep.begin();
      if (side == 0) x1 = o.x;
      if (side == 1) x0 = o.x + o.w;
      if (side == 2) y1 = o.y;
      if (side == 3) y0 = o.y + o.h;
    }
    const int32_t room_w = x1 - x0 - 2, room_h = y1 - y0 - 2;
    const Field ink = fit_text(Typeface::sans_bold, kGreetWords[i], room_w - 3, std::min(room_h - 3, 18));
    const Layer word = outlined_text(ink, 1.0f, 0.62f, 0.2f, 1.4f);
    Layer clipped(room_w, room_h);
    place_centred(clipped, word, room_w / 2, room_h / 2);
    place(sheet, clipped, x0 + 1, y0 + 1);
  }
  set.add_picture("greets.pcx", sheet.value, 1, 255, "pal_pallo", &sheet.mask);
}

void add_glow_pictures(DataSet& set) {
  make_palette(set);
  make_ball_and_glow(set);
  make_globe(set);
  make_credits(set);
  make_greetings(set);
}
