/*
 * Turns argv into a ParsedCommandLine with one of four commands. Each value goes through a strict
 * reader for whole numbers, seconds or WxH sizes, and the first bad one stops parsing with a
 * one-line refusal. MODE13_START_EFFECT is read before the arguments, so a later --from-effect
 * overwrites it. Range checks that need only the command line (effect numbers, the --from/--to
 * order) run last, after the positional arguments are counted.
 */
#include "tools/capture/capture_options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "machine/display.h"
#include "show/effect_sequence.h"

namespace {

// is_x264_preset and preset_list both read this table, so a refusal lists exactly the names that
// are accepted. The usage text spells the names out separately, so it needs changing along with
// this table.
const char* const kX264Presets[] = {"ultrafast", "superfast", "veryfast", "faster", "fast",
                                    "medium",    "slow",      "slower",   "veryslow", "placebo"};

// Succeeds only if the whole text is one base-10 number, so "3x" or "" is refused. The bound of
// ±1,000,000 keeps the cast to int32_t in range. On failure *value is left untouched.
bool read_whole_int(const std::string& text, int32_t* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol reports overflow only through errno, so errno is cleared first.
  errno = 0;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < -1000000 || parsed > 1000000) return false;
  *value = static_cast<int32_t>(parsed);
  return true;
}

// strtod accepts forms such as "1e2", which gives 100. Trailing characters are refused, and so are
// inf and nan, via isfinite.
bool read_seconds(const std::string& text, double* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

// %n records how many characters were consumed, so "960x720p" fails the length check. For
// "960x720", consumed is 7, which equals the text size. %d skips leading spaces and takes a sign,
// so the first character is checked separately. Width and height may already be written when the
// check fails; the caller then refuses the whole command line.
bool read_size(const std::string& text, int32_t* width, int32_t* height) {
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%dx%d%n", width, height, &consumed) != 2) return false;
  return static_cast<size_t>(consumed) == text.size() && text[0] != '-' && text[0] != '+' && text[0] != ' ' &&
         *width >= 320 && *height >= 200 && *width <= 7680 && *height <= 4320 && *width % 2 == 0 &&
         *height % 2 == 0;
}

// Names joined by single spaces, for the refusal message of --preset.
std::string preset_list() {
  std::string list;
  for (const char* name : kX264Presets) {
    if (!list.empty()) list += ' ';
    list += name;
  }
  return list;
}

// The checks that need nothing but the command line; "" when all is well.
std::string check_ranges(const CaptureOptions& o, bool from_given, bool to_given) {
  // Effect numbers are not range-checked while parsing, so this is the only place that rejects,
  // for example, --from-effect 0 or 17.
  const std::string effects = " (effects are numbered 1 to " + std::to_string(kEffectCount) + ")";
  if (o.from_effect < 1 || o.from_effect > kEffectCount)
    return "--from-effect " + std::to_string(o.from_effect) + " is no effect" + effects;
  if (o.to_effect < 1 || o.to_effect > kEffectCount)
    return "--to-effect " + std::to_string(o.to_effect) + " is no effect" + effects;
  if (o.from_effect > o.to_effect)
    return "--from-effect " + std::to_string(o.from_effect) + " comes after --to-effect " +
           std::to_string(o.to_effect);
  // --from defaults to 0, so it is checked only when given. --to defaults to -1, meaning to the
  // end, so it is checked only when given.
  if (from_given && o.from_seconds < 0) return "--from takes seconds of show time, 0 or more";
  if (to_given && o.to_seconds <= 0) return "--to takes seconds of show time, more than 0";
  // This compares against --from even when --from was not given, using its default of 0. So
  // "--from 30 --to 20" is refused, and so is "--to 0".
  if (to_given && o.to_seconds <= o.from_seconds) return "--to must come after --from";
  return "";
}

}  // namespace

// Exact, case-sensitive match against the table, so "Medium" is refused.
bool is_x264_preset(const std::string& name) {
  for (const char* preset : kX264Presets)
    if (name == preset) return true;
  return false;
}

const char* capture_usage() {
  return "usage: mode13-capture [options] DATA_DIR OUTPUT.mp4|OUTPUT.mkv\n"
         "       mode13-capture [options] --frames DIR DATA_DIR\n"
         "       mode13-capture --list-effects DATA_DIR\n"
         "options:\n"
         "  --from-effect N, --to-effect M   capture effects N to M (1..16)\n"
         "  --from SECONDS, --to SECONDS     capture this stretch of show time\n"
         "  --frames DIR                     PNG frames (320x200) and audio.wav instead of a video\n"
         "  --ticks-per-frame N              every frame of the show takes N ticks to draw\n"
         "  --size WxH                       video size (default 960x720); 320x200 and its whole\n"
         "                                   multiples (640x400, 960x600, ...) keep the pixels sharp\n"
         "  --quality Q                      x264 CRF 0..51, lower is better (default 18)\n"
         "  --preset NAME                    x264 preset: " "ultrafast superfast veryfast faster fast\n"
         "                                   medium slow slower veryslow placebo (default: veryfast, subme=1)\n"
         "  --lossless                       lossless RGB H.264 (libx264rgb) for archiving, 320x200\n"
         "                                   unless --size says otherwise; at another 4:3 size scaled\n"
         "                                   as the window scales, pixel for pixel\n"
         "  --force                          replace an existing output file or fill a non-empty --frames folder\n"
         "  --filter NAME                    how the picture is drawn at the video's size, as in the\n"
         "                                   window: smooth (default), sharp (nearest pixels), crt (scanlines)\n"
         "  --inspector                      the inspector overlay drawn into the video\n"
         "  --no-progress                    no progress bar\n"
         "  --list-effects                   the effects, their song positions and start times\n"
         "  -h, --help                       this text\n";
}

ParsedCommandLine parse_capture_command_line(int argc, char** argv) {
  ParsedCommandLine parsed;
  CaptureOptions& o = parsed.options;
  // The lambda returns a copy of parsed marked kRefused, so "return refuse(...)" ends parsing with
  // that one line.
  auto refuse = [&](const std::string& line) {
    parsed.command = CaptureCommand::kRefused;
    parsed.refusal = line;
    return parsed;
  };
  // The show's own way to start at an effect holds here too; --from-effect overrides it.
  if (const char* start = std::getenv("MODE13_START_EFFECT"); start && *start && !read_whole_int(start, &o.from_effect))
    return refuse("MODE13_START_EFFECT=" + std::string(start) + " is no effect number (1 to 16)");
  bool list = false, from_given = false, to_given = false, size_given = false;
  std::string positional[2];
  int positionals = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // The next argument is always taken as the value, even when it starts with '-'. So "--frames
    // --force" uses "--force" as the folder.
    const bool takes_value = a == "--from-effect" || a == "--to-effect" || a == "--from" || a == "--to" ||
                             a == "--frames" || a == "--ticks-per-frame" || a == "--size" || a == "--quality" ||
                             a == "--preset" || a == "--filter";
    // A value-taking option as the last argument would otherwise read past argv.
    if (takes_value && i + 1 >= argc) return refuse(a + " needs a value (see --help)");
    const std::string v = takes_value ? argv[++i] : "";
    if (a == "--from-effect" || a == "--to-effect") {
      // Only the number format is checked here; the 1-to-16 range waits for check_ranges.
      if (!read_whole_int(v, a == "--from-effect" ? &o.from_effect : &o.to_effect))
        return refuse(a + " " + v + " is no effect number (effects are numbered 1 to 16)");
    } else if (a == "--from" || a == "--to") {
      if (!read_seconds(v, a == "--from" ? &o.from_seconds : &o.to_seconds))
        return refuse(a + " " + v + " is not a number of seconds");
      (a == "--from" ? from_given : to_given) = true;
    } else if (a == "--frames") {
      o.frames_dir = v;
    } else if (a == "--ticks-per-frame") {
      // Out-of-range values are still written into the options first, but the refusal discards
      // them.
      if (!read_whole_int(v, &o.ticks_per_frame) || o.ticks_per_frame < 1 || o.ticks_per_frame > 70)
        return refuse("--ticks-per-frame " + v + ": give a whole number of ticks from 1 to 70");
    } else if (a == "--size") {
      if (!read_size(v, &o.width, &o.height))
        return refuse("--size " + v + ": give WIDTHxHEIGHT, both even, from 320x200 to 7680x4320");
      // Remembered so that --lossless can tell whether to replace the 960x720 default.
      size_given = true;
    } else if (a == "--quality") {
      if (!read_whole_int(v, &o.quality) || o.quality < 0 || o.quality > 51)
        return refuse("--quality " + v + ": give an x264 CRF from 0 (best) to 51");
    } else if (a == "--preset") {
      if (!is_x264_preset(v)) return refuse("--preset " + v + " is not an x264 preset: " + preset_list());
      o.preset = v;
    } else if (a == "--filter") {
      const std::optional<PictureFilter> filter = filter_from_name(v);
      if (!filter) return refuse("--filter " + v + " is not a filter: smooth, sharp or crt");
      o.filter = *filter;
    } else if (a == "--lossless") {
      o.lossless = true;
    } else if (a == "--force") {
      o.force = true;
    } else if (a == "--no-progress") {
      o.progress = false;
    } else if (a == "--inspector") {
      o.inspector = true;
    } else if (a == "--list-effects") {
      list = true;
    } else if (a == "-h" || a == "--help") {
      // Help returns at once and ignores the arguments after it. Errors in earlier arguments have
      // already been returned.
      parsed.command = CaptureCommand::kHelp;
      return parsed;
    } else if (!a.empty() && a[0] == '-') {
      return refuse("unknown option " + a + " (see --help)");
    } else if (positionals < 2) {
      // The first positional is the data folder, the second the output file. A third is refused.
      positional[positionals++] = a;
    } else {
      return refuse("one output too many: " + a + " (see --help)");
    }
  }
  if (!to_given) o.to_seconds = -1;
  // A lossless video without --size is made at the screen's own size (kScreenWidth x
  // kScreenHeight).
  if (o.lossless && !size_given) {
    o.width = kScreenWidth;
    o.height = kScreenHeight;
  }
  if (list) {
    // Other options are accepted alongside --list-effects, but only the data folder is used.
    if (positionals != 1) return refuse("--list-effects takes the data folder alone (see --help)");
    o.data_dir = positional[0];
    parsed.command = CaptureCommand::kListEffects;
    return parsed;
  }
  // With --frames there is no output file, so only the data folder is expected.
  const int wanted = o.frames_dir.empty() ? 2 : 1;
  if (positionals != wanted)
    return refuse(wanted == 2 ? "give the data folder and the output file (see --help)"
                              : "with --frames, give the data folder alone (see --help)");
  if (o.lossless && !o.frames_dir.empty()) return refuse("--lossless makes a video: give an output file, not --frames");
  // This runs after the positional count, so a missing output is reported before any range
  // problem.
  if (const std::string problem = check_ranges(o, from_given, to_given); !problem.empty()) return refuse(problem);
  o.data_dir = positional[0];
  if (wanted == 2) o.output = positional[1];
  return parsed;
}
