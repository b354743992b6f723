/*
 * Holds the exit hook, an output-failed flag and a list of closing functions, which exit_program
 * works through in a fixed order before std::exit.
 */
#include "machine/program_exit.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "machine/backend.h"
#include "machine/keyboard.h"

static ExitHook exit_hook = nullptr;
static bool output_failed = false;

void note_output_failed() { output_failed = true; }

static std::vector<void (*)()>& closings() {
  static std::vector<void (*)()> registered;
  return registered;
}

void set_exit_hook(ExitHook hook) { exit_hook = hook; }

void close_on_exit(void (*close)()) {
  // Registering the same function twice keeps a single entry.
  for (auto c : closings())
    if (c == close) return;
  closings().push_back(close);
}

void exit_program(int32_t status) {
  static bool exiting = false;
  // A second call, whether from the hook, a closing or the backend's shutdown, skips all cleanup
  // and flushing.
  if (exiting) std::_Exit(status);  // a fault while shutting down ends at once
  exiting = true;
  if (ExitHook hook = exit_hook) {
    exit_hook = nullptr;
    hook(status);
  }
  restore_keyboard_handler(nullptr);
  for (auto c = closings().rbegin(); c != closings().rend(); ++c) (*c)();
  backend().shutdown();  // closes the record and the WAV, which may fail only then
  std::fflush(stdout);
  std::fflush(stderr);
  // A run that would end with 0 but failed to write an output ends with 1; any other status is
  // kept.
  std::exit(status == 0 && output_failed ? 1 : status);
}
