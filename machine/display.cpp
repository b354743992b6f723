/*
 * Holds the emulated VGA's memory and colour table and passes mode changes, page presents and
 * retrace waits on to the backend.
 */
#include "machine/display.h"

#include <cstring>

#include "machine/backend.h"
#include "machine/text_screen.h"

uint8_t video_memory[kScreenBytes];
uint8_t dac_table[768];
int64_t pages_shown = 0;

static int32_t dac_position = 0;  // entry * 3 + component of the next data write

void set_mode(int32_t new_mode) {
  std::memset(video_memory, 0, sizeof video_memory);
  if (new_mode == kModeText) text_screen_clear();
  backend().set_mode(new_mode);
}

void copy_page_to_screen(const uint8_t* page) {
  std::memcpy(video_memory, page, sizeof video_memory);
  // The count rises before present, so the backend already sees the new total.
  ++pages_shown;
  backend().present();
}

void show_next_page_at_once() { backend().forget_last_copy(); }

// The index is masked to 8 bits, so 256 selects entry 0; times 3 for its three components.
void dac_write_index(int32_t index) { dac_position = (index & 0xFF) * 3; }

void dac_write_component(int32_t value) {
  dac_table[dac_position] = static_cast<uint8_t>(value & 0x3F);
  // After entry 255's blue the position wraps to entry 0's red.
  dac_position = (dac_position + 1) % 768;
}

void wait_vertical_retrace() { backend().wait_vertical_retrace(); }
