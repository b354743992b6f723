/*
 * Runs the show in a window and reads back what it showed and logged. Windowed runs go through
 * run_in_window, which adds live_env's settings and the drive-window launcher carrying the key and
 * wait actions. Screenshots come back through read_png and screenshots_in. text_row and text_at
 * turn screen pixels back into characters by the console font's closest glyph. frames_of_effect,
 * logged_syncs and flash_lateness_ms parse a run's text record line by line, and median_ticks_late
 * compares two runs' sync ticks.
 */
#include "tests/live/window_session.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "machine/console_font.h"
#include "machine/text_screen.h"

// The defaults go in front, so any entry the caller passes comes later and wins over them.
std::vector<std::string> live_env(std::vector<std::string> env) {
  // The refresh measured passes unless a test asks otherwise: on a busy machine a real
  // measurement may fail and show the warning, which waits for a key.
  env.insert(env.begin(), {"MODE13_BACKEND=live", "SDL_AUDIODRIVER=dummy", "MODE13_REFRESH_FAILS=0"});
#ifdef __SANITIZE_ADDRESS__
  env.push_back("ASAN_OPTIONS=abort_on_error=1:detect_leaks=0");
#endif
  return env;
}

RunResult run_in_window(const std::string& dir, const std::vector<std::string>& args,
                        std::vector<std::string> env, const std::string& actions, const std::string& input) {
  env = live_env(env);
  // The whole action string is wrapped in single quotes, so the drive-window program gets it as
  // one argument, and the result is handed to run_show_binary as its launcher.
  const std::string launcher = std::string(MODE13_DRIVE_WINDOW) + " '" + actions + "'";
  return run_show_binary(dir, args, env, input, launcher);
}

// Uses libpng's simplified API: the output format is set to RGB after the header is read, so
// PNG_IMAGE_SIZE sizes the buffer at three bytes a pixel, and stride 0 means packed rows. If
// finishing the read fails, width and height are already set.
bool read_png(const std::string& path, Picture* picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  picture->width = static_cast<int32_t>(image.width);
  picture->height = static_cast<int32_t>(image.height);
  picture->rgb.assign(PNG_IMAGE_SIZE(image), 0);
  return png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr) != 0;
}

std::vector<std::string> screenshots_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The name must start with "mode13-" and end in ".png"; the size check keeps substr in range
    // for names shorter than four characters.
    if (name.rfind("mode13-", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".png")
      names.push_back(name);
  }
  // The order is plain lexical order of the names.
  std::sort(names.begin(), names.end());
  return names;
}

std::string text_row(const Picture& screen, int32_t row) {
  std::string text;
  for (int32_t column = 0; column < kTextColumns; ++column)
    // The cell's 8x16 glyph pixels, sampled at their centres in the scaled picture.
    text += closest_character([&](int32_t y, int32_t x) {
      // Each glyph pixel's centre is mapped from text-picture coordinates to screen coordinates:
      // on a screen twice the picture's width, glyph x 3 of column 1 samples (8 + 3 + 0.5) * 2 =
      // 23.
      const auto px = static_cast<int32_t>((column * kTextCellWidth + x + 0.5) * screen.width / kTextPictureWidth);
      const auto py = static_cast<int32_t>((row * kTextCellHeight + y + 0.5) * screen.height / kTextPictureHeight);
      // Only the green byte (offset 1) is tested: above 0x55 counts as a lit glyph pixel.
      return screen.rgb[(static_cast<size_t>(py) * screen.width + px) * 3 + 1] > 0x55;
    });
  // On an all-blank row, find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
  // empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<RecordedFrame> frames_of_effect(const std::string& record, int32_t effect) {
  std::istringstream lines(record);
  std::vector<RecordedFrame> frames;
  bool in_effect = false;
  for (std::string line; std::getline(lines, line);) {
    int number = 0;
    long long frame = 0, tick = 0;
    // Every "effect" line resets the switch, so frames are kept only until the next line naming
    // another effect.
    if (std::sscanf(line.c_str(), "effect %d", &number) == 1) in_effect = number == effect;
    if (in_effect && std::sscanf(line.c_str(), "frame %lld tick %lld", &frame, &tick) == 2)
      frames.push_back({tick});
  }
  return frames;
}

std::vector<LoggedSync> logged_syncs(const std::string& record) {
  std::istringstream lines(record);
  std::vector<LoggedSync> heard;
  for (std::string line; std::getline(lines, line);) {
    int value = 0, position = 0, row = 0;
    long long tick = 0, sample = 0;
    // Only lines with all five fields count, and the tick is taken from the frame_counter field.
    if (std::sscanf(line.c_str(), "sync %d position %d row %d frame_counter %lld sample %lld", &value, &position, &row,
                    &tick, &sample) == 5)
      heard.push_back({tick, sample});
  }
  return heard;
}

int64_t median_ticks_late(const std::vector<LoggedSync>& live, const std::vector<LoggedSync>& offline, size_t first,
                          size_t last) {
  std::vector<int64_t> late;
  // Both runs are measured from their own entry 0. For example, live ticks 100 and 150 against
  // offline ticks 10 and 58 give entry 1 as 50 - 48 = 2 ticks late. The range stops at the shorter
  // list.
  for (size_t i = first; i < last && i < live.size() && i < offline.size(); ++i)
    late.push_back((live[i].tick - live[0].tick) - (offline[i].tick - offline[0].tick));
  if (late.empty()) return 0;
  // For an even count this takes the upper middle: {1, 3, 5, 7} gives 5.
  std::nth_element(late.begin(), late.begin() + late.size() / 2, late.end());
  return late[late.size() / 2];
}

std::vector<LoggedFlash> flash_lateness_ms(const std::string& record, int32_t rate) {
  std::istringstream lines(record);
  // This local Picture hides the global one inside this function.
  struct Picture {
    double brightness;
    int64_t tick, shown_at;
  };
  std::vector<Picture> pictures;
  std::vector<std::pair<int64_t, size_t>> syncs;  // row sample, pictures before it
  // Stays -1 until the first picture line, so "shown at" lines before any picture are ignored.
  double brightness = -1;
  int64_t picture_tick = 0;
  for (std::string line; std::getline(lines, line);) {
    int value = 0, position = 0, row = 0;
    long long tick = 0, sample = 0;
    double b = 0;
    unsigned colours = 0;
    // Each sync keeps how many pictures were already logged when it came.
    if (std::sscanf(line.c_str(), "sync %d position %d row %d frame_counter %lld sample %lld", &value, &position, &row,
                    &tick, &sample) == 5)
      syncs.emplace_back(sample, pictures.size());
    else if (std::sscanf(line.c_str(), "picture tick %lld brightness %lf colours %x", &tick, &b, &colours) == 3)
      brightness = b, picture_tick = tick;
    else if (std::sscanf(line.c_str(), "shown at sample %lld", &sample) == 1 && brightness >= 0)
      pictures.push_back({brightness, picture_tick, sample});
  }
  std::vector<double> all;
  for (const Picture& p : pictures) all.push_back(p.brightness);
  std::vector<LoggedFlash> lateness;
  for (const auto& [row_sample, before] : syncs) {
    // The search window runs from the picture before the sync (or from 0 when none came before) to
    // eight past it. A negative index means no flash was found, and flashes never shown are
    // skipped.
    const int64_t flash = flash_picture(all, before == 0 ? 0 : before - 1, before + 8, 8);
    if (flash < 0 || pictures[flash].shown_at < 0) continue;
    // Released after the picture before it, answered two ticks on at most (a palette
    // change), shown at the tick after: later than that, the run lost ticks there.
    const bool kept_pace = before == 0 || pictures[flash].tick - pictures[before - 1].tick <= 3;
    lateness.push_back(
        {row_sample, static_cast<double>(pictures[flash].shown_at - row_sample) * 1000.0 / rate, kept_pace});
  }
  return lateness;
}

// Each glyph pixel is sampled at the centre of its scale-by-scale block. With x 10, scale 3 and
// cell_width 27, cell 1's gx 2 reads column 10 + 27 + 6 + 1 = 44. Points past the right or bottom
// edge read as unlit, and a pixel is lit when its three channels sum above 3 * 0xA0.
std::string text_at(const Picture& picture, int32_t x, int32_t y, int32_t scale, int32_t cell_width, int32_t count) {
  std::string text;
  for (int32_t cell = 0; cell < count; ++cell)
    text += closest_character([&](int32_t gy, int32_t gx) {
      const int32_t px = x + cell * cell_width + gx * scale + scale / 2;
      const int32_t py = y + gy * scale + scale / 2;
      if (px >= picture.width || py >= picture.height) return false;
      const uint8_t* rgb = &picture.rgb[(static_cast<size_t>(py) * picture.width + px) * 3];
      return rgb[0] + rgb[1] + rgb[2] > 3 * 0xA0;
    });
  return text;
}
