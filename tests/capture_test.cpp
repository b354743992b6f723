// mode13-capture: frame for tick, audio in lockstep, the same bytes every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sstream>
#include <vector>

#include "machine/refresh_clock.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string capture_dir(const std::string& name) {
  const std::string dir = fresh_test_dir(name);
  fs::rename(fresh_data_dir(name + "_data"), dir + "/data");
  write_bytes(dir + "/data/raw5.xm", write_xm(tone_module(40, 16, 2, 6, 125)));
  return dir;
}

std::string output_of(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

int capture(const std::string& dir, const std::string& args, const std::string& env = "") {
  const std::string command = "cd '" + dir + "' && " + env + " '" MODE13_CAPTURE "' --no-progress " + args +
                              " >capture.out 2>capture.err";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// "key=value" lines of ffprobe for one stream ("v:0" or "a:0").
std::map<std::string, std::string> probe(const std::string& file, const std::string& stream) {
  std::map<std::string, std::string> fields;
  std::stringstream lines(output_of("ffprobe -v error -count_frames -select_streams " + stream +
                                    " -show_entries stream=r_frame_rate,nb_read_frames,duration,width,height"
                                    " -of default=nw=1 '" + file + "'"));
  std::string line;
  while (std::getline(lines, line))
    if (auto eq = line.find('='); eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
  return fields;
}

const double kTick = kVgaTickRate.period();

TEST(Capture, ThreeSecondsOfShowAtTheRefreshRate) {
  const std::string dir = capture_dir("capture_video");
  ASSERT_EQ(capture(dir, "--to 3 data show.mp4"), 0) << read_text(dir + "/capture.err");
  const auto video = probe(dir + "/show.mp4", "v:0");
  const auto audio = probe(dir + "/show.mp4", "a:0");
  EXPECT_EQ(video.at("r_frame_rate"), "125875/1796");
  EXPECT_EQ(video.at("nb_read_frames"), std::to_string(static_cast<int>(std::ceil(3 / kTick))));
  EXPECT_EQ(video.at("width"), "960");
  EXPECT_EQ(video.at("height"), "720");
  EXPECT_NEAR(std::stod(video.at("duration")), 211 * kTick, 1e-3);
  EXPECT_NEAR(std::stod(audio.at("duration")), std::stod(video.at("duration")), kTick);
  for (const auto& entry : fs::directory_iterator(dir))  // nothing half-written is left
    EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

TEST(Capture, SameCaptureTwiceGivesTheSameFramesAndSound) {
  const std::string dir = capture_dir("capture_twice");
  ASSERT_EQ(capture(dir, "--size 640x480 --from 1 --to 4 data a.mkv"), 0);
  ASSERT_EQ(capture(dir, "--size 640x480 --from 1 --to 4 data b.mkv"), 0);
  auto decoded = [&](const std::string& file, const char* stream) {
    return output_of("ffmpeg -v error -i '" + dir + "/" + file + "' -map 0:" + stream + " -f md5 -");
  };
  EXPECT_EQ(decoded("a.mkv", "v"), decoded("b.mkv", "v"));
  EXPECT_EQ(decoded("a.mkv", "a"), decoded("b.mkv", "a"));
  EXPECT_NE(decoded("a.mkv", "v"), "");
}

// x264 writes the settings it ran with into the stream: the default is veryfast with the
// cheaper subpixel search, and a named preset is x264's own, so it still trades speed for size.
TEST(Capture, PresetReachesTheEncoder) {
  const std::string dir = capture_dir("capture_preset");
  const struct {
    const char* preset;
    const char* settings;
  } cases[] = {{"", " subme=1 "}, {"--preset veryfast", " subme=2 "}, {"--preset ultrafast", " subme=0 "},
               {"--preset medium", " subme=7 "}};
  for (const auto& c : cases) {
    ASSERT_EQ(capture(dir, std::string(c.preset) + " --force --to 0.2 data show.mp4"), 0) << read_text(dir + "/capture.err");
    EXPECT_NE(read_text(dir + "/show.mp4").find(c.settings), std::string::npos) << c.preset;
  }
}

TEST(Capture, FramesAndWaveInsteadOfVideo) {
  const std::string dir = capture_dir("capture_frames");
  ASSERT_EQ(capture(dir, "--from 1 --to 2 --ticks-per-frame 3 --frames frames data"), 0)
      << read_text(dir + "/capture.err");
  const int64_t first = static_cast<int64_t>(std::ceil(1 / kTick)), end = static_cast<int64_t>(std::ceil(2 / kTick));
  int pngs = 0;
  for (const auto& entry : fs::directory_iterator(dir + "/frames")) pngs += entry.path().extension() == ".png";
  EXPECT_EQ(pngs, end - first);
  const int64_t samples = samples_until_tick(end, 44100, kVgaTickRate) - samples_until_tick(first, 44100, kVgaTickRate);
  EXPECT_EQ(static_cast<int64_t>(fs::file_size(dir + "/frames/audio.wav")), 44 + samples * 4);
}

TEST(Capture, ClearErrorsAndNothingLeftBehind) {
  const std::string dir = capture_dir("capture_errors");
  EXPECT_NE(capture(dir, "data show.mp4", "PATH=/nonexistent"), 0);
  EXPECT_NE(read_text(dir + "/capture.err").find("FFmpeg not found"), std::string::npos);
  EXPECT_NE(capture(dir, "data /nonexistent/dir/show.mp4"), 0);
  EXPECT_NE(read_text(dir + "/capture.err").find("cannot write /nonexistent/dir/show.mp4"), std::string::npos);
  EXPECT_NE(capture(dir, "nowhere show.mp4"), 0);
  EXPECT_NE(read_text(dir + "/capture.err").find("no raw5.xm in nowhere"), std::string::npos);
  EXPECT_NE(capture(dir, "--inspector --frames frames data"), 0);
  EXPECT_NE(read_text(dir + "/capture.err").find("--inspector draws into a video"), std::string::npos);
  EXPECT_NE(capture(dir, "--list-effects nowhere"), 0);
  EXPECT_EQ(read_text(dir + "/capture.err"), "mode13-capture: cannot read nowhere/raw5.xm\n");
  EXPECT_FALSE(fs::exists(dir + "/show.mp4"));
}

// The sixteen effects in order, each at the position the show starts it at, at a time
// that grows with the position (the test module's positions are all alike).
TEST(Capture, ListsTheEffects) {
  const std::string dir = capture_dir("capture_list");
  ASSERT_EQ(capture(dir, "--list-effects data"), 0);
  std::istringstream lines(read_text(dir + "/capture.out"));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "effect  name                      position  starts at");
  const struct {
    int number, position;
    const char* name;
  } some[] = {{1, 0, "logo feedback zoom"}, {4, 7, "swirl tunnel"}, {12, 26, "object on rings"}, {16, 37, "glow logo"}};
  std::map<int, std::pair<int, double>> listed;
  while (std::getline(lines, line)) {
    int number = 0, position = 0, minutes = 0;
    double seconds = 0;
    char name[64] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %63[a-z ] %d %d:%lf", &number, name, &position, &minutes, &seconds), 5) << line;
    listed[number] = {position, minutes * 60 + seconds};
    for (const auto& e : some) {
      if (e.number == number) {
        EXPECT_EQ(std::string(name).substr(0, std::string(e.name).size() + 1), std::string(e.name) + " ");
      }
    }
  }
  ASSERT_EQ(listed.size(), 16u);
  for (const auto& e : some) EXPECT_EQ(listed[e.number].first, e.position);
  const double per_position = listed[16].second / 37;  // 16 rows at speed 6 and 125 BPM: 1.92 s
  EXPECT_NEAR(per_position, 1.92, 0.01);
  for (const auto& [number, at] : listed) EXPECT_NEAR(at.second, at.first * per_position, 0.1) << number;
}

// The bright pixels in the top left corner of a capture's first frame (the show opens on
// black; only the overlay's text is bright there).
int bright_pixels_top_left(const std::string& file) {
  const std::string rgb = output_of("ffmpeg -v error -i '" + file + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
  int bright = 0;
  for (int y = 0; y < 120 && rgb.size() >= 960u * 720 * 3; ++y)
    for (int x = 0; x < 400; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(&rgb[(y * 960 + x) * 3]);
      bright += p[0] > 180 && p[1] > 180 && p[2] > 180;
    }
  return bright;
}

TEST(Capture, InspectorDrawnIntoTheVideo) {
  const std::string dir = capture_dir("capture_inspector");
  ASSERT_EQ(capture(dir, "--to 0.2 data plain.mp4"), 0) << read_text(dir + "/capture.err");
  ASSERT_EQ(capture(dir, "--inspector --to 0.2 data study.mp4"), 0) << read_text(dir + "/capture.err");
  EXPECT_EQ(probe(dir + "/study.mp4", "v:0")["width"], "960");
  EXPECT_EQ(bright_pixels_top_left(dir + "/plain.mp4"), 0);
  EXPECT_GT(bright_pixels_top_left(dir + "/study.mp4"), 500);
}

// Nothing in the folder but what the test put there.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Capture, ShowThatFailsLeavesNoFileBehind) {
  const std::string dir = capture_dir("capture_show_fails");
  fs::remove(dir + "/data/cred1.pcx");
  EXPECT_EQ(capture(dir, "data show.mp4"), 255);
  const std::string err = read_text(dir + "/capture.err");
  // The show's own line, its folder with the capture's way out, and the capture's end:
  // each said once.
  EXPECT_NE(read_text(dir + "/capture.out").find("cred1.pcx not found\n"), std::string::npos);
  EXPECT_NE(err.find("mode13: no cred1.pcx in " + dir +
                     "/data; give mode13-capture the folder that holds the show's files (DATA_DIR)\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("mode13-capture: nothing written: the show stopped with status 255 (its reason is above)\n"),
            std::string::npos)
      << err;

  write_bytes(dir + "/data/raw5.xm", std::vector<uint8_t>(600, 'x'));
  EXPECT_EQ(capture(dir, "data show.mp4"), 255);
  const std::string not_a_module = read_text(dir + "/capture.err");
  EXPECT_NE(not_a_module.find("MIDAS Error: Not a FastTracker 2 module\n"), std::string::npos) << not_a_module;
  EXPECT_EQ(not_a_module.find("Not a FastTracker 2 module", not_a_module.find("Not a FastTracker 2 module") + 1),
            std::string::npos)
      << "said once: " << not_a_module;
  EXPECT_EQ(files_in(dir), (std::vector<std::string>{"capture.err", "capture.out", "data"}));
}

// A module whose order list ends before the show's does: the capture ends with the music
// and says where; --to bounds any capture.
TEST(Capture, StopsWhereAShortModuleEnds) {
  const std::string dir = capture_dir("capture_short_module");
  write_bytes(dir + "/data/raw5.xm", write_xm(tone_module(5, 16, 2, 6, 125)));
  ASSERT_EQ(capture(dir, "--frames frames data"), 0) << read_text(dir + "/capture.err");
  EXPECT_NE(read_text(dir + "/capture.err")
                .find("the module's order list ends at position 5, during effect 3 (which ends at position 7)"),
            std::string::npos)
      << read_text(dir + "/capture.err");
  int pngs = 0;
  for (const auto& entry : fs::directory_iterator(dir + "/frames")) pngs += entry.path().extension() == ".png";
  EXPECT_NEAR(pngs * kTick, 5 * 16 * 0.12, 0.5);  // five positions of 16 rows at 120 ms a row

  fs::remove_all(dir + "/frames");
  ASSERT_EQ(capture(dir, "--to 1 --frames frames data"), 0);
  pngs = 0;
  for (const auto& entry : fs::directory_iterator(dir + "/frames")) pngs += entry.path().extension() == ".png";
  EXPECT_EQ(pngs, static_cast<int>(std::ceil(1 / kTick)));
}

TEST(Capture, EffectRange) {
  const std::string dir = capture_dir("capture_effects");
  auto frames_of = [&](const std::string& args, const std::string& env) {
    fs::remove_all(dir + "/frames");
    EXPECT_EQ(capture(dir, args + " --frames frames data", env), 0);
    int pngs = 0;
    for (const auto& entry : fs::directory_iterator(dir + "/frames")) pngs += entry.path().extension() == ".png";
    return pngs;
  };
  // Positions 34 to 36 of 16 rows at 120 ms a row.
  EXPECT_NEAR(frames_of("--from-effect 15 --to-effect 15", "") * kTick, 3 * 16 * 0.12, 2 * kTick);
  // The show's own start setting works for the capture too.
  EXPECT_NEAR(frames_of("--to-effect 15", "MODE13_START_EFFECT=15") * kTick, 3 * 16 * 0.12, 2 * kTick);
}

// An ffmpeg ahead of the real one on PATH that only leaves a mark that it was started.
std::string path_with_marking_ffmpeg(const std::string& dir) {
  fs::create_directories(dir + "/fake_bin");
  std::FILE* f = std::fopen((dir + "/fake_bin/ffmpeg").c_str(), "w");
  std::fprintf(f, "#!/bin/sh\ntouch '%s/ffmpeg_started'\nexit 1\n", dir.c_str());
  std::fclose(f);
  fs::permissions(dir + "/fake_bin/ffmpeg", fs::perms::owner_all);
  return "PATH='" + dir + "/fake_bin':\"$PATH\"";
}

int line_count(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// What the command line cannot mean is refused in one line that names the option, before
// the show renders or FFmpeg starts, and no output is made. The test module's show lasts
// 39 positions of 1.92 s.
TEST(Capture, RefusesWhatTheCommandLineCannotMean) {
  const std::string dir = capture_dir("capture_refusals");
  const std::string path = path_with_marking_ffmpeg(dir);
  const struct {
    const char* args;
    const char* names;
  } cases[] = {
      {"--from 400 --to 500 data show.mp4", "--from 400"},
      {"--to 80 data show.mp4", "--to 80"},
      {"--from 80 --frames frames data", "--from 80"},
      {"--from -1 data show.mp4", "--from"},
      {"--from 3 --to 2 data show.mp4", "--to"},
      {"--to 0 data show.mp4", "--to"},
      {"--from ten data show.mp4", "--from ten"},
      {"--from-effect 0 data show.mp4", "--from-effect 0"},
      {"--to-effect 17 data show.mp4", "--to-effect 17"},
      {"--from-effect 5 --to-effect 3 data show.mp4", "--from-effect 5"},
      {"--from-effect 15 --from 10 data show.mp4", "--from 10"},  // effect 15 lasts 5.8 s
      {"--preset bogus data show.mp4", "--preset bogus"},
      {"--quality 52 data show.mp4", "--quality 52"},
      {"--quality -1 data show.mp4", "--quality -1"},
      {"--quality 18x data show.mp4", "--quality 18x"},
      {"--size 320 data show.mp4", "--size 320"},
      {"--size 321x200 data show.mp4", "--size 321x200"},
      {"--size 640x480x2 data show.mp4", "--size 640x480x2"},
      {"--bogus data show.mp4", "--bogus"},
      {"--lossless --frames frames data", "--lossless"},
      {"data show.avi", "show.avi"},
      {"--from", "--from"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(capture(dir, c.args, path), 2) << c.args;
    const std::string err = read_text(dir + "/capture.err");
    EXPECT_EQ(line_count(err), 1) << c.args << ": " << err;
    EXPECT_EQ(err.rfind("mode13-capture: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.names), std::string::npos) << c.args << ": " << err;
    EXPECT_EQ(read_text(dir + "/capture.out"), "") << c.args;  // the show never started
    EXPECT_FALSE(fs::exists(dir + "/ffmpeg_started")) << c.args;
    EXPECT_FALSE(fs::exists(dir + "/show.mp4") || fs::exists(dir + "/show.avi") || fs::exists(dir + "/frames"))
        << c.args;
  }
  // The figures a refusal gives are the show's own.
  capture(dir, "--to 500 data show.mp4", path);
  EXPECT_NE(read_text(dir + "/capture.err").find("effects 1 to 16 last 74.9 s"), std::string::npos)
      << read_text(dir + "/capture.err");
}

// An earlier capture is kept unless --force says to replace it.
TEST(Capture, KeepsAnExistingOutputUnlessForced) {
  const std::string dir = capture_dir("capture_existing");
  const std::vector<uint8_t> earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  write_bytes(dir + "/show.mp4", earlier);
  EXPECT_EQ(capture(dir, "--to 0.2 data show.mp4", path_with_marking_ffmpeg(dir)), 2);
  const std::string err = read_text(dir + "/capture.err");
  EXPECT_EQ(err, "mode13-capture: show.mp4 exists: give --force to replace it\n");
  EXPECT_EQ(read_text(dir + "/show.mp4"), "earlier");
  EXPECT_FALSE(fs::exists(dir + "/ffmpeg_started"));

  ASSERT_EQ(capture(dir, "--force --to 0.2 data show.mp4"), 0) << read_text(dir + "/capture.err");
  EXPECT_EQ(probe(dir + "/show.mp4", "v:0")["width"], "960");

  fs::create_directories(dir + "/frames");
  write_bytes(dir + "/frames/notes.txt", earlier);
  EXPECT_EQ(capture(dir, "--to 0.2 --frames frames data"), 2);
  EXPECT_NE(read_text(dir + "/capture.err").find("--frames frames is not empty: give --force"), std::string::npos);
  EXPECT_EQ(files_in(dir + "/frames"), std::vector<std::string>{"notes.txt"});
  ASSERT_EQ(capture(dir, "--force --to 0.2 --frames frames data"), 0);
  EXPECT_EQ(files_in(dir + "/frames").size(), 1u + 1u + static_cast<size_t>(std::ceil(0.2 / kTick)));
}

// --help is the usage on standard output, status 0, and never a file's name.
TEST(Capture, HelpOfTheTools) {
  const std::string dir = fresh_test_dir("capture_help");
  const std::string tools_dir = fs::path(MODE13_DATA_BINARY).parent_path().string();
  const struct {
    std::string binary;
    const char* usage;
  } tools[] = {{MODE13_CAPTURE, "usage: mode13-capture "},
               {MODE13_DATA_BINARY, "usage: mode13-data "},
               {tools_dir + "/mode13-song-render", "usage: mode13-song-render "}};
  for (const auto& tool : tools) {
    ASSERT_TRUE(fs::exists(tool.binary)) << tool.binary << " is not built";
    for (const char* help : {"--help", "-h"}) {
      const int raw = std::system(("cd '" + dir + "' && '" + tool.binary + "' " + help + " >out.txt 2>err.txt").c_str());
      EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << tool.binary << " " << help;
      EXPECT_EQ(read_text(dir + "/out.txt").rfind(tool.usage, 0), 0u) << tool.binary;
      EXPECT_EQ(read_text(dir + "/err.txt"), "") << tool.binary;
    }
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"err.txt", "out.txt"})) << tool.binary;
  }
}

// Frames as RGB bytes, one after another, as ffmpeg decodes them (every frame as stored).
std::string decoded_rgb(const std::string& input) {
  return output_of("ffmpeg -v error -i '" + input + "' -fps_mode passthrough -f rawvideo -pix_fmt rgb24 -");
}

// Every 320x200 RGB frame with each pixel made an n x m block (m = n unless given).
std::string blown_up(const std::string& frames, int n, int m = 0) {
  m = m > 0 ? m : n;
  const size_t frame_bytes = 320 * 200 * 3;
  std::string out;
  out.reserve(frames.size() * n * m);
  for (size_t at = 0; at + frame_bytes <= frames.size(); at += frame_bytes)
    for (int y = 0; y < 200 * m; ++y)
      for (int x = 0; x < 320 * n; ++x) out.append(frames, at + ((y / m) * 320 + x / n) * 3, 3);
  return out;
}

// At 320x200 and its whole multiples a video holds the rendered pixels themselves: a
// lossless one bit for bit, each pixel an N x N block; a lossy one near them, unscaled.
TEST(Capture, OriginalPixelsInTheVideo) {
  const std::string dir = capture_dir("capture_original_pixels");
  const std::string range = "--from 12 --to 12.15";
  ASSERT_EQ(capture(dir, range + " --frames frames data"), 0) << read_text(dir + "/capture.err");
  const std::string frames = decoded_rgb(dir + "/frames/frame%06d.png");
  ASSERT_EQ(frames.size(), 320u * 200 * 3 * static_cast<size_t>(std::ceil(12.15 / kTick) - std::ceil(12 / kTick)));
  const std::set<char> values(frames.begin(), frames.end());
  ASSERT_GT(values.size(), 16u) << "the range shows a picture, not a plain screen";

  const struct {
    const char* args;
    const char* file;
    int times;
    bool lossless;
  } cases[] = {{"--lossless", "archive.mkv", 1, true},
               {"--lossless --size 640x400", "archive.mp4", 2, true},
               {"--size 320x200", "plain.mp4", 1, false}};
  for (const auto& c : cases) {
    ASSERT_EQ(capture(dir, range + " " + c.args + " data " + c.file), 0) << read_text(dir + "/capture.err");
    const auto video = probe(dir + "/" + c.file, "v:0");
    EXPECT_EQ(video.at("width"), std::to_string(320 * c.times)) << c.args;
    EXPECT_EQ(video.at("height"), std::to_string(200 * c.times)) << c.args;
    const std::string decoded = decoded_rgb(dir + "/" + c.file);
    const std::string expected = blown_up(frames, c.times);
    ASSERT_EQ(decoded.size(), expected.size()) << c.args;
    if (c.lossless) {
      EXPECT_TRUE(decoded == expected) << c.args;
      continue;
    }
    double difference = 0;
    for (size_t i = 0; i < decoded.size(); ++i)
      difference += std::abs(static_cast<unsigned char>(decoded[i]) - static_cast<unsigned char>(expected[i]));
    EXPECT_LT(difference / static_cast<double>(decoded.size()), 4.0) << c.args;
  }
}

// --filter draws the video with the window's scaler: sharp at 1600x1200 makes every
// rendered pixel one 5x6 block, bit for bit in a lossless video; crt draws 400 scanlines
// there, each page row's first line brighter than its second, about as bright in all.
TEST(Capture, FiltersDrawTheVideoAsTheWindowDoes) {
  const std::string dir = capture_dir("capture_filters");
  const std::string range = "--from 12 --to 12.05 --lossless --size 1600x1200";
  ASSERT_EQ(capture(dir, "--from 12 --to 12.05 --frames frames data"), 0) << read_text(dir + "/capture.err");
  const std::string frames = decoded_rgb(dir + "/frames/frame%06d.png");
  ASSERT_EQ(capture(dir, range + " --filter sharp data sharp.mkv"), 0) << read_text(dir + "/capture.err");
  EXPECT_TRUE(decoded_rgb(dir + "/sharp.mkv") == blown_up(frames, 5, 6));

  ASSERT_EQ(capture(dir, range + " --filter crt data crt.mkv"), 0) << read_text(dir + "/capture.err");
  const std::string crt = decoded_rgb(dir + "/crt.mkv");
  const std::string blocks = blown_up(frames, 5, 6);
  ASSERT_EQ(crt.size(), blocks.size());
  const auto row_light = [](const std::string& rgb, size_t row) {
    double sum = 0;
    for (size_t i = row * 1600 * 3; i < (row + 1) * 1600 * 3; ++i) sum += static_cast<unsigned char>(rgb[i]);
    return sum;
  };
  int brighter_first = 0, lit_rows = 0;
  double crt_light = 0, sharp_light = 0;
  for (size_t row = 0; row < 200; ++row) {  // the first frame's page rows
    const double first = row_light(crt, 6 * row + 1), second = row_light(crt, 6 * row + 4);
    if (first + second < 1600 * 3 * 8) continue;  // nearly black: nothing to tell
    ++lit_rows;
    brighter_first += first > second;
    for (size_t line = 6 * row; line < 6 * row + 6; ++line)
      crt_light += row_light(crt, line), sharp_light += row_light(blocks, line);
  }
  ASSERT_GT(lit_rows, 100);
  EXPECT_EQ(brighter_first, lit_rows) << "each page row's first scanline the brighter";
  EXPECT_NEAR(crt_light / sharp_light, 1.0, 0.1) << "the light kept";
}

}  // namespace
