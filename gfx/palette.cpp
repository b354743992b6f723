/*
 * Keeps two palettes as separate red, green and blue arrays of 256 entries: the target an effect
 * wants and the shown one. The step functions move shown toward target and write every entry to
 * the display, and fade_target_down_step lowers the target itself and writes that.
 * set_shown_darker and brighten_shown change only the shown arrays, so what they compute reaches
 * the display at the next write of the shown palette.
 */
#include "gfx/palette.h"

#include <cstring>

#include "machine/display.h"

PaletteArrays target_palette;
PaletteArrays shown_palette;

void set_dac_entry(int32_t index, int32_t red, int32_t green, int32_t blue) {
  dac_write_index(index);
  // Only the low byte of each component is sent.
  dac_write_component(red & 0xFF);
  dac_write_component(green & 0xFF);
  dac_write_component(blue & 0xFF);
}

void upload_palette_bytes(const uint8_t* palette) {
  dac_write_index(0);
  // The index is set once, then the 768 bytes follow as red, green, blue of entry 0, then of entry
  // 1, and so on.
  for (int32_t i = 0; i < 768; ++i) dac_write_component(palette[i]);
}

void set_target_palette(const uint8_t* palette) {
  for (int32_t i = 0; i < 256; ++i) {
    target_palette.red[i] = palette[3 * i];
    target_palette.green[i] = palette[3 * i + 1];
    target_palette.blue[i] = palette[3 * i + 2];
  }
}

void clear_target_palette() { std::memset(&target_palette, 0, sizeof target_palette); }
void clear_shown_palette() { std::memset(&shown_palette, 0, sizeof shown_palette); }
void copy_target_to_shown() { shown_palette = target_palette; }

static void step_toward(int32_t& shown, int32_t target) {
  if (target > shown) ++shown;
  if (target < shown) --shown;
}

// Only ever raises. From a cleared shown value 0 and a target of 40, fade_in_from_black leaves 1,
// and 39 more calls of step_shown_in reach 40.
static void step_in(int32_t& shown, int32_t target) {
  if (shown != target) ++shown;
}

template <void (*Rule)(int32_t&, int32_t)>
static void step_shown() {
  for (int32_t i = 0; i < 256; ++i) {
    Rule(shown_palette.red[i], target_palette.red[i]);
    Rule(shown_palette.green[i], target_palette.green[i]);
    Rule(shown_palette.blue[i], target_palette.blue[i]);
    set_dac_entry(i, shown_palette.red[i], shown_palette.green[i], shown_palette.blue[i]);
  }
}

void step_shown_toward_target() { step_shown<step_toward>(); }
void step_shown_in() { step_shown<step_in>(); }

void fade_in_from_black(const uint8_t* palette) {
  set_target_palette(palette);
  clear_shown_palette();
  step_shown_in();
}

void fade_target_down_step() {
  for (int32_t i = 0; i < 256; ++i) {
    if (target_palette.red[i] > 0) --target_palette.red[i];
    if (target_palette.green[i] > 0) --target_palette.green[i];
    if (target_palette.blue[i] > 0) --target_palette.blue[i];
    set_dac_entry(i, target_palette.red[i], target_palette.green[i], target_palette.blue[i]);
  }
}

// Recomputed from the target each call, so amounts do not pile up: amount 5 on a target of 3 gives
// 0.
void set_shown_darker(int32_t amount) {
  for (int32_t i = 0; i < 256; ++i) {
    const int32_t r = target_palette.red[i] - amount;
    const int32_t g = target_palette.green[i] - amount;
    const int32_t b = target_palette.blue[i] - amount;
    shown_palette.red[i] = r > 0 ? r : 0;
    shown_palette.green[i] = g > 0 ? g : 0;
    shown_palette.blue[i] = b > 0 ? b : 0;
  }
}

void brighten_shown(int32_t amount) {
  for (int32_t i = 0; i < 256; ++i) {
    const int32_t r = shown_palette.red[i] + amount;
    const int32_t g = shown_palette.green[i] + amount;
    const int32_t b = shown_palette.blue[i] + amount;
    // Held at 63, the top of the 6-bit range the palette bytes are scaled to elsewhere.
    shown_palette.red[i] = r <= 63 ? r : 63;
    shown_palette.green[i] = g <= 63 ? g : 63;
    shown_palette.blue[i] = b <= 63 ? b : 63;
  }
}
