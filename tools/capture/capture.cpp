/*
 * Records the show offline as a video, or as a folder of PNG frames plus a WAV. run_capture sets
 * the show's offline backend through environment variables, starts an FFmpeg encoder when a video
 * is wanted, installs the audio, frame, effect and exit hooks, and runs the show in this process.
 * The hooks share one Session. on_audio fixes tick zero at the first samples; on_frame writes
 * every tick since the last call with the picture held so far, then holds the new one. on_effect
 * or the show's end stops the capture, and finish_capture closes everything once, muxes the audio
 * into the video and removes the .part files.
 */
#include "tools/capture/capture.h"

#include <unistd.h>
#include <xmp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "backends/offline.h"
#include "control/frame_clock.h"
#include "machine/console.h"
#include "machine/data_files.h"
#include "machine/display.h"
#include "machine/program_exit.h"
#include "machine/refresh_clock.h"
#include "music/music_kit.h"
#include "output/media_files.h"
#include "output/vga_fit.h"
#include "show/effect_sequence.h"
#include "show/program_entry.h"
#include "tools/capture/child_process.h"
#include "tools/capture/effect_list.h"
#include "tools/capture/inspector_frame.h"
#include "viewer/viewer.h"

namespace fs = std::filesystem;

// N when width x height is 320x200 times a whole N, else 0.
static int32_t whole_multiple(int32_t width, int32_t height) {
  // Example: 640x400 gives 2 and 960x600 gives 3, but 640x480 gives 0 because its height is not 2
  // x 200.
  const int32_t n = width / kScreenWidth;
  return n >= 1 && width == n * kScreenWidth && height == n * kScreenHeight ? n : 0;
}

// The inspector, the filters other than smooth, and a lossless video at a size other than
// 320x200's whole multiples are drawn by the window's own scaler, pixel for pixel as the
// window shows them; the rest FFmpeg scales (smooth the same to 59 dB, in YUV).
static bool own_scaling(const CaptureOptions& o) {
  return o.inspector || o.filter != PictureFilter::kSmooth || (o.lossless && !whole_multiple(o.width, o.height));
}

std::string vga_scale_filter(int32_t width, int32_t height) {
  auto n = [](int32_t v) { return std::to_string(v); };
  if (const int32_t times = whole_multiple(width, height)) {
    // At 1x no scaling step is added; larger multiples enlarge by nearest neighbour, keeping
    // pixels as blocks. setsar=5/6 makes players show 320x200 as 266.7x200, a 4:3 picture.
    const std::string blocks = times == 1 ? "" : ",scale=" + n(width) + ":" + n(height) + ":flags=neighbor";
    return "format=rgb24" + blocks + ",setsar=5/6";
  }
  // Other sizes are first enlarged by whole factors, then area-scaled to the fitted picture and
  // padded to the asked size at fit.x, fit.y with square pixels.
  const VgaFit fit = fit_vga_picture(width, height);
  // To YUV at 320x200, where it is cheap: the scaled picture is the same to 59 dB.
  return "format=yuv444p,scale=" + n(kScreenWidth * fit.scale_x) + ":" + n(kScreenHeight * fit.scale_y) +
         ":flags=neighbor,scale=" + n(fit.width) + ":" + n(fit.height) + ":flags=area,pad=" + n(width) + ":" +
         n(height) + ":" + n(fit.x) + ":" + n(fit.y) + ",setsar=1";
}

std::vector<std::string> x264_settings(const std::string& preset) {
  // A preset the user gave is passed alone, without the subme setting.
  if (!preset.empty()) return {"-preset", preset};
  // veryfast with the one-step quarter-pixel search: about 30% less work for about 10% more bytes.
  return {"-preset", "veryfast", "-x264-params", "subme=1"};
}

std::string clock_seconds(double seconds) {
  char text[32];
  // %g drops trailing zeros, so 12.5 prints as 12.5 and 30.0 as 30.
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

std::string clock_text(double seconds) {
  char text[32];
  const int s = static_cast<int>(seconds);
  // Minutes, seconds and a truncated tenth: 75.36 s gives 1:15.3.
  std::snprintf(text, sizeof text, "%d:%02d.%d", s / 60, s % 60, static_cast<int>((seconds - s) * 10));
  return text;
}

namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kChannels = 2;
// One byte per screen pixel becomes three in RGB24.
constexpr int64_t kFrameBytes = kScreenBytes * 3;

double now_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Example: /out/show.mp4 with "video" gives /out/.show.mp4.video.part, a hidden file beside the
// output, so renaming it into place stays in one folder.
std::string part_name(const fs::path& final_path, const std::string& what) {
  std::string name = ".";
  name += final_path.filename().string();
  name += ".";
  name += what;
  name += ".part";
  return (final_path.parent_path() / name).string();
}

// Without a frames folder the output is a video.
bool video_mode(const CaptureOptions& o) { return o.frames_dir.empty(); }

// Everything the hooks need, for the one capture a process makes.
struct Session {
  CaptureOptions options;
  fs::path output;
  std::string video_part, audio_part, muxed_part;
  ChildProcess encoder;
  WavWriter wav;
  // Set by the first audio block; until then on_frame ignores frames.
  bool started = false;
  bool finished = false;
  std::string failure;
  int64_t start_tick = 0;
  // next_frame counts ticks from start_tick. Ticks before first_frame are skipped, and reaching
  // end_frame ends the capture.
  int64_t next_frame = 0;
  int64_t first_frame = 0;
  int64_t end_frame = INT64_MAX;
  int64_t frames_kept = 0;
  std::vector<uint8_t> held;  // the picture on the screen, as RGB
  // A study video's: the overlay's view of that moment, and the frame made of both once
  // a frame is written.
  std::unique_ptr<InspectorFrame> drawn_frame;  // a frame drawn here at the video's size (own_scaling)
  // With drawn_frame, the raw page, palette and overlay view are kept instead of RGB, and they are
  // composed when the next frame is written.
  std::vector<uint8_t> held_page;    // the indexed page and its colours, for the scaling
  uint32_t held_colours[256] = {};
  InspectorView held_view;
  bool held_overlay = false;
  // Stays true until a new picture is held, so a picture repeated over several ticks is composed
  // once.
  bool composed = false;
  std::vector<int16_t> audio;  // rendered, not yet written
  int64_t audio_first = 0;     // sample index of audio[0]
  int64_t estimated_frames = 0;
  double wall_start = 0, last_progress = 0;
  int32_t effect = 0;               // the effect running
  int32_t effect_end_position = 0;  // where it ends
};

std::unique_ptr<Session> session;

void show_progress(bool last) {
  Session& s = *session;
  const double wall = now_seconds() - s.wall_start;
  // Redrawn at most every quarter second of wall time, except for the last call.
  if (!s.options.progress || (!last && wall - s.last_progress < 0.25)) return;
  s.last_progress = wall;
  // One frame per tick, so frames_kept times the tick period is the show time captured.
  const double shown = static_cast<double>(s.frames_kept) * kVgaTickRate.period();
  const double speed = wall > 0 ? shown / wall : 0;
  // The estimate can fall short, so the total never drops below the frames already kept and the
  // bar cannot overfill.
  const int64_t total = std::max(s.estimated_frames, s.frames_kept);
  const int width = 30;
  const int filled = total > 0 ? static_cast<int>(width * s.frames_kept / total) : 0;
  const double left = speed > 0 ? static_cast<double>(total - s.frames_kept) * kVgaTickRate.period() / speed : 0;
  std::fprintf(stderr, "\r[%s%s] %lld/%lld frames  %s  x%.1f  %s left ", std::string(filled, '#').c_str(),
               std::string(width - filled, '.').c_str(), (long long)s.frames_kept, (long long)total,
               clock_text(shown).c_str(), speed, clock_text(left).c_str());
  if (last) std::fputc('\n', stderr);
}

void write_audio_until(int64_t sample_end) {
  Session& s = *session;
  // Samples before the first kept frame are dropped, not written, so sound and picture start
  // together.
  const int64_t keep_from = samples_until_tick(s.first_frame, kRate, kVgaTickRate);
  const int64_t available = s.audio_first + static_cast<int64_t>(s.audio.size() / kChannels);
  const int64_t end = std::min(sample_end, available);
  const int64_t begin = std::max(keep_from, s.audio_first);
  // Only samples already rendered can be written; the rest wait in the buffer for a later call.
  if (end > begin) s.wav.write(s.audio.data() + (begin - s.audio_first) * kChannels, end - begin);
  if (end > s.audio_first) {
    // Everything up to end leaves the buffer, written or skipped, so audio_first keeps pace.
    s.audio.erase(s.audio.begin(), s.audio.begin() + (end - s.audio_first) * kChannels);
    s.audio_first = end;
  }
}

void write_frame() {
  Session& s = *session;
  if (video_mode(s.options)) {
    if (s.drawn_frame && !s.composed) {
      s.drawn_frame->compose(s.held_page.data(), s.held_colours, s.held_overlay ? &s.held_view : nullptr);
      s.composed = true;
    }
    const std::vector<uint8_t>& frame = s.drawn_frame ? s.drawn_frame->frame() : s.held;
    // A short write means the encoder's pipe closed. SIGPIPE is ignored, so the write fails
    // instead of ending the process.
    if (std::fwrite(frame.data(), 1, frame.size(), s.encoder.input) != frame.size())
      s.failure = "the encoder stopped (FFmpeg failed)";
  } else {
    char name[32];
    // Numbered from 0 in write order with six digits, so the names sort in order up to 999999.
    std::snprintf(name, sizeof name, "frame%06lld.png", (long long)s.frames_kept);
    if (!write_png_rgb((fs::path(s.options.frames_dir) / name).string(), s.held.data(), kScreenWidth, kScreenHeight))
      s.failure = "cannot write PNG frames into " + s.options.frames_dir;
  }
  ++s.frames_kept;
}

// Declared here because the hooks below end the capture through it.
int finish_capture();
[[noreturn]] void end_capture() { exit_program(finish_capture()); }

// Every tick up to `frame_end` (counted from the first note) gets the picture held now.
void emit_frames_until(int64_t frame_end) {
  Session& s = *session;
  for (; s.next_frame < frame_end && !s.finished; ++s.next_frame) {
    // end_capture does not return, so the frame at end_frame is never written: the range excludes
    // its end.
    if (s.next_frame >= s.end_frame) end_capture();
    if (s.next_frame < s.first_frame) continue;
    write_frame();
    // The WAV is written up to the end of the tick just written, keeping it in step with the
    // frames.
    write_audio_until(samples_until_tick(s.next_frame + 1, kRate, kVgaTickRate));
    if (!s.failure.empty()) end_capture();
    show_progress(false);
  }
}

void hold_screen(const uint8_t* video, const uint8_t* dac) {
  Session& s = *session;
  if (!s.drawn_frame) {
    // Without drawn_frame the page is turned into RGB at once, through the palette in dac.
    indexed_to_rgb(video, dac, s.held.data(), kScreenBytes);
    return;
  }
  s.held_page.assign(video, video + kScreenBytes);
  build_argb_table(dac, s.held_colours);
  // The overlay is kept only while the inspector is on screen and a view can be read.
  s.held_overlay = inspector_shown() && current_inspector_view(&s.held_view);
  s.composed = false;
}

void on_audio(const int16_t* samples, int64_t frames, int32_t) {
  Session& s = *session;
  if (!s.started) {
    s.started = true;
    // Frames count from the moment the music starts, with the screen as it is then.
    s.start_tick = offline_display_tick();
    hold_screen(video_memory, dac_table);
  }
  // frames counts sample frames of kChannels samples each.
  s.audio.insert(s.audio.end(), samples, samples + frames * kChannels);
}

// A module whose order list ends before the running effect does would keep the show
// waiting for good: the capture ends with the music.
void stop_at_the_end_of_the_module() {
  Session& s = *session;
  const int32_t order_count = music_order_count();
  // Nothing happens while the song is still inside its order list, or when the running effect ends
  // within it.
  if (song_position < order_count || s.effect_end_position <= order_count) return;
  std::fprintf(stderr,
               "mode13-capture: the module's order list ends at position %d, during effect %d (which ends at "
               "position %d); the capture stops there\n",
               order_count, s.effect, s.effect_end_position);
  end_capture();
}

void on_frame(const uint8_t* video, const uint8_t* dac, int64_t tick) {
  Session& s = *session;
  if (!s.started || s.finished) return;
  emit_frames_until(tick - s.start_tick);
  hold_screen(video, dac);
  stop_at_the_end_of_the_module();
}

void on_effect(int32_t number, bool starting) {
  Session& s = *session;
  if (starting) {
    // Effect numbers start at 1, hence number - 1.
    const FrameRules& rules = effect_sequence[number - 1].rules;
    s.effect = number;
    // With end_from_start the end is counted from the position at which the effect starts;
    // otherwise it is an absolute position.
    s.effect_end_position = rules.end_from_start ? song_position + rules.end_position : rules.end_position;
    return;
  }
  if (number != s.options.to_effect) return;
  // The + 1 takes in the current tick, so the effect's last picture is written.
  emit_frames_until(offline_display_tick() - s.start_tick + 1);
  end_capture();
}

// The show ended the program (an error, or its own end): the capture ends with it, and
// leaves no partial file behind. The show has said why already: that is not said again.
void on_show_exit(int32_t status) {
  Session& s = *session;
  // A failure already recorded comes first, so its message is the one printed.
  if (status != 0 && s.failure.empty())
    s.failure = "nothing written: the show stopped with status " + std::to_string(status) + " (its reason is above)";
  finish_capture();
}

int64_t estimate_frames(const CaptureOptions& o) {
  // With a --to time, the estimate is the span in ticks, rounded up.
  if (o.to_seconds >= 0) return static_cast<int64_t>(std::ceil((o.to_seconds - o.from_seconds) / kVgaTickRate.period()));
  xmp_context context = xmp_create_context();
  int64_t frames = 0;
  // The relative name resolves in the data folder, because run_capture changes into it before
  // calling this.
  if (xmp_load_module(context, const_cast<char*>("raw5.xm")) == 0) {
    xmp_module_info info{};
    xmp_get_module_info(context, &info);
    xmp_start_player(context, kRate, 0);
    xmp_frame_info fi{};
    xmp_get_frame_info(context, &fi);
    const int32_t length = std::max(1, info.mod->len);
    const int32_t first = first_position_of_effect(o.from_effect);
    const int32_t last = o.to_effect < kEffectCount ? end_position_of_effect(o.to_effect) : length;
    // The module's total time is scaled by the share of the order list the range covers: positions
    // 10 to 20 of 40 take a quarter.
    const double share = std::clamp(static_cast<double>(std::min(last, length) - first) / length, 0.0, 1.0);
    // total_time is in milliseconds; the --from offset is then taken off as ticks.
    frames = static_cast<int64_t>(fi.total_time / 1000.0 * share / kVgaTickRate.period()) - static_cast<int64_t>(o.from_seconds / kVgaTickRate.period());
    xmp_end_player(context);
    xmp_release_module(context);
  }
  xmp_free_context(context);
  return std::max<int64_t>(frames, 1);
}

// Closes the files: the finished video or frames, or, after a failure, nothing at all.
// Returns the capture's exit status.
int finish_capture() {
  Session& s = *session;
  // A second call returns the same status and leaves the files alone.
  if (s.finished) return s.failure.empty() ? 0 : 1;
  s.finished = true;
  // Cleared first, so the exit_program that end_capture calls afterwards does not come back
  // through on_show_exit.
  set_exit_hook(nullptr);
  show_progress(true);
  if (!s.wav.close() && s.failure.empty()) s.failure = "cannot write " + s.audio_part;
  const CaptureOptions& o = s.options;
  int status = 0;
  if (s.failure.empty() && s.frames_kept == 0) s.failure = "the range holds no frame of the show";
  if (video_mode(o)) {
    const int encoded = finish_child(s.encoder);
    if (s.failure.empty() && encoded != 0) s.failure = "FFmpeg could not encode the video";
    if (s.failure.empty()) {
      const bool mkv = s.output.extension() == ".mkv";
      // The video stream is copied unchanged and the WAV encoded to AAC into a third part file, in
      // the container the output's extension asks for.
      const int muxed = run_child({find_on_path("ffmpeg"), "-hide_banner", "-loglevel", "error", "-y", "-i",
                                   s.video_part, "-i", s.audio_part, "-map", "0:v", "-map", "1:a", "-c:v", "copy",
                                   "-c:a", "aac", "-b:a", "192k", "-f", mkv ? "matroska" : "mp4", s.muxed_part});
      if (muxed != 0) s.failure = "FFmpeg could not write " + s.output.string();
    }
    std::error_code ignored;
    // One rename within one folder puts the finished file in place; after a failure the output
    // path is left as it was.
    if (s.failure.empty()) fs::rename(s.muxed_part, s.output, ignored);
    // All three part files are removed in every case, ignoring errors for parts that were never
    // made.
    fs::remove(s.video_part, ignored);
    fs::remove(s.audio_part, ignored);
    fs::remove(s.muxed_part, ignored);
  }
  if (!s.failure.empty()) {
    std::fprintf(stderr, "mode13-capture: %s\n", s.failure.c_str());
    status = 1;
  } else {
    const double wall = now_seconds() - s.wall_start;
    const double shown = static_cast<double>(s.frames_kept) * kVgaTickRate.period();
    std::error_code ignored;
    const std::string where = video_mode(o) ? s.output.string() : o.frames_dir;
    const double megabytes = video_mode(o) ? static_cast<double>(fs::file_size(s.output, ignored)) / 1e6 : 0;
    std::fprintf(stderr, "mode13-capture: wrote %s: %lld frames, %s at 70.086 Hz", where.c_str(),
                 (long long)s.frames_kept, clock_text(shown).c_str());
    if (video_mode(o)) std::fprintf(stderr, ", %dx%d, %.1f MB", o.width, o.height, megabytes);
    std::fprintf(stderr, ", in %.1f s (x%.1f real time)\n", wall, wall > 0 ? shown / wall : 0);
  }
  // Cleared last, so no show callback reaches the session once it is finished.
  set_offline_frame_hook(nullptr);
  set_offline_audio_hook(nullptr);
  set_effect_hook(nullptr);
  return status;
}

}  // namespace

namespace {

// The stretch asked for against the show's length, by the module in the data folder;
// "" when it fits (or when the module cannot be read: the show says why).
std::string check_show_stretch(const CaptureOptions& o) {
  const double length = effects_length_seconds(o.data_dir, o.from_effect, o.to_effect);
  // A negative length means the module could not be read, and the check is skipped.
  if (length < 0) return "";
  char effects[64], range[64];
  std::snprintf(effects, sizeof effects, "effects %d to %d last %.1f s", o.from_effect, o.to_effect, length);
  std::snprintf(range, sizeof range, "%.1f", length);
  if (o.from_seconds >= length) return "--from " + clock_seconds(o.from_seconds) + " is past the show: " + effects + ", give 0 up to " + range;
  // One tick of slack lets a --to at the show's last moment through.
  if (o.to_seconds > length + kVgaTickRate.period())
    return "--to " + clock_seconds(o.to_seconds) + " is past the show: " + effects + ", give up to " + range;
  return "";
}

// An output of an earlier run is kept unless --force says otherwise.
std::string check_existing_output(const CaptureOptions& o) {
  if (o.force) return "";
  std::error_code error;
  if (!video_mode(o)) {
    // A missing or empty folder passes; error codes keep these checks from throwing.
    if (fs::is_directory(o.frames_dir, error) && !fs::is_empty(o.frames_dir, error))
      return "--frames " + o.frames_dir + " is not empty: give --force to write into it";
    return "";
  }
  if (fs::exists(o.output, error)) return o.output + " exists: give --force to replace it";
  return "";
}

}  // namespace

CaptureProblem check_capture(const CaptureOptions& o) {
  // Status 2 for options that cannot work, 1 for a missing program, file or permission.
  auto refused = [](const std::string& message) { return CaptureProblem{2, message}; };
  auto failed = [](const std::string& message) { return CaptureProblem{1, message}; };
  if (o.inspector && !video_mode(o)) return refused("--inspector draws into a video: give an output file instead of --frames");
  if (video_mode(o)) {
    const fs::path extension = fs::path(o.output).extension();
    if (extension != ".mp4" && extension != ".mkv") return refused(o.output + ": the output must be an .mp4 or .mkv file");
  }
  if (!fs::exists(fs::path(o.data_dir) / "raw5.xm")) return failed("no raw5.xm in " + o.data_dir);
  if (const std::string problem = check_show_stretch(o); !problem.empty()) return refused(problem);
  if (const std::string problem = check_existing_output(o); !problem.empty()) return refused(problem);
  std::error_code error;
  if (!video_mode(o)) {
    fs::create_directories(o.frames_dir, error);
    // access checks that this process may write there, not only that the folder exists.
    if (error || ::access(o.frames_dir.c_str(), W_OK) != 0) return failed("cannot write into " + o.frames_dir);
    return {};
  }
  const fs::path out = fs::absolute(o.output);
  if (find_on_path("ffmpeg").empty()) return failed("FFmpeg not found: install it (Debian package ffmpeg)");
  // Creating and removing a probe beside the output proves the folder writable before any
  // rendering.
  const std::string probe = part_name(out, "probe");
  std::FILE* f = std::fopen(probe.c_str(), "wb");
  if (!f) return failed("cannot write " + out.string());
  std::fclose(f);
  fs::remove(probe, error);
  return {};
}

int run_capture(const CaptureOptions& options) {
  // With SIGPIPE ignored, a dead encoder makes fwrite fail instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  session = std::make_unique<Session>();
  Session& s = *session;
  s.options = options;
  // The progress line rewrites itself with \r, so it is shown only on a terminal.
  s.options.progress = options.progress && ::isatty(STDERR_FILENO);
  if (!video_mode(options)) s.options.frames_dir = fs::absolute(options.frames_dir).string();
  s.held.resize(kFrameBytes);
  if (own_scaling(options)) s.drawn_frame = std::make_unique<InspectorFrame>(options.width, options.height, options.filter);
  // Rounded up, so the first frame kept is the first tick at or after --from.
  s.first_frame = static_cast<int64_t>(std::ceil(options.from_seconds / kVgaTickRate.period()));
  if (options.to_seconds >= 0) s.end_frame = static_cast<int64_t>(std::ceil(options.to_seconds / kVgaTickRate.period()));
  if (video_mode(options)) {
    s.output = fs::absolute(options.output);
    s.video_part = part_name(s.output, "video");
    s.audio_part = part_name(s.output, "audio");
    s.muxed_part = part_name(s.output, "muxed");
  } else {
    // In frames mode the WAV goes straight into the frames folder and is kept.
    s.audio_part = (fs::path(s.options.frames_dir) / "audio.wav").string();
  }

  // The show runs in this process, so it sees the environment set here.
  setenv("MODE13_BACKEND", "offline", 1);
  setenv("MODE13_TICKS_PER_FRAME", std::to_string(options.ticks_per_frame).c_str(), 1);
  setenv("MODE13_START_EFFECT", std::to_string(options.from_effect).c_str(), 1);
  if (options.inspector) setenv("MODE13_INSPECTOR", "1", 1);
  std::error_code error;
  // The show and estimate_frames then find their files by relative name; a failure to change
  // folder is not checked here.
  fs::current_path(options.data_dir, error);
  s.estimated_frames = estimate_frames(options);

  if (!s.wav.open(s.audio_part, kRate, kChannels)) {
    std::fprintf(stderr, "mode13-capture: cannot write %s\n", s.audio_part.c_str());
    return 1;
  }
  if (video_mode(options)) {
    // A study video comes at its output size, scaled and overlaid here.
    char size[32];
    // When scaling is done here, the encoder gets frames at the final size and only marks square
    // pixels; otherwise it gets 320x200 and scales with vga_scale_filter.
    if (own_scaling(options)) {
      std::snprintf(size, sizeof size, "%dx%d", options.width, options.height);
    } else {
      std::snprintf(size, sizeof size, "%dx%d", kScreenWidth, kScreenHeight);
    }
    // "-i -" reads raw frames from the encoder's standard input, which write_frame fills.
    std::vector<std::string> command = {
        find_on_path("ffmpeg"), "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pixel_format", "rgb24",
        "-video_size", size, "-framerate", "125875/1796", "-i", "-", "-vf",
        own_scaling(options) ? "setsar=1" : vga_scale_filter(options.width, options.height),
        "-c:v", options.lossless ? "libx264rgb" : "libx264"};
    const std::vector<std::string> encoder = x264_settings(options.preset);
    command.insert(command.end(), encoder.begin(), encoder.end());
    // Lossless: RGB as rendered, so no colour conversion can round a pixel.
    if (options.lossless) command.insert(command.end(), {"-qp", "0", "-pix_fmt", "rgb24"});
    else command.insert(command.end(), {"-crf", std::to_string(options.quality), "-pix_fmt", "yuv420p"});
    // The video part is always MP4; the container asked for is chosen when muxing.
    command.insert(command.end(), {"-f", "mp4", s.video_part});
    s.encoder = start_child(command, true);
    if (!s.encoder.input) {
      std::fprintf(stderr, "mode13-capture: cannot start FFmpeg\n");
      return 1;
    }
  }
  // Hooks are installed only after every setup step that can fail.
  set_offline_audio_hook(on_audio);
  set_offline_frame_hook(on_frame);
  set_effect_hook(on_effect);
  set_exit_hook(on_show_exit);
  set_data_folder_advice("give mode13-capture the folder that holds the show's files (DATA_DIR)");
  s.wall_start = now_seconds();

  char program[] = "mode13", quiet[] = "";
  char* argv[] = {program, quiet, quiet, nullptr};
  run_show(3, argv);
  // When the show returns on its own, the ticks up to and including the current one are written
  // before finishing.
  emit_frames_until(offline_display_tick() - s.start_tick + 1);
  // end_capture exits with the capture's status, so run_capture never returns from here.
  end_capture();
}
