// The live backend under a virtual X display, with SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>

#include "tests/test_support.h"

namespace {

// Reads the 8-byte PNG signature and the IHDR chunk, whose big-endian width and height sit at
// bytes 16 to 23. Width and height are written even when the read or the signature check fails;
// the buffer is zeroed, so a short file gives zeros then.
bool png_size(const std::string& path, uint32_t* width, uint32_t* height) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t header[24] = {};
  const bool ok = std::fread(header, 1, 24, f) == 24 && png_sig_cmp(header, 0, 8) == 0;
  std::fclose(f);
  *width = header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
  *height = header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23];
  return ok;
}

TEST(LiveWindow, OpensShowsFramesAndEndsOnEsc) {
  const std::string dir = fresh_data_dir("live_window");
  write_bytes(dir + "/raw5.xm", write_xm(tone_module(40, 64, 2, 6, 125)));
  // xvfb-run gives a 1280x1024 24-bit virtual screen. The screenshot is due at tick 100, before
  // Esc at tick 140, so it is taken before the run ends.
  RunResult r = run_show_binary(
      dir, {"a", "b"},
      {"SDL_AUDIODRIVER=dummy", "MODE13_ESC_AT_TICK=140", "MODE13_SCREENSHOT_AT_TICK=100",
       "MODE13_SCREENSHOT=window.png"},
      "", "xvfb-run -a -s '-screen 0 1280x1024x24'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(r.out.size() - 22), "no harmittaa paljon...");
  EXPECT_EQ(r.out.rfind("loading da modulah...\ninitializing da demo\n", 0), 0u);
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(png_size(dir + "/window.png", &width, &height)) << "no screenshot of the window";
  EXPECT_EQ(width * 3, height * 4);  // the window opens at 4:3
}

}  // namespace
