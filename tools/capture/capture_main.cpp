// mode13-capture: the show rendered to a video file, faster than real time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/capture/capture.h"
#include "tools/capture/effect_list.h"

static void usage() {
  std::fprintf(stderr,
               "usage: mode13-capture [options] DATA_DIR OUTPUT.mp4|OUTPUT.mkv\n"
               "       mode13-capture [options] --frames DIR DATA_DIR\n"
               "options:\n"
               "  --from-effect N, --to-effect M   capture effects N to M (1..16)\n"
               "  --from SECONDS, --to SECONDS     capture this stretch of show time\n"
               "  --frames DIR                     PNG frames (320x200) and audio.wav instead of a video\n"
               "  --ticks-per-frame N              every frame of the show takes N ticks to draw\n"
               "  --size WxH                       video size (default 960x720)\n"
               "  --quality Q                      x264 CRF, lower is better (default 18)\n"
               "  --preset NAME                    x264 preset (default: veryfast with subme=1)\n"
               "  --inspector                      the inspector overlay drawn into the video\n"
               "  --no-progress                    no progress bar\n"
               "       mode13-capture --list-effects DATA_DIR\n"
               "                                   the effects, their song positions and start times\n");
}

int main(int argc, char** argv) {
  CaptureOptions o;
  // The show's own way to start at an effect holds here too; --from-effect overrides it.
  if (const char* start = std::getenv("MODE13_START_EFFECT"); start && *start) o.from_effect = std::atoi(start);
  bool list = false;
  std::string positional[2];
  int positionals = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--from-effect") o.from_effect = std::atoi(value());
    else if (a == "--to-effect") o.to_effect = std::atoi(value());
    else if (a == "--from") o.from_seconds = std::atof(value());
    else if (a == "--to") o.to_seconds = std::atof(value());
    else if (a == "--frames") o.frames_dir = value();
    else if (a == "--ticks-per-frame") o.ticks_per_frame = std::max(1, std::atoi(value()));
    else if (a == "--size") {
      if (std::sscanf(value(), "%dx%d", &o.width, &o.height) != 2 || o.width < 320 || o.height < 200 ||
          o.width % 2 || o.height % 2) {
        std::fprintf(stderr, "mode13-capture: the size must be even, at least 320x200\n");
        return 2;
      }
    } else if (a == "--quality") o.quality = std::atoi(value());
    else if (a == "--preset") o.preset = value();
    else if (a == "--no-progress") o.progress = false;
    else if (a == "--inspector") o.inspector = true;
    else if (a == "--list-effects") list = true;
    else if (a == "-h" || a == "--help") {
      usage();
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      usage();
      return 2;
    } else if (positionals < 2) positional[positionals++] = a;
    else {
      usage();
      return 2;
    }
  }
  if (list) {
    if (positionals != 1) {
      usage();
      return 2;
    }
    return list_effects(positional[0]);
  }
  const int wanted = o.frames_dir.empty() ? 2 : 1;
  if (positionals != wanted) {
    usage();
    return 2;
  }
  o.data_dir = positional[0];
  if (wanted == 2) o.output = positional[1];
  const std::string problem = check_capture(o);
  if (!problem.empty()) {
    std::fprintf(stderr, "mode13-capture: %s\n", problem.c_str());
    return 1;
  }
  return run_capture(o);
}
