// The palette engine: one unit per step toward the target, flashes, and what reaches
// the display's colour table.
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/palette.h"
#include "machine/display.h"

namespace {

void fill_target(int32_t value) {
  for (int i = 0; i < 256; ++i) target_palette.red[i] = target_palette.green[i] = target_palette.blue[i] = value;
}

void fill_shown(int32_t value) {
  for (int i = 0; i < 256; ++i) shown_palette.red[i] = shown_palette.green[i] = shown_palette.blue[i] = value;
}

// The colour table holds one red, green, blue triple per entry, so entry i sits at bytes 3i to
// 3i+2; the check passes only if all 256 entries match the three arrays.
bool dac_holds(const PaletteArrays& p) {
  for (int i = 0; i < 256; ++i)
    if (dac_table[3 * i] != p.red[i] || dac_table[3 * i + 1] != p.green[i] || dac_table[3 * i + 2] != p.blue[i])
      return false;
  return true;
}

TEST(Palette, StepTowardTargetMovesOneUnitAndSendsEverything) {
  fill_target(10);
  fill_shown(40);
  target_palette.green[7] = 50;
  int calls = 0;
  // Red falls from 40 to 10 one unit per call, so the loop stops after 30 steps; each step must
  // also leave the colour table equal to the shown palette.
  while (shown_palette.red[0] != 10) {
    step_shown_toward_target();
    ++calls;
    ASSERT_TRUE(dac_holds(shown_palette));
  }
  EXPECT_EQ(calls, 30);
  EXPECT_EQ(shown_palette.green[7], 50);  // rose from 40 in its first 10 steps, then held
  // Filling the table with 0x2A first shows that later steps rewrite it even once shown and target
  // agree.
  std::memset(dac_table, 0x2A, sizeof dac_table);
  for (int i = 0; i < 20; ++i) step_shown_toward_target();
  EXPECT_EQ(shown_palette.red[100], 10);
  EXPECT_TRUE(dac_holds(shown_palette));  // equal colours are resent all the same
}

TEST(Palette, StepInRisesToTheTargetFromBlack) {
  fill_target(0);
  target_palette.red[3] = 63;
  target_palette.blue[200] = 20;
  clear_shown_palette();
  for (int i = 0; i < 62; ++i) step_shown_in();
  EXPECT_EQ(shown_palette.red[3], 62);
  step_shown_in();
  EXPECT_EQ(shown_palette.red[3], 63);
  EXPECT_EQ(shown_palette.blue[200], 20);
  EXPECT_EQ(shown_palette.green[3], 0);
  step_shown_in();
  EXPECT_EQ(shown_palette.red[3], 63);
  EXPECT_TRUE(dac_holds(shown_palette));
}

TEST(Palette, FlashAndDarken) {
  struct Case {
    int32_t shown, amount, brightened;
  };
  // 50 plus 10 gives 60, 60 plus 10 stops at 63, 0 plus 30 gives 30.
  for (Case c : {Case{50, 10, 60}, Case{60, 10, 63}, Case{63, 10, 63}, Case{0, 30, 30}}) {
    fill_shown(c.shown);
    brighten_shown(c.amount);
    EXPECT_EQ(shown_palette.blue[255], c.brightened) << c.shown << "+" << c.amount;
  }
  std::memset(dac_table, 0, sizeof dac_table);
  fill_target(30);
  target_palette.red[1] = 63;
  // The shown colour becomes the target less 40, stopping at 0: 30 gives 0 and 63 gives 23.
  set_shown_darker(40);
  EXPECT_EQ(shown_palette.red[0], 0);
  EXPECT_EQ(shown_palette.red[1], 23);
  EXPECT_EQ(dac_table[3], 0);  // nothing sent
}

TEST(Palette, FadeTargetDownStopsAtBlackAndSendsTheTarget) {
  fill_target(2);
  target_palette.red[9] = 0;
  // One step takes 2 to 1 while an entry already at 0 stays there; three steps leave every entry
  // at 0.
  fade_target_down_step();
  EXPECT_EQ(target_palette.red[0], 1);
  EXPECT_EQ(target_palette.red[9], 0);
  fade_target_down_step();
  fade_target_down_step();
  EXPECT_EQ(target_palette.green[5], 0);
  EXPECT_TRUE(dac_holds(target_palette));
}

TEST(Palette, ColourTableKeepsTheLowSixBits) {
  // Entry 5 lands at bytes 15 to 17; 67 keeps its low six bits as 3, while 255 and -1 both give
  // 63.
  set_dac_entry(5, 64 + 3, 255, -1);
  EXPECT_EQ(dac_table[15], 3);
  EXPECT_EQ(dac_table[16], 63);
  EXPECT_EQ(dac_table[17], 63);
  uint8_t bytes[768];
  for (int i = 0; i < 768; ++i) bytes[i] = static_cast<uint8_t>(i);
  upload_palette_bytes(bytes);
  EXPECT_EQ(dac_table[0], 0);
  EXPECT_EQ(dac_table[767], 767 % 256 % 64);
  // The target keeps whole bytes: red[1] is byte 3, and blue[255] is byte 767, which holds 255.
  set_target_palette(bytes);
  EXPECT_EQ(target_palette.red[1], 3);
  EXPECT_EQ(target_palette.blue[255], 255);
  copy_target_to_shown();
  EXPECT_EQ(shown_palette.green[100], 301 % 256);
  clear_target_palette();
  EXPECT_EQ(target_palette.blue[255], 0);
}

}  // namespace
