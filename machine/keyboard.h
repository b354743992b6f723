#pragma once
// The keyboard as an interrupt: an installed handler gets every scan code (1 is Esc
// pressed; a release has bit 7 set) from inside the platform's calls, and no key
// goes anywhere else while it is installed.
#include <cstdint>

using KeyboardHandler = void (*)(uint8_t scancode);

// Installs a handler and returns the one it replaces (nullptr when none was).
KeyboardHandler install_keyboard_handler(KeyboardHandler handler);
void restore_keyboard_handler(KeyboardHandler saved);

// For the backends: hands a scan code to the installed handler; false when none is installed.
bool deliver_scancode(uint8_t scancode);
