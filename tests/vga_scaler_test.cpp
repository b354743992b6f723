// The page scaled to its 4:3 place through each filter: smooth, every output pixel the
// covered-area average of the page (as a plain floating-point reference works it out, and
// bit for bit as it was before there were other filters); sharp, every output pixel the
// page pixel its centre falls in; crt, 400 scanlines that keep the picture's light.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/pcx.h"
#include "machine/screen_size.h"
#include "output/media_files.h"
#include "output/vga_scaler.h"
#include "tests/gfx_test_pages.h"

namespace {

struct Size {
  int32_t width, height;
};

// A colour table where every index gives different red, green and blue.
struct Colours {
  uint32_t argb[256];
  Colours() {
    for (uint32_t c = 0; c < 256; ++c) argb[c] = 0xFF000000u | (c << 16) | ((255 - c) << 8) | ((c * 7) & 255);
  }
};

// Index c shown as grey c.
struct Greys {
  uint32_t argb[256];
  Greys() {
    for (uint32_t c = 0; c < 256; ++c) argb[c] = 0xFF000000u | c * 0x010101u;
  }
};

// The picture of `page` at width x height, rows `pitch` pixels apart (the margin beyond
// the width keeps the value 0xDEADBEEF when nothing is written there).
std::vector<uint32_t> scaled(const Bytes& page, const uint32_t* argb, Size size, PictureFilter filter,
                             int32_t pitch = 0, PixelOrder order = PixelOrder::kArgb) {
  if (pitch == 0) pitch = size.width;
  VgaScaler scaler;
  scaler.resize(size.width, size.height, filter, order);
  std::vector<uint32_t> out(static_cast<size_t>(pitch) * size.height + 1, 0xDEADBEEF);
  scaler.scale(page.data(), argb, out.data(), pitch * 4);
  return out;
}

// Red, green and blue of a pixel added up.
int32_t light(uint32_t pixel) {
  return static_cast<int32_t>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF));
}

double mean_light(const std::vector<uint32_t>& picture) {
  double sum = 0;
  for (const uint32_t pixel : picture) sum += light(pixel);
  return sum / picture.size();
}

int64_t row_light(const std::vector<uint32_t>& picture, int32_t width, int32_t y) {
  int64_t sum = 0;
  for (int32_t x = 0; x < width; ++x) sum += light(picture[static_cast<size_t>(y) * width + x]);
  return sum;
}

// A picture of the kind the show has: a left-to-right ramp with noise on it.
Bytes ramp_with_noise() {
  Bytes page = pattern_bytes(kScreenBytes, 5);
  for (int32_t y = 0; y < kScreenHeight; ++y)
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      uint8_t& pixel = at(page, x, y);
      pixel = static_cast<uint8_t>(std::clamp(x * 255 / (kScreenWidth - 1) + pixel % 49 - 24, 0, 255));
    }
  return page;
}

// The reference: output pixel (x, y) of a width x height picture averages the page over
// the rectangle it covers.
double reference(const std::vector<double>& page, int32_t width, int32_t height, int32_t x, int32_t y) {
  const double sx = static_cast<double>(kScreenWidth) / width, sy = static_cast<double>(kScreenHeight) / height;
  double sum = 0;
  for (auto py = static_cast<int32_t>(y * sy); py < kScreenHeight && py < (y + 1) * sy; ++py)
    for (auto px = static_cast<int32_t>(x * sx); px < kScreenWidth && px < (x + 1) * sx; ++px) {
      const double cover_y = std::min<double>(py + 1, (y + 1) * sy) - std::max<double>(py, y * sy);
      const double cover_x = std::min<double>(px + 1, (x + 1) * sx) - std::max<double>(px, x * sx);
      sum += cover_x * cover_y * page[static_cast<size_t>(py) * kScreenWidth + px];
    }
  return sum / (sx * sy);
}

TEST(VgaScaler, EveryPixelIsTheAreaItCovers) {
  std::vector<uint8_t> page(kScreenBytes);
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(std::rand());
  uint32_t colours[256];
  for (uint32_t c = 0; c < 256; ++c) colours[c] = 0xFF000000u | (c << 16) | ((255 - c) << 8) | ((c * 7) & 255);
  std::vector<double> red(page.size());
  for (size_t i = 0; i < page.size(); ++i) red[i] = page[i];
  // The window's usual sizes, one that shrinks the page, and odd ones.
  for (const auto& [width, height] : std::vector<std::pair<int32_t, int32_t>>{
           {960, 720}, {1600, 1200}, {640, 480}, {320, 240}, {200, 150}, {1001, 751}, {333, 250}}) {
    VgaScaler scaler;
    scaler.resize(width, height);
    std::vector<uint32_t> out(static_cast<size_t>(width) * height + 1, 0xDEADBEEF);
    scaler.scale(page.data(), colours, out.data(), width * 4);
    EXPECT_EQ(out.back(), 0xDEADBEEF) << "nothing written past the picture";
    int32_t worst = 0;
    for (int32_t y = 0; y < height; y += 7)
      for (int32_t x = 0; x < width; x += 5) {
        const uint32_t pixel = out[static_cast<size_t>(y) * width + x];
        EXPECT_EQ(pixel >> 24, 0xFFu);
        const auto want = static_cast<int32_t>(std::lround(reference(red, width, height, x, y)));
        worst = std::max(worst, std::abs(static_cast<int32_t>((pixel >> 16) & 0xFF) - want));
      }
    EXPECT_LE(worst, 1) << width << "x" << height;
  }
}

// The checksums of the smooth filter's pictures as they were before the filters could be
// chosen: the window, the capture and the page show the same as then.
TEST(VgaScaler, SmoothIsBitForBitAsBefore) {
  const Bytes page = pattern_bytes(kScreenBytes, 1);
  const Colours colours;
  struct Case {
    Size size;
    uint32_t checksum;
  };
  for (const Case& c : std::vector<Case>{{{960, 720}, 0x5FC0F86Cu},
                                         {{1440, 1080}, 0xDB010786u},
                                         {{1600, 1200}, 0xF5CC8A21u},
                                         {{640, 480}, 0xC85D0B8Du},
                                         {{320, 240}, 0xB5E74488u},
                                         {{200, 150}, 0x8BF1F187u},
                                         {{1001, 751}, 0x4E06DF4Cu},
                                         {{333, 250}, 0x842F7A28u}}) {
    std::vector<uint32_t> out = scaled(page, colours.argb, c.size, PictureFilter::kSmooth);
    out.pop_back();
    EXPECT_EQ(fnv1a(reinterpret_cast<const uint8_t*>(out.data()), out.size() * 4), c.checksum)
        << c.size.width << "x" << c.size.height;
  }
}

TEST(VgaScaler, OneColourStaysExactlyThatColour) {
  const Bytes page(kScreenBytes, 9);
  uint32_t colours[256] = {};
  colours[9] = 0xFF13579B;
  for (const PictureFilter filter : {PictureFilter::kSmooth, PictureFilter::kSharp})
    for (const int32_t width : {960, 1001, 333}) {
      const std::vector<uint32_t> out = scaled(page, colours, {width, width * 3 / 4}, filter);
      for (size_t i = 0; i + 1 < out.size(); ++i) ASSERT_EQ(out[i], 0xFF13579Bu) << filter_name(filter) << width;
    }
}

// Every filter, at sizes that grow, shrink, are odd or are lower than the crt's 400 lines:
// every pixel opaque, and nothing written between the rows or past the picture.
TEST(VgaScaler, EveryFilterFillsItsPlaceAndNothingElse) {
  const Bytes page = pattern_bytes(kScreenBytes, 3);
  const Colours colours;
  for (const PictureFilter filter : {PictureFilter::kSmooth, PictureFilter::kSharp, PictureFilter::kCrt})
    for (const Size size : {Size{960, 720}, Size{1440, 1080}, Size{1001, 751}, Size{333, 250}, Size{320, 240},
                            Size{200, 150}, Size{64, 48}, Size{2880, 2160}}) {
      const int32_t pitch = size.width + 3;
      const std::vector<uint32_t> out = scaled(page, colours.argb, size, filter, pitch);
      const std::string what = std::string(filter_name(filter)) + " " + std::to_string(size.width) + "x" +
                               std::to_string(size.height);
      for (int32_t y = 0; y < size.height; ++y) {
        for (int32_t x = 0; x < size.width; ++x)
          ASSERT_EQ(out[static_cast<size_t>(y) * pitch + x] >> 24, 0xFFu) << what << " at " << x << "," << y;
        for (int32_t x = size.width; x < pitch; ++x)
          ASSERT_EQ(out[static_cast<size_t>(y) * pitch + x], 0xDEADBEEFu) << what << " margin of row " << y;
      }
      EXPECT_EQ(out.back(), 0xDEADBEEFu) << what;
    }
}

// A canvas's table (red and blue trade places) gives the window's picture with red and
// blue traded, pixel for pixel, in every filter: the crt's mask too falls on each colour.
TEST(VgaScaler, EveryFilterDrawsACanvasTableAsTheWindowsOne) {
  const Bytes page = pattern_bytes(kScreenBytes, 5);
  const Colours colours;
  const auto red_blue_traded = [](uint32_t c) { return (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16; };
  uint32_t canvas[256];
  for (int32_t c = 0; c < 256; ++c) canvas[c] = red_blue_traded(colours.argb[c]);
  for (const PictureFilter filter : {PictureFilter::kSmooth, PictureFilter::kSharp, PictureFilter::kCrt})
    for (const Size size : {Size{960, 720}, Size{1440, 1080}}) {
      std::vector<uint32_t> window = scaled(page, colours.argb, size, filter);
      for (size_t i = 0; i + 1 < window.size(); ++i) window[i] = red_blue_traded(window[i]);  // not the end mark
      EXPECT_TRUE(scaled(page, canvas, size, filter, 0, PixelOrder::kAbgr) == window)
          << filter_name(filter) << " " << size.width << "x" << size.height;
    }
}

TEST(VgaScaler, FiltersGoByTheirNames) {
  struct Case {
    PictureFilter filter;
    const char* name;
  };
  for (const Case& c : {Case{PictureFilter::kSmooth, "smooth"}, Case{PictureFilter::kSharp, "sharp"},
                        Case{PictureFilter::kCrt, "crt"}}) {
    EXPECT_STREQ(filter_name(c.filter), c.name);
    EXPECT_EQ(filter_from_name(c.name), c.filter);
  }
  EXPECT_EQ(std::size(kPictureFilterNames), 3u);
  for (const char* name : kPictureFilterNames) EXPECT_STREQ(filter_name(*filter_from_name(name)), name);
  for (const char* other : {"", "Smooth", "crt ", "nearest", "smoothx"})
    EXPECT_FALSE(filter_from_name(other).has_value()) << '"' << other << '"';
  VgaScaler scaler;
  scaler.resize(960, 720);
  EXPECT_EQ(scaler.filter(), PictureFilter::kSmooth) << "the old call is the smooth filter";
}

// A scaler told another filter at the same size draws with it.
TEST(VgaScaler, ChangingOnlyTheFilterTakesEffect) {
  const Bytes page = pattern_bytes(kScreenBytes, 4);
  const Colours colours;
  VgaScaler scaler;
  std::vector<uint32_t> out(960 * 720);
  for (const PictureFilter filter : {PictureFilter::kSmooth, PictureFilter::kCrt, PictureFilter::kSharp,
                                     PictureFilter::kSmooth}) {
    scaler.resize(960, 720, filter);
    scaler.scale(page.data(), colours.argb, out.data(), 960 * 4);
    std::vector<uint32_t> fresh = scaled(page, colours.argb, {960, 720}, filter);
    fresh.pop_back();
    EXPECT_EQ(out, fresh) << filter_name(filter);
  }
}

// 1600x1200 is 5x6 of 320x200: every page pixel one solid block of its colour.
TEST(VgaScaler, SharpAtAWholeMultipleMakesSolidBlocks) {
  const Bytes page = pattern_bytes(kScreenBytes, 6);
  const Colours colours;
  const std::vector<uint32_t> out = scaled(page, colours.argb, {1600, 1200}, PictureFilter::kSharp);
  for (int32_t sy = 0; sy < kScreenHeight; ++sy)
    for (int32_t sx = 0; sx < kScreenWidth; ++sx)
      for (int32_t y = sy * 6; y < sy * 6 + 6; ++y)
        for (int32_t x = sx * 5; x < sx * 5 + 5; ++x)
          ASSERT_EQ(out[static_cast<size_t>(y) * 1600 + x], colours.argb[page[sy * kScreenWidth + sx]])
              << "block of page pixel " << sx << "," << sy << " at " << x << "," << y;
}

// At other sizes each output pixel is the page pixel its centre falls in.
TEST(VgaScaler, SharpTakesThePixelUnderEachCentre) {
  const Bytes page = pattern_bytes(kScreenBytes, 7);
  const Colours colours;
  for (const Size size : {Size{1440, 1080}, Size{960, 720}, Size{1001, 751}, Size{333, 250}, Size{200, 150}}) {
    const std::vector<uint32_t> out = scaled(page, colours.argb, size, PictureFilter::kSharp);
    for (int32_t y = 0; y < size.height; ++y)
      for (int32_t x = 0; x < size.width; ++x) {
        const auto sx = static_cast<int32_t>(std::floor((x + 0.5) * kScreenWidth / size.width));
        const auto sy = static_cast<int32_t>(std::floor((y + 0.5) * kScreenHeight / size.height));
        ASSERT_EQ(out[static_cast<size_t>(y) * size.width + x], colours.argb[page[sy * kScreenWidth + sx]])
            << size.width << "x" << size.height << " at " << x << "," << y;
      }
  }
}

// At 1200 rows each of the 400 lines is 3 rows: each page row's first line is brighter
// than its second, every row of a line alike; the second line is visibly darker but far
// from black.
TEST(VgaScaler, CrtLinesAlternateInTheFourHundredLineRhythm) {
  const Greys greys;
  const std::vector<uint32_t> out = scaled(ramp_with_noise(), greys.argb, {1600, 1200}, PictureFilter::kCrt);
  for (int32_t sy = 0; sy < kScreenHeight; ++sy) {
    const int64_t first = row_light(out, 1600, sy * 6), second = row_light(out, 1600, sy * 6 + 3);
    for (int32_t r = 1; r < 3; ++r) {
      ASSERT_EQ(row_light(out, 1600, sy * 6 + r), first) << "page row " << sy;
      ASSERT_EQ(row_light(out, 1600, sy * 6 + 3 + r), second) << "page row " << sy;
    }
    ASSERT_LT(second, first * 0.9) << "page row " << sy;
    ASSERT_GT(second, first * 0.5) << "page row " << sy;
  }
}

// The crt's mean light is the smooth filter's, within a tenth, on a made-up picture and on
// pictures of the default data set through their palettes, at the usual sizes and at one
// lower than 400 rows.
TEST(VgaScaler, CrtKeepsTheLightOfSmooth) {
  struct Picture {
    std::string name;
    Bytes page;
    uint32_t argb[256];
  };
  std::vector<Picture> pictures(3);
  const Greys greys;
  pictures[0].name = "ramp";
  pictures[0].page = ramp_with_noise();
  std::copy(std::begin(greys.argb), std::end(greys.argb), pictures[0].argb);
  pictures[1].name = "zumpa.pcx";
  pictures[2].name = "kukka.pcx";
  for (size_t p = 1; p < pictures.size(); ++p) {
    Bytes palette(kPaletteBytes);
    pictures[p].page.resize(kScreenBytes);
    load_pcx_screen_with_palette((std::string(MODE13_DATA_DIR) + "/" + pictures[p].name).c_str(),
                                 pictures[p].page.data(), palette.data());
    build_argb_table(palette.data(), pictures[p].argb);
  }
  for (const Picture& picture : pictures)
    for (const Size size : {Size{1440, 1080}, Size{960, 720}, Size{1600, 1200}, Size{320, 240}}) {
      const double smooth = mean_light(scaled(picture.page, picture.argb, size, PictureFilter::kSmooth));
      const double crt = mean_light(scaled(picture.page, picture.argb, size, PictureFilter::kCrt));
      EXPECT_GT(smooth, 50) << picture.name << ": a picture with light in it";
      EXPECT_NEAR(crt / smooth, 1.0, 0.1) << picture.name << " at " << size.width << "x" << size.height;
    }
}

// At heights that are not whole multiples of 400 the lines fall unevenly on the rows; on a
// one-colour page the light of the rows, smoothed over about a page row's height (which
// takes out the lines themselves and leaves any slower beat), is even within a hundredth.
// (Rows that took the nearest line would beat by 3 to 6 hundredths at these heights.)
TEST(VgaScaler, CrtLinesMakeNoBeatAtOtherHeights) {
  const Bytes page(kScreenBytes, 100);
  const Greys greys;
  for (const Size size : {Size{1440, 1080}, Size{960, 720}, Size{1400, 1050}, Size{1001, 751}, Size{1280, 960}}) {
    const std::vector<uint32_t> out = scaled(page, greys.argb, size, PictureFilter::kCrt);
    std::vector<double> rows(size.height);
    for (int32_t y = 0; y < size.height; ++y) rows[y] = static_cast<double>(row_light(out, size.width, y));
    const double sigma = static_cast<double>(size.height) / kScreenHeight;
    const auto reach = static_cast<int32_t>(std::ceil(3 * sigma));
    double least = INFINITY, most = 0;
    for (int32_t y = reach; y < size.height - reach; ++y) {
      double sum = 0, weights = 0;
      for (int32_t j = y - reach; j <= y + reach; ++j) {
        const double weight = std::exp(-(j - y) * (j - y) / (2 * sigma * sigma));
        sum += weight * rows[j];
        weights += weight;
      }
      least = std::min(least, sum / weights);
      most = std::max(most, sum / weights);
    }
    EXPECT_LT((most - least) / most, 0.01) << size.width << "x" << size.height;
  }
}

// One white page column on black: along the line its light spreads one output column to
// either side of its block and no further, and is strongest in the block's middle.
TEST(VgaScaler, CrtSpreadsEachPixelSlightlyAlongTheLine) {
  Bytes page(kScreenBytes, 0);
  for (int32_t y = 0; y < kScreenHeight; ++y) at(page, 100, y) = 255;
  const Greys greys;
  const std::vector<uint32_t> out = scaled(page, greys.argb, {1600, 1200}, PictureFilter::kCrt);
  for (const int32_t y : {0, 3, 600, 1199}) {
    auto column = [&](int32_t x) { return light(out[static_cast<size_t>(y) * 1600 + x]); };
    // The block is columns 500 to 504.
    EXPECT_EQ(column(498), 0) << "row " << y;
    EXPECT_EQ(column(506), 0) << "row " << y;
    EXPECT_GT(column(499), 0) << "row " << y;
    EXPECT_GT(column(505), 0) << "row " << y;
    EXPECT_LT(column(499), column(500)) << "row " << y;
    EXPECT_LT(column(500), column(502)) << "row " << y;
    EXPECT_GT(column(504), column(505)) << "row " << y;
  }
}

// The shadow mask on a grey page: at three or more output columns a page pixel, each
// column of three lifts one colour (red, green, blue in turn) by a little, and the column's
// light stays that of its neighbours; at the page's own width there is none.
TEST(VgaScaler, CrtMaskIsAFaintTriadOfColumnsWhereThereIsRoomForIt) {
  const Bytes page(kScreenBytes, 100);
  const Greys greys;
  struct Case {
    Size size;
    bool mask;
  };
  for (const Case& c : {Case{{1440, 1080}, true}, Case{{960, 720}, true}, Case{{320, 240}, false}}) {
    const std::vector<uint32_t> out = scaled(page, greys.argb, c.size, PictureFilter::kCrt);
    // The middle row, the first of page row 100's bright line.
    const uint32_t* row = &out[static_cast<size_t>(c.size.height / 2) * c.size.width];
    for (int32_t x = 3; x < c.size.width - 3; ++x) {
      const int32_t lifted = 16 - 8 * (x % 3);  // where the column's own colour is in the pixel
      const auto own = static_cast<int32_t>(row[x] >> lifted & 0xFF);
      for (const int32_t other : {16, 8, 0}) {
        if (other == lifted) continue;
        const auto level = static_cast<int32_t>(row[x] >> other & 0xFF);
        if (c.mask) {
          ASSERT_GT(own, level) << c.size.width << " column " << x;
          ASSERT_LT(own, level * 1.3) << c.size.width << " column " << x;
        } else {
          ASSERT_EQ(own, level) << c.size.width << " column " << x;
        }
      }
      ASSERT_NEAR(light(row[x]), light(row[x + 1]), light(row[x]) * 0.03) << c.size.width << " column " << x;
    }
  }
}

}  // namespace
