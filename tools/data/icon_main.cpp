// mode13-icon DATA_DIR OUT.png: the desktop icon, 256x256 RGBA, from the data set: the
// opening logo (qol1.pcx) over the opening picture (zumpa.pcx) on a rounded square, both
// through the palette the show opens with (zumpa.pcx's).
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/pcx.h"
#include "machine/settings.h"

constexpr int32_t kSize = 256;
constexpr int32_t kMargin = 8;   // around the rounded square
constexpr float kCorner = 44;    // its corners' radius
constexpr int32_t kLogoWidth = 216;
constexpr int32_t kSamples = 4;  // per pixel and axis, for the logo's edges

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

static Rgba colour(const uint8_t* palette, uint8_t index) {
  const uint8_t* c = palette + 3 * index;
  return {c[0] * 255.0f / 63.0f, c[1] * 255.0f / 63.0f, c[2] * 255.0f / 63.0f, 1.0f};
}

// How much of pixel (x, y) lies inside the rounded square, 0..1.
static float square_coverage(int32_t x, int32_t y) {
  const float lo = kMargin + kCorner, hi = kSize - kMargin - kCorner;
  const float cx = std::clamp(x + 0.5f, lo, hi), cy = std::clamp(y + 0.5f, lo, hi);
  const float outside = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - kCorner;
  return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

// The inked box of a 320x200 picture: every pixel that is not index 0.
struct Box {
  int32_t x0 = 320, y0 = 200, x1 = 0, y1 = 0;
};
static Box inked_box(const std::vector<uint8_t>& pixels) {
  Box box;
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 320; ++x)
      if (pixels[y * 320 + x] != 0) {
        box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x + 1), box.y1 = std::max(box.y1, y + 1);
      }
  return box;
}

static std::vector<Rgba> draw_icon(const std::vector<uint8_t>& scene, const std::vector<uint8_t>& logo,
                                   const uint8_t* palette) {
  std::vector<Rgba> icon(kSize * kSize);
  // The background: the middle 200x200 of the opening picture over the square.
  const int32_t inner = kSize - 2 * kMargin;
  for (int32_t y = 0; y < kSize; ++y)
    for (int32_t x = 0; x < kSize; ++x) {
      const int32_t sx = 60 + std::clamp((x - kMargin) * 200 / inner, 0, 199);
      const int32_t sy = std::clamp((y - kMargin) * 200 / inner, 0, 199);
      Rgba c = colour(palette, scene[sy * 320 + sx]);
      c.a = square_coverage(x, y);
      icon[y * kSize + x] = c;
    }
  // The logo, scaled to kLogoWidth and centred, its edges averaged over kSamples^2 points.
  const Box box = inked_box(logo);
  if (box.x1 <= box.x0) return icon;
  const float scale = float(kLogoWidth) / float(box.x1 - box.x0);
  const int32_t width = kLogoWidth, height = int32_t(std::ceil((box.y1 - box.y0) * scale));
  const int32_t left = (kSize - width) / 2, top = (kSize - height) / 2;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      Rgba sum;
      for (int32_t j = 0; j < kSamples; ++j)
        for (int32_t i = 0; i < kSamples; ++i) {
          const int32_t sx = box.x0 + int32_t((x + (i + 0.5f) / kSamples) / scale);
          const int32_t sy = box.y0 + int32_t((y + (j + 0.5f) / kSamples) / scale);
          if (sx >= box.x1 || sy >= box.y1 || logo[sy * 320 + sx] == 0) continue;
          const Rgba c = colour(palette, logo[sy * 320 + sx]);
          sum.r += c.r, sum.g += c.g, sum.b += c.b, sum.a += 1;
        }
      if (sum.a == 0) continue;
      const float cover = sum.a / (kSamples * kSamples);
      Rgba& under = icon[(top + y) * kSize + left + x];
      under.r = under.r * (1 - cover) + sum.r / sum.a * cover;
      under.g = under.g * (1 - cover) + sum.g / sum.a * cover;
      under.b = under.b * (1 - cover) + sum.b / sum.a * cover;
    }
  return icon;
}

static bool write_png_rgba(const char* path, const std::vector<Rgba>& icon) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(kSize * 4);
  for (int32_t y = 0; y < kSize; ++y) {
    for (int32_t x = 0; x < kSize; ++x) {
      const Rgba& c = icon[y * kSize + x];
      const float values[4] = {c.r, c.g, c.b, c.a * 255.0f};
      for (int32_t k = 0; k < 4; ++k) row[x * 4 + k] = uint8_t(std::lround(std::clamp(values[k], 0.0f, 255.0f)));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

int main(int argc, char** argv) {
  if (argc != 3 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: mode13-icon DATA_DIR OUT.png\n");
    return 2;
  }
  ::setenv("MODE13_DATA", argv[1], 1);
  reload_platform_settings();
  std::vector<uint8_t> scene(64000), logo(64000);
  uint8_t palette[768];
  load_pcx_screen_with_palette("zumpa.pcx", scene.data(), palette);
  load_pcx_screen_at("qol1.pcx", logo.data(), 0);
  if (!write_png_rgba(argv[2], draw_icon(scene, logo, palette))) {
    std::fprintf(stderr, "mode13-icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
