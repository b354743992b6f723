#pragma once
// mode13-capture's command line: every option read and checked for what it accepts,
// before anything is rendered or encoded.
#include <string>

#include "tools/capture/capture.h"

enum class CaptureCommand { kCapture, kListEffects, kHelp, kRefused };

struct ParsedCommandLine {
  CaptureCommand command = CaptureCommand::kCapture;
  CaptureOptions options;
  std::string refusal;  // kRefused: the one line that says what is wrong
};

ParsedCommandLine parse_capture_command_line(int argc, char** argv);

// The usage text, as --help prints it.
const char* capture_usage();

// True for the names x264 has presets for (ultrafast .. placebo).
bool is_x264_preset(const std::string& name);
