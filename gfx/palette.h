#pragma once
// The palette engine: the palette an effect wants (target) and the one on the display
// (shown), stepped one unit per tick for fades and raised at once for flashes.
#include <cstdint>

struct PaletteArrays {
  int32_t red[256];
  int32_t green[256];
  int32_t blue[256];
};

extern PaletteArrays target_palette;
extern PaletteArrays shown_palette;

void set_dac_entry(int32_t index, int32_t red, int32_t green, int32_t blue);
void upload_palette_bytes(const uint8_t* palette);
void set_target_palette(const uint8_t* palette);
void clear_target_palette();
void clear_shown_palette();
void copy_target_to_shown();
void step_shown_toward_target();
void step_shown_in();
// An effect's opening: the palette becomes the target, the shown one starts black and
// takes its first step in.
void fade_in_from_black(const uint8_t* palette);
void fade_target_down_step();
void set_shown_darker(int32_t amount);
void brighten_shown(int32_t amount);
