// Rotozoomers: the fixed-point set-up, the bounds and key rules, and the texture window.
#include "gfx/rotozoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/fixed_point.h"
#include "tests/gfx_test_pages.h"

namespace {

// A source whose every pixel holds its own column (or row), low byte.
Bytes columns_page() {
  Bytes page(kScreenBytes);
  for (int32_t i = 0; i < kScreenBytes; ++i) page[i] = static_cast<uint8_t>(i % kScreenWidth);
  return page;
}
Bytes rows_page() {
  Bytes page(kScreenBytes);
  for (int32_t i = 0; i < kScreenBytes; ++i) page[i] = static_cast<uint8_t>(i / kScreenWidth);
  return page;
}

TEST(RotozoomScreen, UnitZoomCopiesAllButRowAndColumnZero) {
  const Bytes source = pattern_bytes(kScreenBytes, 1);
  Bytes page = filled_page(0xAA);
  rotozoom_screen_keyed(1.0f, 0.0f, source.data(), page.data(), -1);
  for (int32_t y = 0; y < kScreenHeight; ++y)
    for (int32_t x = 0; x < kScreenWidth; ++x)
      ASSERT_EQ(at(page, x, y), x >= 1 && y >= 1 ? source[y * 320 + x] : 0xAA) << x << "," << y;

  // Key 0: the zero pixels of the source leave the page as it was.
  Bytes keyed = filled_page(0xAA);
  rotozoom_screen_keyed(1.0f, 0.0f, source.data(), keyed.data(), 0);
  for (int32_t i = 321; i < kScreenBytes; ++i) {
    if (i % 320 != 0) {
      ASSERT_EQ(keyed[i], source[i] == 0 ? 0xAA : source[i]) << i;
    }
  }
}

TEST(RotozoomScreen, ZoomPoint94EnlargesAboutTheCentre) {
  // C = trunc(65536 * 0.94f) = 61603; u starts at 160*65536 - 160*61603 = 629280 (column
  // 9) and v at 100*65536 - 100*61603 = 393300 (row 6).
  const Bytes columns = columns_page();
  Bytes page = filled_page(0);
  rotozoom_screen_keyed(0.94f, 0.0f, columns.data(), page.data(), -1);
  for (int32_t x = 0; x < kScreenWidth; ++x) {
    const int32_t expected_column = (629280 + x * 61603) >> 16;
    for (int32_t y = 0; y < kScreenHeight; ++y) ASSERT_EQ(at(page, x, y), expected_column & 255) << x;
  }
  EXPECT_EQ(at(page, 0, 0), 9);
  EXPECT_EQ(at(page, 160, 0), 160);
  EXPECT_EQ(at(page, 319, 0), 309 & 255);

  const Bytes rows = rows_page();
  rotozoom_screen_keyed(0.94f, 0.0f, rows.data(), page.data(), -1);
  EXPECT_EQ(at(page, 5, 0), 6);
  EXPECT_EQ(at(page, 5, 100), 100);
  EXPECT_EQ(at(page, 5, 199), 193);
}

TEST(RotozoomScreen, QuarterTurnTakesItsStepsFromDoubleArithmetic) {
  // float(pi/2): C = 0 and S = -65535 (not -65536), so u starts at 20971360 (column 319)
  // and falls 65535 per row, and v starts at 100 and rises 65535 per column. Column 0
  // (row 0 of the source) and columns past 200 (row 200 and beyond) are skipped.
  const float quarter = static_cast<float>(M_PI / 2);
  const Bytes columns = columns_page();
  Bytes page = filled_page(0xAA);
  rotozoom_screen_keyed(1.0f, quarter, columns.data(), page.data(), -1);
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    const int32_t source_column = (20971360 - 65535 * y) >> 16;
    for (int32_t x = 0; x < kScreenWidth; ++x)
      ASSERT_EQ(at(page, x, y), x >= 1 && x <= 200 ? source_column & 255 : 0xAA) << x << "," << y;
  }
  EXPECT_EQ(at(page, 1, 0), 319 & 255);
  EXPECT_EQ(at(page, 1, 1), 318 & 255);
  EXPECT_EQ(at(page, 1, 199), 121);

  const Bytes rows = rows_page();
  rotozoom_screen_keyed(1.0f, quarter, rows.data(), page.data(), -1);
  EXPECT_EQ(at(page, 1, 7), 1);
  EXPECT_EQ(at(page, 200, 7), 199);
}

// The screen rotozoomer as first written: every pixel tests its own source position.
void rotozoom_screen_keyed_pixel_by_pixel(float zoom, float angle, const uint8_t* source, uint8_t* destination,
                                          int32_t key) {
  const double scale = 65536.0 * static_cast<double>(zoom);
  const double turn = -static_cast<double>(angle);
  const uint32_t c = static_cast<uint32_t>(trunc_to_int32(scale * std::cos(turn)));
  const uint32_t s = static_cast<uint32_t>(trunc_to_int32(scale * std::sin(turn)));
  uint32_t u_row = 160u * 65536u - (c + s) * 160u;
  uint32_t v_row = 100u * 65536u - (c - s) * 100u;
  for (int32_t y = 0; y < kScreenHeight; ++y, u_row += s, v_row += c) {
    uint32_t u = u_row, v = v_row;
    for (int32_t x = 0; x < kScreenWidth; ++x, u += c, v -= s) {
      const int32_t su = fixed_whole(u), sv = fixed_whole(v);
      if (su < 1 || su > 319 || sv < 1 || sv > 199) continue;
      const uint8_t texel = source[sv * kScreenWidth + su];
      if (texel != key) destination[y * kScreenWidth + x] = texel;
    }
  }
}

TEST(RotozoomScreen, ClipsEachRowAsThePixelByPixelTestWould) {
  // Zooms that land source positions exactly on the edges, none or all of a row in range
  // (zoom 0), steps that wrap around 32 bits within a row, and the indefinite step.
  std::vector<float> zooms = {1.0f, 0.5f, 2.0f, 0.25f, 0.94f, 0.9f, 1.7f, -1.0f, 0.0f, 1e-6f,
                              3.0f, 100.0f, 1e4f, 3.3e4f, 1e9f, NAN, INFINITY};
  std::vector<float> angles = {0.0f, static_cast<float>(M_PI / 2), static_cast<float>(M_PI),
                               static_cast<float>(-M_PI / 2), static_cast<float>(M_PI / 4), 0.01f, 2.5f};
  uint32_t state = 99;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int32_t i = 0; i < 40; ++i) {
    zooms.push_back(std::ldexp(static_cast<float>(next() % 4096) / 4096.0f, static_cast<int>(next() % 24) - 12));
  }
  for (int32_t i = 0; i < 20; ++i) zooms.push_back(static_cast<float>(next() % 256) / 64.0f);
  for (int32_t i = 0; i < 8; ++i) angles.push_back(static_cast<float>(next() % 100000) / 100000.0f * 7.0f - 3.5f);
  const Bytes source = pattern_bytes(kScreenBytes, 5);
  const Bytes before = pattern_bytes(kScreenBytes, 6);
  for (const float zoom : zooms) {
    for (const float angle : angles) {
      const int32_t key = static_cast<int32_t>(next() % 3) - 1;  // -1, 0 or 1
      Bytes expected = before, page = before;
      rotozoom_screen_keyed_pixel_by_pixel(zoom, angle, source.data(), expected.data(), key);
      rotozoom_screen_keyed(zoom, angle, source.data(), page.data(), key);
      ASSERT_EQ(page, expected) << "zoom " << zoom << " angle " << angle << " key " << key;
    }
  }
}

TEST(FixedPoint, TruncationTowardZeroAndTheIndefiniteValue) {
  const std::pair<double, int32_t> cases[] = {
      {1.5, 1},           {-1.5, -1},          {-65535.99999999999, -65535}, {2147483647.9, 2147483647},
      {-2147483648.9, INT32_MIN}, {3e9, INT32_MIN}, {-3e9, INT32_MIN},       {NAN, INT32_MIN},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(trunc_to_int32(value), expected) << value;
}

// Texture pixel (u, v) holds (u * 7 + v * 13) & 255, so it has zeros here and there.
Bytes sloped_texture() {
  Bytes texture(65536);
  for (int32_t v = 0; v < 256; ++v)
    for (int32_t u = 0; u < 256; ++u) texture[v * 256 + u] = static_cast<uint8_t>(u * 7 + v * 13);
  return texture;
}

TEST(RotozoomTexture, UnitZoomTilesTheTextureFromTheWindowCorner) {
  struct Window {
    int32_t first_row, end_row, first_column, end_column;
  };
  const Window windows[] = {
      {20, 180, 20, 300},     // the show's window
      {-10, 5, -300, 5},      // off the top left: clipped, not shifted
      {190, 260, 310, 400},   // off the bottom right
      {300, 400, 0, 320},     // wholly below the page
      {50, 40, 0, 320},       // empty
  };
  const Bytes texture = sloped_texture();
  for (const Window& w : windows) {
    Bytes page = filled_page(0xAA);
    rotozoom_texture_rect(1.0f, 0.0f, page.data(), texture.data(), w.first_row, w.end_row, w.first_column,
                          w.end_column);
    for (int32_t y = 0; y < kScreenHeight; ++y) {
      for (int32_t x = 0; x < kScreenWidth; ++x) {
        const bool inside = y >= w.first_row && y < w.end_row && x >= w.first_column && x < w.end_column;
        const uint8_t texel = texture[((y - w.first_row) & 255) * 256 + ((x - w.first_column) & 255)];
        ASSERT_EQ(at(page, x, y), inside && texel != 0 ? texel : 0xAA)
            << x << "," << y << " window " << w.first_row << "," << w.first_column;
      }
    }
  }
}

TEST(RotozoomTexture, HalfZoomAndAHalfTurn) {
  // Zoom 0.5: C = 32768, so u and v start at 128*65536 - 128*32768 (texel 64) and move
  // half a texel per pixel.
  const Bytes texture = pattern_bytes(65536, 3, false);
  Bytes page = filled_page(0xAA);
  rotozoom_texture_rect(0.5f, 0.0f, page.data(), texture.data(), 0, 200, 0, 320);
  EXPECT_EQ(at(page, 0, 0), texture[64 * 256 + 64]);
  EXPECT_EQ(at(page, 3, 5), texture[66 * 256 + 65]);

  // Angle float(pi), a little more than pi: cos gives -0.99999999999999617, so
  // C = -65535, and S = trunc(0.0057) = 0. u and v start at 128*65536 + 128*65535
  // (texel 255.998) and fall 65535 per step.
  rotozoom_texture_rect(1.0f, static_cast<float>(M_PI), page.data(), texture.data(), 0, 200, 0, 320);
  EXPECT_EQ(at(page, 0, 0), texture[255 * 256 + 255]);
  EXPECT_EQ(at(page, 1, 2), texture[253 * 256 + 254]);
  EXPECT_EQ(at(page, 256, 0), texture[255 * 256 + 0]);  // 16777088 - 256*65535 = 65408: texel 0
}

}  // namespace
