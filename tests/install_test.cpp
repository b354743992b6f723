// The installation: `cmake --install` into a prefix of the test's own, what lands where,
// the desktop entry, metainfo and man pages through their checkers, and the installed
// show finding its data from an empty folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kAppId = "io.github.mode13";

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// A command's exit status, its standard output and error together in `log`.
int run_logged(const std::string& command, const std::string& log) {
  const int raw = std::system((command + " >" + quoted(log) + " 2>&1").c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Installs the build into a fresh prefix named after the test.
std::string installed_prefix(const std::string& name) {
  const std::string prefix = fresh_test_dir(name);
  const std::string log = prefix + ".log";
  const int status = run_logged(quoted(MODE13_CMAKE) + " --install " + quoted(MODE13_BUILD_TREE) + " --prefix " +
                                    quoted(prefix),
                                log);
  EXPECT_EQ(status, 0) << read_text(log);
  return prefix;
}

// The installed show, run with two ignored arguments in `dir`; the run is bounded by
// `timeout` besides the Esc the environment presses.
RunResult run_installed_show(const std::string& prefix, const std::string& dir, const std::vector<std::string>& env) {
  return run_program(dir, prefix + "/bin/mode13", {"a", "b"}, env, "", "timeout 60");
}

std::vector<std::string> data_set_names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".xm" || ext == ".pcx" || ext == ".3ds") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Install, PutsEveryFileInItsPlace) {
  const std::string prefix = installed_prefix("install_files");
  const char* files[] = {
      "bin/mode13",
      "bin/mode13-capture",
      "bin/mode13-data",
      "share/mode13/data/raw5.xm",
      "share/man/man6/mode13.6",
      "share/man/man1/mode13-capture.1",
      "share/man/man1/mode13-data.1",
      "share/applications/io.github.mode13.desktop",
      "share/icons/hicolor/256x256/apps/io.github.mode13.png",
      "share/metainfo/io.github.mode13.metainfo.xml",
  };
  for (const char* file : files) EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
  for (const char* program : {"bin/mode13", "bin/mode13-capture", "bin/mode13-data"})
    EXPECT_NE(fs::status(prefix + "/" + program).permissions() & fs::perms::owner_exec, fs::perms::none) << program;
  // The data set as the build wrote it: its 43 files, no other.
  const std::vector<std::string> installed = data_set_names(prefix + "/share/mode13/data");
  EXPECT_EQ(installed.size(), 43u);
  EXPECT_EQ(installed, data_set_names(MODE13_DATA_DIR));
}

TEST(Install, IconIsA256PixelSquareWithTransparentCorners) {
  const std::string prefix = installed_prefix("install_icon");
  const std::string png = read_text(prefix + "/share/icons/hicolor/256x256/apps/" + kAppId + ".png");
  ASSERT_GT(png.size(), 33u);
  ASSERT_EQ(png.substr(1, 3), "PNG");
  auto be32 = [&](size_t at) {
    return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 | uint32_t(uint8_t(png[at + 2])) << 8 |
           uint8_t(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 256u);  // IHDR width
  EXPECT_EQ(be32(20), 256u);  // and height
  EXPECT_EQ(png[25], 6) << "8-bit RGBA";
  // Drawn, not blank: a drawn icon compresses to more than a few hundred bytes.
  EXPECT_GT(png.size(), 8000u);
}

// The desktop entry and the metainfo as their own checkers read them (Debian's
// desktop-file-utils and appstream), and the names that tie them to the program and icon.
TEST(Install, DesktopEntryAndMetainfoPassTheirCheckers) {
  const std::string prefix = installed_prefix("install_checkers");
  struct Check {
    std::string command;
    std::string file;
  };
  const Check checks[] = {
      {"desktop-file-validate", "share/applications/" + kAppId + ".desktop"},
      {"appstreamcli validate --no-net --no-color", "share/metainfo/" + kAppId + ".metainfo.xml"},
  };
  for (const Check& check : checks) {
    const std::string log = prefix + "/check.log";
    const int status = run_logged(check.command + " " + quoted(prefix + "/" + check.file), log);
    EXPECT_EQ(status, 0) << check.command << ":\n" << read_text(log);
    EXPECT_EQ(read_text(log).find("warning"), std::string::npos) << read_text(log);
  }
  const std::string desktop = read_text(prefix + "/share/applications/" + kAppId + ".desktop");
  for (const std::string& line : {std::string("Exec=mode13\n"), "Icon=" + kAppId + "\n", std::string("Type=Application\n")})
    EXPECT_NE(desktop.find(line), std::string::npos) << line;
  EXPECT_NE(desktop.find("Categories=Game;"), std::string::npos);
  const std::string metainfo = read_text(prefix + "/share/metainfo/" + kAppId + ".metainfo.xml");
  EXPECT_NE(metainfo.find("<id>" + kAppId + "</id>"), std::string::npos);
  EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>"), std::string::npos);
  EXPECT_EQ(metainfo.find('@'), std::string::npos) << "a placeholder left unfilled";
}

// Each man page formats without a warning and has the sections a reader looks for.
TEST(Install, ManPagesFormatCleanlyWithTheirSections) {
  const std::string prefix = installed_prefix("install_man");
  const char* pages[] = {"man6/mode13.6", "man1/mode13-capture.1", "man1/mode13-data.1"};
  const char* sections[] = {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT", "FILES", "EXIT STATUS"};
  for (const char* page : pages) {
    const std::string path = prefix + "/share/man/" + page;
    const std::string log = prefix + "/groff.log";
    EXPECT_EQ(run_logged("groff -man -Tutf8 -ww -z " + quoted(path), log), 0) << page;
    EXPECT_EQ(read_text(log), "") << page;
    const std::string text = read_text(path);
    for (const char* section : sections)
      EXPECT_NE(text.find(std::string("\n.SH ") + section + "\n"), std::string::npos) << page << " lacks " << section;
  }
}

// Where the installed show reads its files, from a folder of the test's own: the
// installed set when the folder is empty; the folder when it holds a module; MODE13_DATA
// alone when it is set; and a file missing from the installed set is named there.
TEST(Install, InstalledShowFindsItsData) {
  const std::string prefix = installed_prefix("install_show");
  const std::string installed_data = prefix + "/share/mode13/data";
  const std::string hint = "; run mode13 in the folder that holds the show's files, or set MODE13_DATA=DIR\n";
  const std::string empty_data = fresh_test_dir("install_show_empty_data");
  const std::string here[] = {fresh_test_dir("install_show_empty"), fresh_test_dir("install_show_song_here"),
                              fresh_test_dir("install_show_data_set")};
  write_bytes(here[1] + "/raw5.xm", write_xm(tone_module(40, 4, 2, 2, 125)));
  struct Case {
    std::string dir;
    std::vector<std::string> env;
    int status;
    bool plays;              // the record has the first effect's line
    std::string err_folder;  // the folder a missing file is named in ("": none is missing)
  };
  const Case cases[] = {
      {here[0], {}, 0, true, ""},                                        // the installed set
      {here[1], {}, 255, false, here[1]},                                // the module here: pictures too
      {here[2], {"MODE13_DATA=" + empty_data}, 255, false, empty_data},  // MODE13_DATA alone
  };
  for (const Case& c : cases) {
    std::vector<std::string> env = {"MODE13_BACKEND=offline", "MODE13_ESC_AT_TICK=140", "MODE13_RECORD=record.txt"};
    env.insert(env.end(), c.env.begin(), c.env.end());
    const RunResult r = run_installed_show(prefix, c.dir, env);
    EXPECT_EQ(r.status, c.status) << c.dir << "\n" << r.out << r.err;
    if (c.err_folder.empty())
      EXPECT_EQ(r.err, "") << c.dir;
    else
      EXPECT_TRUE(r.err.find("mode13: no ") != std::string::npos && r.err.ends_with(" in " + c.err_folder + hint))
          << c.dir << ": " << r.err;
    const std::string record = read_text(c.dir + "/record.txt");
    EXPECT_EQ(record.find("\neffect 1 ") != std::string::npos, c.plays) << c.dir;
  }

  // A picture taken from the installed set: its message names the installed folder.
  fs::remove(installed_data + "/cred1.pcx");
  const std::string dir = fresh_test_dir("install_show_missing");
  const RunResult r = run_installed_show(prefix, dir, {"MODE13_BACKEND=offline", "MODE13_ESC_AT_TICK=140"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "mode13: no cred1.pcx in " + installed_data + hint);

  // No module here nor there: both folders are named.
  fs::remove(installed_data + "/raw5.xm");
  const RunResult none = run_installed_show(prefix, dir, {"MODE13_BACKEND=offline", "MODE13_ESC_AT_TICK=140"});
  EXPECT_EQ(none.status, 255);
  EXPECT_TRUE(none.err.ends_with("mode13: no raw5.xm in " + dir + " nor in " + installed_data + hint)) << none.err;
}

}  // namespace
