/*
 * Ends the program on every path: a hook set with set_exit_hook runs once, then the keyboard
 * handler, the music and the backend are shut in that order and the streams are flushed. A second
 * call, such as one from a fault during this, ends at once.
 */
#include "platform/program_exit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/music_kit.h"

static ExitHook exit_hook = nullptr;

void set_exit_hook(ExitHook hook) { exit_hook = hook; }

void exit_program(int32_t status) {
  static bool exiting = false;
  if (exiting) std::_Exit(status);  // a fault while shutting down ends at once
  exiting = true;
  if (ExitHook hook = exit_hook) {
    exit_hook = nullptr;
    hook(status);
  }
  restore_keyboard_handler(nullptr);
  music_close();
  backend().shutdown();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(status);
}
