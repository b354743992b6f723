#pragma once
// Capturing the show on the offline backend: one video frame per refresh tick and the
// music rendered in lockstep, into a video file or PNG frames and a WAV file.
#include <cstdint>
#include <string>

#include "machine/picture_filter.h"
#include <vector>

struct CaptureOptions {
  std::string data_dir = ".";
  std::string output;           // the video file (.mp4 or .mkv)
  std::string frames_dir;       // instead of a video: PNG frames and audio.wav here
  int32_t from_effect = 1;
  int32_t to_effect = 16;
  double from_seconds = 0;      // show time, from the first note
  double to_seconds = -1;       // < 0: to the end
  int32_t ticks_per_frame = 1;  // how long every frame of the show takes to draw
  int32_t width = 960;
  int32_t height = 720;
  int32_t quality = 18;         // x264 constant rate factor: lower is better
  std::string preset;           // x264 preset; "": the capture's own (x264_settings)
  bool progress = true;
  bool inspector = false;       // the inspector overlay drawn into the video
  PictureFilter filter = PictureFilter::kSmooth;  // how the picture is drawn at the video's size
  bool lossless = false;        // RGB H.264 at -qp 0: the decoded frames are the rendered ones
  bool force = false;           // an existing output file (or a non-empty --frames folder) is replaced
};

// What is wrong before the show starts: the exit status (2 for what the command line
// asked, 1 for what the machine cannot do) and the line to print; status 0 when all is well.
struct CaptureProblem {
  int status = 0;
  std::string message;
};
CaptureProblem check_capture(const CaptureOptions& options);

// Runs the show and writes the capture; returns the exit status.
int run_capture(const CaptureOptions& options);

// The FFmpeg filter that shows 320x200 as a VGA monitor does in a width x height frame:
// whole pixels scaled by whole numbers first, then smoothed down to the 4:3 picture,
// with black bars where the frame is of another shape. 320x200 and its whole multiples
// (640x400, 960x600, ...) keep the original pixels: each one an N x N block, nothing
// smoothed, in RGB, and marked 5:6 so that a player shows the picture 4:3.
std::string vga_scale_filter(int32_t width, int32_t height);

// FFmpeg's options for x264 at this preset: a named preset as x264 has it, or, for "",
// the capture's default, veryfast with a cheaper subpixel search.
std::vector<std::string> x264_settings(const std::string& preset);

// "65.3" for 65.3 seconds, as a command line gives them.
std::string clock_seconds(double seconds);

// "1:05.3" for 65.3 seconds of show.
std::string clock_text(double seconds);
