// mode13-capture: the show rendered to a video file, faster than real time.
#include <cstdio>

#include "tools/capture/capture.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/effect_list.h"

// Runs the capture tool: parses the command line, prints usage to stdout with status 0, or prints
// a refusal to stderr with status 2, or lists the effects. A capture runs only after check_capture
// reports status 0; otherwise its message and status are returned.
int main(int argc, char** argv) {
  const ParsedCommandLine parsed = parse_capture_command_line(argc, argv);
  switch (parsed.command) {
    case CaptureCommand::kHelp:
      std::fputs(capture_usage(), stdout);
      return 0;
    case CaptureCommand::kRefused:
      std::fprintf(stderr, "mode13-capture: %s\n", parsed.refusal.c_str());
      return 2;
    case CaptureCommand::kListEffects:
      return list_effects(parsed.options.data_dir);
    case CaptureCommand::kCapture:
      break;
  }
  const CaptureProblem problem = check_capture(parsed.options);
  if (problem.status != 0) {
    std::fprintf(stderr, "mode13-capture: %s\n", problem.message.c_str());
    return problem.status;
  }
  return run_capture(parsed.options);
}
