#pragma once
// Running the show in a window on a virtual X display, with keys pressed through XTest,
// and reading what the window showed.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/test_support.h"

// What a windowed run needs beside its own settings: the live backend, SDL's dummy sound,
// the refresh measurement passed (a later MODE13_REFRESH_FAILS in `env` wins),
// and in the sanitizer build no leak check (the system's display and message-bus
// libraries keep blocks to the end of a process; the whole offline show is checked).
std::vector<std::string> live_env(std::vector<std::string> env);

// Runs the show in `dir` (live backend, SDL's dummy sound) while the window actions run
// (drive_window.sh: "sleep S", "key NAME", "await FILE TEXT", separated by ';').
RunResult run_in_window(const std::string& dir, const std::vector<std::string>& args,
                        std::vector<std::string> env, const std::string& actions, const std::string& input = "");

struct Picture {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
bool read_png(const std::string& path, Picture* picture);
// The screenshots F12 saved in `dir`, oldest name first.
std::vector<std::string> screenshots_in(const std::string& dir);

// The characters a picture of the text screen shows on `row`: each cell read back as the
// printable character whose glyph in the console font matches it best, trailing blanks cut.
std::string text_row(const Picture& screen, int32_t row);

struct RecordedFrame {
  int64_t tick;
};
// The frames a run's record shows from the start of effect `effect` on.
std::vector<RecordedFrame> frames_of_effect(const std::string& record, int32_t effect);

// The sync commands a record heard: the tick each was released at and its row's first
// sample in the music played.
struct LoggedSync {
  int64_t tick, sample;
};
std::vector<LoggedSync> logged_syncs(const std::string& record);
// How many ticks later than `offline` the W `first` to `last` (indices, `last` excluded)
// of `live` were released, each counted from both runs' first W: the median, so that a
// busy machine's late release now and then does not count.
int64_t median_ticks_late(const std::vector<LoggedSync>& live, const std::vector<LoggedSync>& offline, size_t first,
                          size_t last);

// For each W of a windowed run's record that is followed, within eight pictures, by a
// flash (flash_picture: at least 8 of 255 brighter, counted where it gets halfway): how
// many milliseconds after the W's row was heard that picture went to the display
// (negative: before), by the heard sample the run logged as it showed the picture.
struct LoggedFlash {
  int64_t row_sample;  // the W's row's first sample
  double ms;           // how late its flash went to the display, by the run's own log
  bool kept_pace;      // false: the run lost ticks between the W's release and its flash
};
std::vector<LoggedFlash> flash_lateness_ms(const std::string& record, int32_t rate);

// The `count` characters of a line of text drawn from (x, y) in cells `cell_width` wide,
// the console font's glyphs scaled by `scale`: each read back as the printable
// character whose glyph matches it best.
std::string text_at(const Picture& picture, int32_t x, int32_t y, int32_t scale, int32_t cell_width, int32_t count);
