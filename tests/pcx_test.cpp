// PCX loading: the run-length code, palette scaling, short and missing files, the
// row-by-row loader, and round trips through Debian's converters.
#include "gfx/pcx.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "machine/display.h"
#include "tests/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file of a zero header, the given pixel data and, when given, marker 12 and a palette.
std::string write_pcx(const std::string& dir, const Bytes& data, const Bytes& palette = {}) {
  Bytes file(kPcxHeaderBytes, 0);
  file.insert(file.end(), data.begin(), data.end());
  if (!palette.empty()) {
    file.push_back(12);
    file.insert(file.end(), palette.begin(), palette.end());
  }
  const std::string path = dir + "/picture.pcx";
  write_bytes(path, file);
  return path;
}

Bytes test_palette() {
  Bytes palette(kPaletteBytes);
  for (int32_t k = 0; k < kPaletteBytes; ++k) palette[k] = static_cast<uint8_t>(k * 7 + 1);
  palette[0] = 255;
  palette[1] = 3;
  palette[2] = 4;
  return palette;
}

TEST(PcxDecode, RunsLiteralsAndTheEndOfTheFile) {
  struct Case {
    const char* what;
    Bytes data;
    int32_t count;
    Bytes expected;
    int next_byte;  // what the file gives after decoding: nothing needless is read
  };
  const Case cases[] = {
      {"run of one 0", {0xC1, 0x00, 0x09}, 1, {0}, 0x09},
      {"run of 0 writes nothing", {0xC0, 0x55, 0x07}, 1, {7}, EOF},
      {"0xBF is a literal", {0xBF}, 1, {191}, EOF},
      {"run then literal", {0xC3, 0xFE, 0x01}, 4, {254, 254, 254, 1}, EOF},
      {"longest run", {0xFF, 9, 0x0A}, 63, Bytes(63, 9), 0x0A},
      {"run cut at the count", {0xC5, 3, 0x44}, 3, {3, 3, 3}, 0x44},
      {"file ends in a run", {0x05, 0xC4}, 6, {5, 0, 0, 0, 0, 0}, EOF},
      {"file ends early", {0x02, 0xC2, 0xC0}, 5, {2, 0xC0, 0xC0, 0, 0}, EOF},
  };
  for (const Case& c : cases) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(c.data.data(), 1, c.data.size(), file);
    std::rewind(file);
    Bytes out(c.count + 4, 0xEE);
    decode_pcx_rle(file, c.count, out.data());
    Bytes expected = c.expected;
    expected.resize(c.count + 4, 0xEE);
    EXPECT_EQ(out, expected) << c.what;
    EXPECT_EQ(std::getc(file), c.next_byte) << c.what;
    std::fclose(file);
  }
}

TEST(PcxLoaders, PixelsFromByte128AndThePaletteFromTheEnd) {
  const std::string dir = fresh_test_dir("pcx_loaders");
  // 64000 pixels: 1000 runs of 63 and 1000 literals, then garbage that must not be read.
  Bytes data;
  Bytes expected;
  for (int32_t i = 0; i < 1000; ++i) {
    const uint8_t value = static_cast<uint8_t>(i * 13);
    data.insert(data.end(), {0xFF, value, static_cast<uint8_t>(i % 0xC0)});
    expected.insert(expected.end(), 63, value);
    expected.push_back(static_cast<uint8_t>(i % 0xC0));
  }
  data.insert(data.end(), {0xC7, 0x99, 0x98});
  const std::string path = write_pcx(dir, data, test_palette());

  Bytes screen(kScreenBytes), palette(kPaletteBytes);
  load_pcx_screen_with_palette(path.c_str(), screen.data(), palette.data());
  EXPECT_EQ(screen, expected);
  EXPECT_EQ(palette[0], 63);
  EXPECT_EQ(palette[1], 0);
  EXPECT_EQ(palette[2], 1);
  for (int32_t k = 3; k < kPaletteBytes; ++k) ASSERT_EQ(palette[k], ((k * 7 + 1) & 255) / 4) << k;

  Bytes at_zero(kScreenBytes);
  load_pcx_screen_at(path.c_str(), at_zero.data(), 0);
  EXPECT_EQ(at_zero, expected);

  // Starting 3 bytes later skips the first run and literal, so the decode reaches the
  // bytes after the pixel data: the stray run and literal, the marker, the palette.
  Bytes at_three(kScreenBytes);
  load_pcx_screen_at(path.c_str(), at_three.data(), 3);
  EXPECT_TRUE(std::equal(expected.begin() + 64, expected.end(), at_three.begin()));
  EXPECT_EQ(Bytes(at_three.end() - 64, at_three.end() - 57), Bytes(7, 0x99));
  EXPECT_EQ(at_three[kScreenBytes - 57], 0x98);
  EXPECT_EQ(at_three[kScreenBytes - 56], 12);  // the palette marker, then the palette

  Bytes picture(7 * 10, 0xEE);
  load_pcx_picture(path.c_str(), picture.data(), 7, 10);
  EXPECT_EQ(picture, Bytes(expected.begin(), expected.begin() + 70));
}

TEST(PcxLoaders, ShortFilesGiveZerosNotStrayBytes) {
  const std::string dir = fresh_test_dir("pcx_short");
  const std::string path = write_pcx(dir, {0xC3, 0x20, 0x41});
  Bytes texture(65536, 0xEE);
  load_pcx_texture(path.c_str(), texture.data());
  Bytes expected(65536, 0);
  expected[0] = expected[1] = expected[2] = 0x20;
  expected[3] = 0x41;
  EXPECT_EQ(texture, expected);

  Bytes screen(kScreenBytes, 0xEE);
  load_pcx_screen_at(path.c_str(), screen.data(), 1000);  // past the end of the file
  EXPECT_EQ(screen, Bytes(kScreenBytes, 0));
  screen.assign(kScreenBytes, 0xEE);
  load_pcx_screen_at(path.c_str(), screen.data(), -129);  // before its start
  EXPECT_EQ(screen, Bytes(kScreenBytes, 0));

  // 131 bytes in all: they become the last 131 palette bytes; the 637 before are 0.
  Bytes palette(kPaletteBytes, 0xEE);
  load_pcx_palette(path.c_str(), palette.data());
  Bytes expected_palette(kPaletteBytes, 0);
  expected_palette[kPaletteBytes - 3] = 0xC3 / 4;
  expected_palette[kPaletteBytes - 2] = 0x20 / 4;
  expected_palette[kPaletteBytes - 1] = 0x41 / 4;
  EXPECT_EQ(palette, expected_palette);
}

TEST(PcxLoaders, PaletteNeedsOnlyTheLast768Bytes) {
  const std::string dir = fresh_test_dir("pcx_damaged");
  const std::string path = write_pcx(dir, Bytes(5000, 0xC0), test_palette());
  Bytes palette(kPaletteBytes);
  load_pcx_palette(path.c_str(), palette.data());
  Bytes expected = test_palette();
  for (uint8_t& b : expected) b = static_cast<uint8_t>(b / 4);
  EXPECT_EQ(palette, expected);
}

// A named pipe tells no size: the loader reads it in growing blocks to its end.
TEST(PcxLoaders, PipeLoadsAsThePlainFile) {
  const std::string dir = fresh_test_dir("pcx_pipe");
  Bytes data;
  for (int32_t i = 0; i < 30000; ++i) data.insert(data.end(), {0xC2, static_cast<uint8_t>(i), 0x11});
  const std::string path = write_pcx(dir, data, test_palette());
  const std::string pipe = dir + "/pipe.pcx";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::thread writer([&] {
    std::ifstream in(path, std::ios::binary);
    std::ofstream(pipe, std::ios::binary) << in.rdbuf();
  });
  Bytes from_pipe(kScreenBytes), palette_from_pipe(kPaletteBytes);
  load_pcx_screen_with_palette(pipe.c_str(), from_pipe.data(), palette_from_pipe.data());
  writer.join();
  Bytes from_file(kScreenBytes), palette_from_file(kPaletteBytes);
  load_pcx_screen_with_palette(path.c_str(), from_file.data(), palette_from_file.data());
  EXPECT_EQ(from_pipe, from_file);
  EXPECT_EQ(palette_from_pipe, palette_from_file);
  EXPECT_EQ(from_file[kScreenBytes - 1], 21333 & 255);  // the last pixel: run 21333's first
  EXPECT_EQ(palette_from_file[3], (3 * 7 + 1) / 4);
}

TEST(PcxLoadersDeathTest, MissingFileEndsTheProgram) {
  uint8_t buffer[65536];
  const std::function<void()> loaders[] = {
      [&] { load_pcx_screen_at("nothere.pcx", buffer, 0); },
      [&] { load_pcx_texture("nothere.pcx", buffer); },
      [&] { load_pcx_screen_with_palette("nothere.pcx", buffer, buffer); },
      [&] { load_pcx_palette("nothere.pcx", buffer); },
      [&] { load_pcx_picture("nothere.pcx", buffer, 4, 4); },
      [&] { load_pcx_rows_to_dac("nothere.pcx", 4, 4, buffer); },
  };
  for (const auto& load : loaders) {
    EXPECT_EXIT(
        {
          dup2(STDERR_FILENO, STDOUT_FILENO);
          load();
        },
        testing::ExitedWithCode(255), "^nothere\\.pcx not found\nmode13: no nothere\\.pcx in ");
  }
}

TEST(PcxRowsToDac, RowsRunOnAndThePaletteGoesToTheDisplay) {
  const std::string dir = fresh_test_dir("pcx_rows");
  // Width 3: the first row's run of 4 spills one pixel into the second row, whose
  // three literals then end one pixel past the buffer (dropped). Two stray bytes come
  // before the marker.
  Bytes file(kPcxHeaderBytes, 0);
  file.insert(file.end(), {0xC4, 7, 2, 3, 4, 0x55, 0x66, 12});
  const Bytes palette = test_palette();
  file.insert(file.end(), palette.begin(), palette.end());
  write_bytes(dir + "/rows.pcx", file);

  Bytes pixels(6 + 2, 0xEE);
  load_pcx_rows_to_dac((dir + "/rows.pcx").c_str(), 3, 2, pixels.data());
  EXPECT_EQ(pixels, (Bytes{7, 7, 7, 7, 2, 3, 0xEE, 0xEE}));
  for (int32_t k = 0; k < kPaletteBytes; ++k) ASSERT_EQ(dac_table[k], palette[k] / 4) << k;

  // Cut inside the palette: the entries it lacks go to the display as 0; the rows it
  // lacks stay 0.
  file.resize(kPcxHeaderBytes + 8 + 10);
  write_bytes(dir + "/rows.pcx", file);
  load_pcx_rows_to_dac((dir + "/rows.pcx").c_str(), 3, 2, pixels.data());
  for (int32_t k = 0; k < kPaletteBytes; ++k) ASSERT_EQ(dac_table[k], k < 10 ? palette[k] / 4 : 0) << k;

  file.resize(kPcxHeaderBytes + 2);
  write_bytes(dir + "/rows.pcx", file);
  load_pcx_rows_to_dac((dir + "/rows.pcx").c_str(), 3, 2, pixels.data());
  EXPECT_EQ(pixels, (Bytes{7, 7, 7, 7, 0, 0, 0xEE, 0xEE}));
}

// A picture of 256 distinct colours whose components are multiples of 4, in long
// runs (past 63 pixels) and single pixels, written as PPM.
struct TestPicture {
  int32_t width, height;
  Bytes rgb;
};

TestPicture make_picture(int32_t width, int32_t height) {
  TestPicture p{width, height, {}};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int32_t colour = y * 2 >= height ? (x * 5 + y) & 255 : ((x / 70) * 53 + y) & 255;
      p.rgb.insert(p.rgb.end(), {static_cast<uint8_t>((colour & 63) * 4),
                                 static_cast<uint8_t>((colour >> 6) * 64 + 4),
                                 static_cast<uint8_t>(((colour * 37) & 63) * 4)});
    }
  }
  return p;
}

void write_ppm(const std::string& path, const TestPicture& p) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << p.width << " " << p.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
}

// Every pixel's colour through the loaded palette, in 6 bits, against the picture's.
void expect_same_picture(const TestPicture& p, const Bytes& pixels, const Bytes& palette,
                         const std::string& what) {
  for (int32_t i = 0; i < p.width * p.height; ++i) {
    for (int32_t c = 0; c < 3; ++c) {
      ASSERT_EQ(palette[pixels[i] * 3 + c], p.rgb[i * 3 + c] / 4)
          << what << " pixel " << i % p.width << "," << i / p.width;
    }
  }
}

TEST(PcxRoundTrip, ImageMagickAndNetpbmFilesLoadPixelForPixel) {
  const std::string dir = fresh_test_dir("pcx_round_trip");
  const char* converters[] = {"convert in.ppm -type Palette out.pcx", "ppmtopcx -8bit in.ppm > out.pcx 2>/dev/null"};
  for (const auto& [width, height] : {std::pair{320, 200}, std::pair{37, 11}, std::pair{256, 256}}) {
    const TestPicture picture = make_picture(width, height);
    write_ppm(dir + "/in.ppm", picture);
    for (const char* converter : converters) {
      const std::string what = std::string(converter) + " " + std::to_string(width) + "x" + std::to_string(height);
      std::remove((dir + "/out.pcx").c_str());
      ASSERT_EQ(std::system(("cd '" + dir + "' && " + converter).c_str()), 0) << what;
      const std::string path = dir + "/out.pcx";
      Bytes pixels(width * height), palette(kPaletteBytes);
      if (width == 320 && height == 200) {
        load_pcx_screen_with_palette(path.c_str(), pixels.data(), palette.data());
      } else if (width == 256 && height == 256) {
        load_pcx_texture(path.c_str(), pixels.data());
        load_pcx_palette(path.c_str(), palette.data());
      } else {
        load_pcx_picture(path.c_str(), pixels.data(), width, height);
        load_pcx_palette(path.c_str(), palette.data());
      }
      expect_same_picture(picture, pixels, palette, what);
      Bytes rows(width * height, 0xEE);
      load_pcx_rows_to_dac(path.c_str(), width, height, rows.data());
      EXPECT_EQ(rows, pixels) << what;
      EXPECT_EQ(Bytes(dac_table, dac_table + kPaletteBytes), palette) << what;
    }
  }
}

}  // namespace
