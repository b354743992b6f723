// The built program from the command line to its last line, on the offline backend.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/test_support.h"

namespace {

// Environment for runs that need nothing but the offline backend.
const std::vector<std::string> kOffline = {"MODE13_BACKEND=offline"};
// Standard output up to the show itself. kClosing follows it when the show plays to its end.
const std::string kLoading =
    "loading da modulah...\ninitializing da demo\n  unpacking&loading data&graphics..\n"
    "  3d allocation&loading..\n  calculating da oldskool..\n";
const std::string kClosing = "hutasten tehty, mutta parhaita ollaan suatana!\n";

// A fresh data folder with a 40-position song as raw5.xm, one position more than the song that
// ends the show at its last position.
std::string dir_with_short_song(const std::string& name) {
  const std::string dir = fresh_data_dir(name);
  write_bytes(dir + "/raw5.xm", write_xm(tone_module(40, 4, 2, 2, 125)));
  return dir;
}

// A lone -? or -?x prints the options, exits with 0 and sets no display mode: the record holds no
// "mode" line.
TEST(ProgramEntry, HelpPrintsTheOptionsAndStartsNothing) {
  const std::string dir = fresh_test_dir("help");
  for (const char* arg : {"-?", "-?x"}) {
    RunResult r = run_show_binary(dir, {arg}, {"MODE13_BACKEND=offline", "MODE13_RECORD=record.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "\n\n Options available in da zumpa:\n       -? = this help\n"
              " -mjusica = let's you select soundcard manually\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_text(dir + "/record.txt").find("mode"), std::string::npos);
  }
}

// The hint comes before the loading line only when no argument is given. Two -?, a misspelled
// option or a stray word print neither help nor hint. The folder holds no song, so each of those
// runs stops after the loading line with status 255.
TEST(ProgramEntry, HintOnlyWithoutArguments) {
  const std::string dir = fresh_test_dir("hint");
  RunResult none = run_show_binary(dir, {}, kOffline);
  EXPECT_EQ(none.out.rfind("-? for help...\nloading da modulah...\n", 0), 0u) << none.out;
  for (std::vector<std::string> args : {std::vector<std::string>{"-?", "-?"}, {"-mjusic"}, {"x"}}) {
    RunResult r = run_show_binary(dir, args, kOffline);
    EXPECT_EQ(r.out, "loading da modulah...\n") << args[0];
    EXPECT_EQ(r.status, 255);
  }
}

// A missing file is named together with the folder searched and a line telling how to point the
// show at its data.
TEST(ProgramEntry, MissingFilesNameTheFolderSearched) {
  const std::string dir = fresh_test_dir("missing");
  const std::string hint = "; run mode13 in the folder that holds the show's files, or set MODE13_DATA=DIR\n";
  RunResult r = run_show_binary(dir, {"a", "b"}, kOffline);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "MIDAS Error: File does not exist\nmode13: no raw5.xm in " + dir + hint);

  // A picture missing from the data folder: its own message, then the folder.
  const std::string data = dir_with_short_song("missing_picture");
  std::remove((data + "/cred1.pcx").c_str());
  // The run starts in the empty folder while MODE13_DATA points at the data, so the message names
  // the data folder.
  RunResult picture = run_show_binary(dir, {"a", "b"}, {"MODE13_BACKEND=offline", "MODE13_DATA=" + data});
  EXPECT_EQ(picture.status, 255);
  EXPECT_NE(picture.out.find("cred1.pcx not found\n"), std::string::npos) << picture.out;
  EXPECT_EQ(picture.err, "mode13: no cred1.pcx in " + data + hint);
}

// A data folder given with a trailing slash works from any starting folder.
TEST(ProgramEntry, DataFolderFromTheEnvironment) {
  const std::string data = dir_with_short_song("data_elsewhere");
  RunResult r = run_show_binary(fresh_test_dir("started_elsewhere"), {"a", "b"},
                                {"MODE13_BACKEND=offline", "MODE13_DATA=" + data + "/"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kLoading + kClosing);
}

// A data file that is there but cannot be read, or holds far more than its kind may (an
// endless stream, say), is named with the reason, never reported as missing, and never
// read until memory runs out.
TEST(ProgramEntry, UnreadableAndOversizedDataFilesSayWhy) {
  namespace fs = std::filesystem;
  // Which file to damage, how to damage it, and what must appear on stderr.
  struct Case {
    const char* file;
    void (*damage)(const fs::path&);
    const char* first_line;  // the show's own line for the kind, when it has one
    const char* reason;
  };
  // Replaces the file with an empty directory.
  const auto folder = [](const fs::path& p) { fs::remove(p), fs::create_directory(p); };
  // A link named after itself, so opening it loops.
  const auto loop = [](const fs::path& p) { fs::remove(p), fs::create_symlink(p.filename(), p); };
  // A link to /dev/zero, which reads without end.
  const auto endless = [](const fs::path& p) { fs::remove(p), fs::create_symlink("/dev/zero", p); };
  const auto huge = [](const fs::path& p) {  // a copy of its own: the folder links to the data set
    const fs::path real = fs::canonical(p);
    fs::remove(p);
    fs::copy_file(real, p);
    // 17 MiB, one over the 16 MiB allowed for a mesh.
    fs::resize_file(p, uintmax_t{17} << 20);
  };
  // Each kind has its own size limit. Only the module's loader prints a line of its own before the
  // show's message.
  const Case cases[] = {
      {"raw5.xm", folder, "MIDAS Error: Unable to read file\n", ": Is a directory"},
      {"raw5.xm", loop, "MIDAS Error: Unable to read file\n", ": Too many levels of symbolic links"},
      {"raw5.xm", endless, "MIDAS Error: Unable to read file\n", " holds more than 64 MiB, too much for a module"},
      {"greets.pcx", folder, "", ": Is a directory"},
      {"greets.pcx", endless, "", " holds more than 4 MiB, too much for a picture"},
      {"hieno.3ds", loop, "", ": Too many levels of symbolic links"},
      {"hieno.3ds", huge, "", " holds more than 16 MiB, too much for a mesh"},
  };
  for (const Case& c : cases) {
    const std::string dir = dir_with_short_song("unreadable");
    const fs::path path = fs::path(dir) / c.file;
    c.damage(path);
    const RunResult r = run_show_binary(dir, {"a", "b"}, kOffline);
    EXPECT_EQ(r.status, 255) << c.file << c.reason;
    // Reasons beginning with a colon are system errors and follow "cannot read" and the path. Size
    // reasons follow the path directly.
    const std::string said = c.reason[0] == ':' ? "cannot read " + path.string() + c.reason : path.string() + c.reason;
    EXPECT_EQ(r.err, std::string(c.first_line) + "mode13: " + said + "\n");
    // The file exists, so neither the not-found nor the cannot-open message may appear.
    EXPECT_EQ(r.out.find("not found"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("can't open"), std::string::npos) << r.out;
  }
}

// Every file the run was asked to write is checked when it is opened and when it is
// closed: one line with the reason, the show goes on as it would have, and its status is
// 1 instead of 0.
TEST(ProgramEntry, OutputsThatCannotBeWrittenSaySoAndFailTheRun) {
  const std::string dir = dir_with_short_song("unwritable");
  std::filesystem::create_directory(dir + "/folder");
  // Esc at tick 30 keeps each run short. The good run gives the output that the failing runs must
  // match.
  const std::vector<std::string> run = {"MODE13_BACKEND=offline", "MODE13_ESC_AT_TICK=30"};
  const RunResult good = run_show_binary(dir, {"a", "b"}, run);
  ASSERT_EQ(good.status, 0) << good.err;
  struct Case {
    const char* setting;
    std::string value;
    std::string line;
  };
  // A directory, a missing parent folder, and /dev/full, which opens but fails when written.
  const Case cases[] = {
      {"MODE13_RECORD", dir + "/folder", "cannot write the record " + dir + "/folder: Is a directory"},
      {"MODE13_RECORD", dir + "/none/r.txt", "cannot write the record " + dir + "/none/r.txt: No such file or directory"},
      {"MODE13_RECORD", "/dev/full", "cannot write the record /dev/full: No space left on device"},
      {"MODE13_AUDIO_WAV", dir + "/folder", "cannot write the music " + dir + "/folder: Is a directory"},
      {"MODE13_AUDIO_WAV", "/dev/full", "cannot write the music /dev/full: No space left on device"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> env = run;
    env.push_back(std::string(c.setting) + "=" + c.value);
    const RunResult r = run_show_binary(dir, {"a", "b"}, env);
    // Status 1 rather than 255, while stdout below shows that the show itself played as usual.
    EXPECT_EQ(r.status, 1) << c.setting << "=" << c.value;
    EXPECT_EQ(r.err, "mode13: " + c.line + "\n");
    EXPECT_EQ(r.out, good.out);
  }
}

TEST(ProgramEntry, BrokenModulesHaveTheirOwnMessages) {
  const std::string dir = fresh_test_dir("broken");
  // A valid module's bytes; the second case keeps only the first 400 of them.
  std::vector<uint8_t> song = write_xm(tone_module(4, 4, 2, 2, 125));
  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  };
  // 500 bytes of 'x' are no module at all, and a cut copy is truncated. Both stop the run with
  // 255, with only the loader's line on stderr.
  const Case cases[] = {
      {std::vector<uint8_t>(500, 'x'), "MIDAS Error: Not a FastTracker 2 module\n"},
      {std::vector<uint8_t>(song.begin(), song.begin() + 400), "MIDAS Error: Module file is truncated\n"},
  };
  for (const Case& c : cases) {
    write_bytes(dir + "/raw5.xm", c.bytes);
    RunResult r = run_show_binary(dir, {"a", "b"}, kOffline);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, c.message);
  }
}

TEST(ProgramEntry, ShowRunsToItsClosingLine) {
  // One and three ticks a frame both play through to the closing line.
  for (const char* ticks : {"1", "3"}) {
    const std::string dir = dir_with_short_song(std::string("whole_show_") + ticks);
    RunResult r = run_show_binary(dir, {"a", "b"},
                                  {"MODE13_BACKEND=offline", std::string("MODE13_TICKS_PER_FRAME=") + ticks});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kLoading + kClosing);
  }
}

TEST(ProgramEntry, SongThatEndsAtTheLastPositionEndsTheShow) {
  // 39 positions: the order list runs out where the last effect would end.
  const std::string dir = fresh_data_dir("song_end");
  write_bytes(dir + "/raw5.xm", write_xm(tone_module(39, 4, 2, 2, 125)));
  RunResult r = run_show_binary(dir, {"a", "b"}, kOffline);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kLoading + kClosing);
}

// Starting at effect 15 skips effect 14 entirely. The record shows effect 15 at position 34 and
// effect 16 at position 37.
TEST(ProgramEntry, StartsAtTheEffectAskedFor) {
  const std::string dir = dir_with_short_song("start_effect");
  RunResult r = run_show_binary(dir, {"a", "b"},
                                {"MODE13_BACKEND=offline", "MODE13_START_EFFECT=15", "MODE13_RECORD=record.txt"});
  EXPECT_EQ(r.status, 0);
  const std::string record = read_text(dir + "/record.txt");
  EXPECT_EQ(record.find("effect 14 "), std::string::npos);
  EXPECT_NE(record.find("effect 15 position 34 "), std::string::npos) << record.substr(0, 200);
  EXPECT_NE(record.find("effect 16 position 37 "), std::string::npos);
}

TEST(ProgramEntry, EscEndsTheShowAtOnce) {
  const std::string dir = dir_with_short_song("esc");
  RunResult r = run_show_binary(
      dir, {"a", "b"},
      {"MODE13_BACKEND=offline", "MODE13_ESC_AT_TICK=30", "MODE13_RECORD=record.txt"});
  EXPECT_EQ(r.status, 0);
  // After Esc this line replaces the closing line, and it has no newline.
  EXPECT_EQ(r.out, kLoading + "no harmittaa paljon...");
  const std::string record = read_text(dir + "/record.txt");
  // Text mode comes back right after the frame of tick 30.
  EXPECT_NE(record.find("mode 3"), std::string::npos);
  // The text from the last "mode" to the end must be "mode 3 tick" and the last tick number, so
  // switching back to text mode is the record's final entry.
  EXPECT_EQ(record.substr(record.rfind("mode")), "mode 3 tick " + record.substr(record.rfind("tick ") + 5));
}

// --watch reads nothing again offline, so that every run stays the same: it says so.
TEST(ProgramEntry, WatchOfflineSaysItActsInTheWindowAndChangesNothing) {
  const std::string dir = dir_with_short_song("watch_offline");
  // Both runs use the same settings, so --watch is the only difference.
  const std::vector<std::string> env = {"MODE13_BACKEND=offline", "MODE13_ESC_AT_TICK=30", "MODE13_RECORD=record.txt"};
  const RunResult plain = run_show_binary(dir, {"a", "b"}, env);
  const std::string plain_record = read_text(dir + "/record.txt");
  const RunResult watched = run_show_binary(dir, {"a", "b", "--watch"}, env);
  EXPECT_EQ(watched.status, 0);
  EXPECT_EQ(watched.err, "mode13: --watch acts in the window; the offline show reads its files once\n");
  EXPECT_EQ(watched.out, plain.out);
  // The record must match byte for byte: offline, --watch changes nothing.
  EXPECT_EQ(read_text(dir + "/record.txt"), plain_record);
}

TEST(ProgramEntry, FrameStatsAlsoAfterEsc) {
  const std::string dir = dir_with_short_song("stats_esc");
  RunResult r = run_show_binary(
      dir, {"a", "b"}, {"MODE13_BACKEND=offline", "MODE13_ESC_AT_TICK=30", "MODE13_FRAME_STATS=1"});
  EXPECT_EQ(r.status, 0);
  int pictures = -1, ticks = -1, frames = -1, late = -1;
  // The four counts are parsed out of the stderr line.
  ASSERT_EQ(std::sscanf(r.err.c_str(), "mode13: %d pictures shown in %d ticks; %d frames drawn, %d of them", &pictures,
                        &ticks, &frames, &late), 4) << r.err;
  EXPECT_EQ(ticks, 30);
  // One picture a tick offline; the 30th frame is drawn, but Esc arrives while its copy
  // waits for tick 30.
  EXPECT_EQ(pictures, 29);
  // All thirty ticks drew a frame, one per tick.
  EXPECT_EQ(frames, 30);
}

// Pictures taken every 10 ticks, before Esc at 30, must include frame000000 and frame000020 in the
// folder.
TEST(ProgramEntry, FramePicturesGoIntoTheirFolderOrSaySoOnce) {
  const std::string dir = dir_with_short_song("frame_pictures");
  std::filesystem::create_directory(dir + "/frames");
  const std::vector<std::string> env = {"MODE13_BACKEND=offline", "MODE13_ESC_AT_TICK=30", "MODE13_FRAMES_EVERY=10"};
  auto with_folder = [&](const std::string& folder) {
    std::vector<std::string> e = env;
    e.push_back("MODE13_FRAMES_DIR=" + folder);
    return e;
  };
  RunResult written = run_show_binary(dir, {"a", "b"}, with_folder(dir + "/frames"));
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.err, "");
  EXPECT_TRUE(std::filesystem::exists(dir + "/frames/frame000000.png"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/frames/frame000020.png"));

  // A missing folder is reported once with status 1, and the show's output is unchanged.
  RunResult refused = run_show_binary(dir, {"a", "b"}, with_folder(dir + "/nowhere"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, written.out);
  EXPECT_EQ(refused.err,
            "mode13: cannot write the frame pictures into " + dir + "/nowhere: No such file or directory\n");
}

TEST(ProgramEntry, RefreshWarningWaitsForAKey) {
  const std::string dir = dir_with_short_song("warning");
  // With a failed refresh sync the show prints the warning before loading.
  const std::vector<std::string> env = {"MODE13_BACKEND=offline", "MODE13_REFRESH_FAILS=1"};
  const std::string warning =
      "Warning! Unable to synchronize to display refresh!\n"
      "This can lead to problems in music output and flickering.\n"
      "This usually happens only when running under Windows 95 - please consider\n"
      "running DOS programs in DOS instead.\n"
      "Press Esc to quit or any other key to continue\n";
  // The last argument is the run's input. Esc quits right after the warning, with status 0.
  RunResult esc = run_show_binary(dir, {"a", "b"}, env, "\x1b");
  EXPECT_EQ(esc.status, 0);
  EXPECT_EQ(esc.out, warning);
  for (const char* input : {"x", "", "\x1b[A", "\x1bOP"}) {  // any other key (an arrow, F1), or no input
    RunResult go_on = run_show_binary(dir, {"a", "b"}, env, input);
    EXPECT_EQ(go_on.status, 0);
    EXPECT_EQ(go_on.out, warning + kLoading + kClosing);
  }
}

// The input 7 is refused with "Invalid choice.", and the later answers settle the sound card,
// mixing rate and output mode menus.
TEST(ProgramEntry, ManualSoundSetupAsksUntilAnswered) {
  const std::string dir = dir_with_short_song("setup");
  RunResult r = run_show_binary(dir, {"-mjusica"}, {"MODE13_BACKEND=offline", "MODE13_AUDIO_WAV=a.wav"},
                                "7\n1\n2\n1\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Select Sound Card\n  1: Silent output (no sound)\n"), std::string::npos);
  EXPECT_NE(r.out.find("Invalid choice."), std::string::npos);
  EXPECT_NE(r.out.find("Select Mixing Rate"), std::string::npos);
  EXPECT_NE(r.out.find("Select Output Mode"), std::string::npos);
  // 22050 Hz mono: the WAV header says so.
  const std::string wav = read_text(dir + "/a.wav");
  ASSERT_GT(wav.size(), 44u);
  // In a WAV header, byte 22 holds the channel count and bytes 24 on hold the sample rate,
  // little-endian. The two low bytes suffice for 22050 and 44100.
  EXPECT_EQ(static_cast<uint8_t>(wav[22]), 1);
  EXPECT_EQ(static_cast<uint8_t>(wav[24]) | static_cast<uint8_t>(wav[25]) << 8, 22050);
}

// Esc at the first menu takes the defaults, and the later menus are never shown.
TEST(ProgramEntry, EscInTheSoundSetupTakesTheDefaults) {
  const std::string dir = dir_with_short_song("setup_esc");
  RunResult r = run_show_binary(dir, {"-mjusica"}, {"MODE13_BACKEND=offline", "MODE13_AUDIO_WAV=a.wav"},
                                "\x1b\n9\n9\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("Select Mixing Rate"), std::string::npos) << "the menus after Esc take their defaults";
  const std::string wav = read_text(dir + "/a.wav");
  ASSERT_GT(wav.size(), 44u);
  // The defaults: two channels at 44100 Hz.
  EXPECT_EQ(static_cast<uint8_t>(wav[22]), 2);
  EXPECT_EQ(static_cast<uint8_t>(wav[24]) | static_cast<uint8_t>(wav[25]) << 8, 44100);
}

}  // namespace
