// The player fills exactly the buffer it is given, in the layout the device asked for,
// before, during and after play (run under AddressSanitizer, a write past it fails).
#include <gtest/gtest.h>

#include <vector>

#include "music/module_player.h"
#include "tests/test_support.h"

namespace {

// Renders `frames` frames into a buffer of exactly that size.
std::vector<int16_t> render_exactly(ModulePlayer& player, int32_t frames, int32_t channels) {
  std::vector<int16_t> buffer(static_cast<size_t>(frames) * channels, 0x5555);
  player.render(buffer.data(), frames, channels);
  return buffer;
}

bool all_zero(const std::vector<int16_t>& samples) {
  for (int16_t s : samples)
    if (s != 0) return false;
  return true;
}

TEST(ModulePlayer, FillsOneAndTwoChannelBuffersExactly) {
  for (const bool stereo : {false, true}) {
    const int32_t channels = stereo ? 2 : 1;
    for (const int32_t rate : {11025, 22050, 32000, 44100, 48000}) {
      ModulePlayer player;
      ASSERT_EQ(player.load(write_xm(tone_module(2, 8, 2, 2, 125))), 0);
      // A device starts asking before the music starts, and in its own layout.
      EXPECT_TRUE(all_zero(render_exactly(player, 1024, channels)));
      ASSERT_EQ(player.start(rate, stereo, 0), 0);
      EXPECT_TRUE(all_zero(render_exactly(player, 333, 3 - channels))) << "the other layout is silent";
      bool sound = false;
      for (int block = 0; block < 20; ++block) sound |= !all_zero(render_exactly(player, 1021, channels));
      EXPECT_TRUE(sound) << rate << (stereo ? " stereo" : " mono");
      EXPECT_EQ(player.samples_rendered(), 333 + 20 * 1021) << "counted from the start";
    }
  }
}

}  // namespace
