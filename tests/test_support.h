#pragma once
// Shared by the tests: a fresh folder per test, running the built program in it, and
// small modules written on the spot.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/song/xm_writer.h"

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// An empty folder of its own for the named test.
std::string fresh_test_dir(const std::string& name);
// A folder of its own holding the default data set (linked), but for raw5.xm.
std::string fresh_data_dir(const std::string& name);
// The same with the default song copied in: the whole default show.
std::string fresh_show_dir(const std::string& name);
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::string read_text(const std::string& path);

// Runs the show in `dir` with the given arguments and environment lines
// ("NAME=value"), feeding `input` to its standard input; `launcher` (a command line
// such as "xvfb-run -a") runs it when given.
RunResult run_show_binary(const std::string& dir, const std::vector<std::string>& args,
                          const std::vector<std::string>& env, const std::string& input = "",
                          const std::string& launcher = "");

// The same with another program than the show's build.
RunResult run_program(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, const std::string& input = "",
                      const std::string& launcher = "");

// One instrument with a looped tone, `channels` channels, every order position playing
// its own pattern of `rows` rows with a note on channel 0 at row 0.
XmModule tone_module(int32_t positions, int32_t rows, int32_t channels, int32_t speed, int32_t bpm);

// Where a flash is seen in pictures' mean brightness[first, end): the first picture at least
// halfway from the darkest before the brightest to the brightest, when the brightest is
// `least` or more above that darkest; else -1. Halfway, as a transition's time is told:
// a flash that builds over two pictures (a small step, then the full one) counts at the
// full one, whether or not the small step is big enough to be seen alone.
int64_t flash_picture(const std::vector<double>& brightness, size_t first, size_t end, double least);

// The printable character whose console-font glyph best matches a cell of text, given
// whether the glyph pixel at (row 0..15, column 0..7) is lit (the font is loaded if it
// was not).
char closest_character(const std::function<bool(int32_t row, int32_t column)>& lit);
