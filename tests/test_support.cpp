/*
 * Support code for the tests: it makes a fresh folder per test under the test temp root,
 * optionally with the data set linked in. It runs a program there through the shell with its
 * streams redirected to files and gathers the exit status and output. It also builds a small
 * looped-tone module, matches a lit text cell against the console font, and finds where a flash
 * starts in a brightness series. run_show_binary only forwards to run_program, and fresh_show_dir
 * builds on fresh_data_dir, which builds on fresh_test_dir.
 */
#include "tests/test_support.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "machine/console_font.h"

namespace fs = std::filesystem;

// Everything a test process runs in-process is deterministic; tests that want the live
// backend run the program with MODE13_BACKEND=live.
static const bool offline_in_tests = ::setenv("MODE13_BACKEND", "offline", 0) == 0;

std::string fresh_test_dir(const std::string& name) {
  const fs::path dir = fs::path(MODE13_TEST_TMP) / name;
  // Removing first clears whatever an earlier run left behind, so the folder always starts empty.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::string fresh_data_dir(const std::string& name) {
  const std::string dir = fresh_test_dir(name);
  // Every other data file is linked rather than copied; fresh_show_dir later adds raw5.xm as a
  // real copy.
  for (const auto& entry : fs::directory_iterator(MODE13_DATA_DIR))
    if (entry.path().filename() != "raw5.xm") fs::create_symlink(entry.path(), fs::path(dir) / entry.path().filename());
  return dir;
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

static std::string quote(const std::string& s) {
  std::string q = "'";
  // Each embedded single quote becomes '\'' (close, escaped quote, reopen), so it's turns into
  // 'it'\''s' and the shell sees one word.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

RunResult run_show_binary(const std::string& dir, const std::vector<std::string>& args,
                          const std::vector<std::string>& env, const std::string& input,
                          const std::string& launcher) {
  return run_program(dir, MODE13_BINARY, args, env, input, launcher);
}

RunResult run_program(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, const std::string& input, const std::string& launcher) {
  // std::system offers no pipe, so the input goes through a file in the folder that the command
  // redirects to standard input.
  write_bytes(dir + "/stdin.txt", std::vector<uint8_t>(input.begin(), input.end()));
  std::string command = "cd " + quote(dir) + " && env";
  for (const std::string& e : env) command += " " + quote(e);
  // The launcher is added unquoted so that it can carry several words with their own options.
  if (!launcher.empty()) command += " " + launcher;
  command += " " + quote(program);
  for (const std::string& a : args) command += " " + quote(a);
  command += " <stdin.txt >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  RunResult r;
  // A run ended by a signal, or one the shell could not report as an exit, gives -1 instead of an
  // exit code.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = read_text(dir + "/stdout.txt");
  r.err = read_text(dir + "/stderr.txt");
  return r;
}

XmModule tone_module(int32_t positions, int32_t rows, int32_t channels, int32_t speed, int32_t bpm) {
  XmModule m;
  m.name = "test tone";
  m.channels = channels;
  m.speed = speed;
  m.bpm = bpm;
  XmInstrument tone;
  tone.name = "tone";
  XmSample s;
  for (int i = 0; i < 256; ++i)
    s.data.push_back(static_cast<int16_t>(12000 * std::sin(i * 2 * M_PI / 64) + 4000 * std::sin(i * 2 * M_PI / 32)));
  s.loop_start = 0;
  s.loop_length = 256;
  tone.samples.push_back(s);
  m.instruments.push_back(tone);
  for (int32_t p = 0; p < positions; ++p) {
    XmPattern pattern(rows, channels);
    // Successive positions step up a semitone from note 49 and wrap every twelve; instrument 1 is
    // the single tone.
    pattern.at(0, 0).note = static_cast<uint8_t>(49 + p % 12);
    pattern.at(0, 0).instrument = 1;
    m.patterns.push_back(pattern);
    m.orders.push_back(static_cast<uint8_t>(p));
  }
  return m;
}

char closest_character(const std::function<bool(int32_t row, int32_t column)>& lit) {
  if (!console_font_loaded()) load_default_console_font();
  bool cell[16][8];
  for (int32_t row = 0; row < 16; ++row)
    for (int32_t column = 0; column < 8; ++column) cell[row][column] = lit(row, column);
  char best = '?';
  int32_t best_score = -1;
  // Each printable glyph scores one point per agreeing pixel out of 128; column 0 is a row byte's
  // top bit, and a tie keeps the earlier character.
  for (int c = 0x20; c < 0x7F; ++c) {
    const uint8_t* glyph = console_glyph(static_cast<uint8_t>(c));
    int32_t score = 0;
    for (int32_t row = 0; row < 16; ++row)
      for (int32_t column = 0; column < 8; ++column) score += cell[row][column] == (((glyph[row] >> (7 - column)) & 1) != 0);
    if (score > best_score) {
      best_score = score;
      best = static_cast<char>(c);
    }
  }
  return best;
}

std::string fresh_show_dir(const std::string& name) {
  const std::string dir = fresh_data_dir(name);
  std::filesystem::copy_file(std::string(MODE13_DATA_DIR) + "/raw5.xm", dir + "/raw5.xm");
  return dir;
}

int64_t flash_picture(const std::vector<double>& brightness, size_t first, size_t end, double least) {
  end = std::min(end, brightness.size());
  if (first >= end) return -1;
  size_t brightest = first;
  for (size_t i = first; i < end; ++i)
    if (brightness[i] > brightness[brightest]) brightest = i;
  size_t darkest = brightest;
  // The darkest is sought only before the brightest; a brightest at `first` leaves a difference of
  // 0, so -1 unless `least` is 0 or less.
  for (size_t i = first; i < brightest; ++i)
    if (brightness[i] < brightness[darkest]) darkest = i;
  const double halfway = (brightness[darkest] + brightness[brightest]) / 2;
  if (brightness[brightest] - brightness[darkest] < least) return -1;
  // The scan stops at the brightest at the latest, since it is at or above halfway; for 10, 12, 40
  // halfway is 25 and index 2 is returned.
  size_t i = darkest;
  while (brightness[i] < halfway) ++i;
  return static_cast<int64_t>(i);
}
