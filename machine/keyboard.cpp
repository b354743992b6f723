/*
 * One file-level handler pointer: install swaps it and hands back the old one for restore, and
 * delivery drops scan codes while none is set.
 */
#include "machine/keyboard.h"


static KeyboardHandler keyboard_handler = nullptr;

KeyboardHandler install_keyboard_handler(KeyboardHandler handler) {
  KeyboardHandler previous = keyboard_handler;
  keyboard_handler = handler;
  return previous;
}

void restore_keyboard_handler(KeyboardHandler saved) { keyboard_handler = saved; }

bool deliver_scancode(uint8_t scancode) {
  if (!keyboard_handler) return false;
  keyboard_handler(scancode);
  return true;
}
