// Effects 3 and 15, seen through pal_pallo: the glow blob, the wire globe overlay, the
// credits in their reveal bands and the sheet of greeting words.
#include <algorithm>
#include <array>
#include <cmath>

#include "effects/greetings.h"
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

// The credits: one line in each band that a reveal step uncovers, each on a dark band
// of its own, eight pixels clear of the picture's sides and bottom. Headings in the
// condensed display face, the lines under them in the clean face, the name of the show
// in the logo face.
static void make_credits(DataSet& set) {
  enum class Kind { title, heading, line, small, logo };
  struct Line {
    int32_t top, bottom;
    Kind kind;
    const char* text;
  };
  const std::array<Line, 8> lines = {{{0, 25, Kind::title, "CREDITS"},
                                      {25, 55, Kind::heading, "CODE"},
                                      {55, 72, Kind::line, "every frame moves for you"},
                                      {72, 95, Kind::heading, "GRAPHICS"},
                                      {95, 112, Kind::line, "colours picked for this night"},
                                      {112, 138, Kind::heading, "MUSIC"},
                                      {138, 151, Kind::small, "PLAY IT LOUD"},
                                      {151, 200, Kind::logo, "MODE13"}}};
  Layer cred(320, 200);
  for (const Line& line : lines) {
    const int32_t band_top = line.top + 1, band_bottom = std::min(line.bottom - 1, 192);
    const int32_t room = band_bottom - band_top;
    Layer text;
    if (line.kind == Kind::title || line.kind == Kind::small) {
      const int32_t height = line.kind == Kind::title ? 13 : 9;
      text = outlined_text(fit_text(Typeface::title, line.text, 240, height, height / 3), 0.9f, 0.75f, 0.1f, 1.0f);
    } else if (line.kind == Kind::heading) {
      const Field ink = fit_text(Typeface::title, line.text, 240, 17, 2);
      text = outlined_text(ink, 1.0f, 0.8f, 0.16f, 1.2f);
    } else if (line.kind == Kind::line) {
      const Field ink = fit_text(Typeface::text, line.text, 240, room - 5);
      text = outlined_text(ink, 0.86f, 0.74f, 0.1f, 1.0f);
    } else {
      const Field ink = fit_text(Typeface::logo, line.text, 220, room - 10, 3);
      text = bevelled_text(ink, 0.55f, 1.0f, 0.2f, 1.5f, 3.0f);
    }
    place_on_band(cred, text, 160, band_top, band_bottom, line.kind == Kind::logo ? 14 : 10, 0.06f);
  }
  set.add_picture("cred1.pcx", cred.value, 1, 255, "pal_pallo", &cred.mask);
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

// Every word on a dark tile as high as its screen row allows, in the condensed face,
// one size a row; the tiles of a row share their top and bottom on the screen.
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
      const Field ink = fit_text(Typeface::title, kGreetWords[static_cast<size_t>(k)], room.w - 3, row.cap_height, 1);
      Layer tile(room.w, room.h);
      place_on_band(tile, outlined_text(ink, 1.0f, 0.72f, 0.14f, 1.2f), room.w / 2, top - to_screen - room.y,
                    bottom - to_screen - room.y, room.w, 0.05f);
      place(sheet, tile, room.x, room.y);
    }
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
