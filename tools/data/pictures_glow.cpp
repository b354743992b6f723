// Effects 3 and 15, seen through pal_pallo: the glow blob, the wire globe overlay, the
// credits in their reveal bands and the sheet of greeting words.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "effects/greetings.h"
#include "tools/data/art.h"
#include "tools/data/greets_layout.h"
#include "tools/data/makers.h"

static void make_palette(DataSet& set) {
  // Embers come early (a smeared stroke's fringe already glows red), the white-hot end
  // stays at the top for the lines that add up to 255.
  fill_ramp(set.palettes["pal_pallo"], {{0, hex(0x000000)}, {24, hex(0x4a0a0a)}, {70, hex(0xa82810)},
                                            {120, hex(0xe4500e)}, {168, hex(0xff9422)}, {208, hex(0xffd048)},
                                            {236, hex(0xfff0aa)}, {255, hex(0xffffff)}});
}

static void make_ball_and_glow(DataSet& set) {
  Field glow(62, 62);
  for (int32_t y = 0; y < 62; ++y)
    for (int32_t x = 0; x < 62; ++x) {
      const float r = std::hypot(x - 30.5f, y - 30.5f) / 30.5f;
      glow.at(x, y) = 0.85f * std::pow(clamp01(1.0f - r), 1.3f);
    }
  set.add_picture("valo-x.pcx", glow, 0, 255, "pal_pallo");

  Field ball(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) ball.at(x, y) = sphere_shade(x + 0.5f, y + 0.5f, 32.0f, 32.0f, 30.0f);
  set.add_picture("pallo.pcx", ball, 0, 255, "pal_pallo");
}

// Meridians and parallels of a tilted globe with an orbit around it, over a dimly lit
// disc: averaged with the frame, the disc lays a warm planet behind the squares.
static void make_globe(DataSet& set) {
  Layer sha(320, 200);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const float lit = sphere_shade(x + 0.5f, y + 0.5f, 160.0f, 100.0f, 83.0f);
      if (lit <= 0.0f) continue;
      sha.value.at(x, y) = 0.16f + 0.46f * lit;
      sha.mask.at(x, y) = 1.0f;
    }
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

// Every drawn pixel that touches an undrawn one takes the rim's value, so the thin
// fringe of a letter's anti-aliased edge never meets the glows without a dark line.
static void seal_edges(Layer& layer, float rim) {
  const Field mask = layer.mask;
  for (int32_t y = 0; y < mask.h; ++y)
    for (int32_t x = 0; x < mask.w; ++x) {
      if (mask.at(x, y) < 0.5f) continue;
      const bool edge = mask.clamped(x - 1, y) < 0.5f || mask.clamped(x + 1, y) < 0.5f ||
                        mask.clamped(x, y - 1) < 0.5f || mask.clamped(x, y + 1) < 0.5f;
      if (edge) layer.value.at(x, y) = rim;
    }
}

// The title card: one line in each band that a reveal step uncovers, eight pixels clear
// of the picture's sides and bottom. The figures of the show in the heavy face, lit from
// above, the small words between them in the clean face; every line keeps a dark rim
// and nothing else, so the glows run on around the letters.
static void make_credits(DataSet& set) {
  enum class Kind { figure, words };
  struct Line {
    int32_t top, bottom;
    Kind kind;
    const char* text;
  };
  const std::array<Line, 8> lines = {{{0, 25, Kind::figure, "MODE13"},
                                      {25, 55, Kind::figure, "16 PARTS"},
                                      {55, 72, Kind::words, "on one screen of"},
                                      {72, 95, Kind::figure, "320 x 200"},
                                      {95, 112, Kind::words, "pixels, in"},
                                      {112, 138, Kind::figure, "256 COLOURS"},
                                      {138, 151, Kind::words, "redrawn at"},
                                      {151, 192, Kind::figure, "70 HZ"}}};
  Layer cred(320, 200);
  for (const Line& line : lines) {
    const int32_t room = line.bottom - line.top - 6;  // the rim takes two rows either side
    Layer text;
    if (line.kind == Kind::figure) {
      const Field ink = fit_text(Typeface::logo, line.text, 290, room, 2);
      text = bevelled_text(ink, 0.62f, 1.0f, 0.0f, 1.6f, std::max(2.0f, room / 8.0f));
    } else {
      const Field ink = fit_text(Typeface::text_bold, line.text, 240, room);
      text = outlined_text(ink, 0.95f, 0.8f, 0.0f, 1.4f);
    }
    place(cred, text, 160 - text.mask.w / 2, (line.top + line.bottom - text.mask.h) / 2);
  }
  seal_edges(cred, 0.0f);
  set.add_picture("cred1.pcx", cred.value, 1, 255, "pal_pallo", &cred.mask);
}

// A heart as ink coverage, w x h, four by four samples a pixel.
static Field heart(int32_t w, int32_t h) {
  Field ink(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t s = 0; s < 16; ++s) {
        const float u = ((x + (s % 4 + 0.5f) / 4.0f) / w - 0.5f) * 2.5f;
        const float v = (0.5f - (y + (s / 4 + 0.5f) / 4.0f) / h) * 2.6f + 0.2f;
        const float q = u * u + v * v - 1.0f;
        if (q * q * q - u * u * v * v * v <= 0.0f) ink.at(x, y) += 1.0f / 16.0f;
      }
  return ink;
}

static bool overlaps(const GreetRect& a, const GreetRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The room a sprite's word may use on the sheet: its rectangle less any part that
// another rectangle shares, one pixel in.
static GreetRect greeting_room(size_t cut) {
  int32_t x0 = kGreetRects[cut].x, y0 = kGreetRects[cut].y;
  int32_t x1 = x0 + kGreetRects[cut].w, y1 = y0 + kGreetRects[cut].h;
  for (size_t j = 0; j < kGreetRects.size(); ++j) {
    const GreetRect& o = kGreetRects[j];
    if (j == cut || !overlaps(kGreetRects[cut], o)) continue;
    const std::array<int32_t, 4> keep = {(o.x - x0) * (y1 - y0), (x1 - o.x - o.w) * (y1 - y0),
                                         (o.y - y0) * (x1 - x0), (y1 - o.y - o.h) * (x1 - x0)};
    const auto side = std::max_element(keep.begin(), keep.end()) - keep.begin();
    if (side == 0) x1 = o.x;
    if (side == 1) x0 = o.x + o.w;
    if (side == 2) y1 = o.y;
    if (side == 3) y0 = o.y + o.h;
  }
  return {x0 + 1, y0 + 1, x1 - x0 - 2, y1 - y0 - 2};
}

// Every greeting in the condensed face with a dark rim and nothing around it (0 lets the
// glows through), one size a row at most, each centred in the rows that every sprite
// of its screen row covers, so a row of words shares its middle line.
static void make_greetings(DataSet& set) {
  Layer sheet(320, 200);
  for (const GreetRow& row : kGreetRows) {
    int32_t top = 0, bottom = 200;  // the rows on the screen that every sprite of the row covers
    for (int32_t k = row.first; k <= row.last; ++k) {
      const GreetingPlace& spot = greet_layout[k];
      const GreetRect room = greeting_room(static_cast<size_t>(spot.cut - 1));
      const int32_t to_screen = spot.y - kGreetRects[static_cast<size_t>(spot.cut - 1)].y;
      top = std::max(top, room.y + to_screen);
      bottom = std::min(bottom, room.y + room.h + to_screen);
    }
    for (int32_t k = row.first; k <= row.last; ++k) {
      const GreetingPlace& spot = greet_layout[k];
      const GreetRect room = greeting_room(static_cast<size_t>(spot.cut - 1));
      const int32_t to_screen = spot.y - kGreetRects[static_cast<size_t>(spot.cut - 1)].y;
      const int32_t rows = std::min(row.cap_height, bottom - top - 4);
      const std::string words = kGreetWords[static_cast<size_t>(k)];
      const bool love = words == "<3";
      const Field ink = love ? heart(room.w - 2, room.w - 3) : fit_text(Typeface::title, words, room.w - 4, rows, 1);
      const Layer word = outlined_text(ink, 1.0f, 0.78f, 0.0f, love ? 1.0f : 1.5f);
      Layer tile(room.w, room.h);
      place(tile, word, (room.w - word.mask.w) / 2, (top + bottom) / 2 - to_screen - room.y - word.mask.h / 2);
      place(sheet, tile, room.x, room.y);
    }
  }
  seal_edges(sheet, 0.0f);
  set.add_picture("greets.pcx", sheet.value, 1, 255, "pal_pallo", &sheet.mask);
}

void add_glow_pictures(DataSet& set) {
  make_palette(set);
  make_ball_and_glow(set);
  make_globe(set);
  make_credits(set);
  make_greetings(set);
}
