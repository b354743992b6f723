// `mode13-data --check DIR`: the default set passes file by file, and each broken copy is
// named on its own line with what is wrong and what the show would do, status 1. Where
// the line says the show would stop, the show is run on the same copy to see it stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_support.h"
#include "tools/data/pcx_writer.h"
#include "tools/data/tds_writer.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file; when it cannot be opened, the stream iterators meet at once and the vector
// comes back empty.
std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file (never writes through whatever was at its place).
void replace_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  // fs::remove returns false rather than throwing when nothing is there, so this also creates a
  // file that a case deleted or that was never present.
  fs::remove(path);
  write_bytes(path, bytes);
}

// A folder of its own holding a copy (not links) of the default data set, module included.
std::string copied_data_dir(const std::string& name) {
  const std::string dir = fresh_test_dir(name);
  // copy_file with no options throws when the name already exists in the folder, so the folder
  // must start empty; a subfolder in the data set would also make it throw.
  for (const auto& entry : fs::directory_iterator(MODE13_DATA_DIR))
    fs::copy_file(entry.path(), fs::path(dir) / entry.path().filename());
  return dir;
}

// Splits on newlines; a last line without a trailing newline is kept, and empty text gives no
// lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs the data tool as mode13-data --check DIR with no extra environment, returning its exit
// status and both output streams.
RunResult check(const std::string& dir) { return run_program(dir, MODE13_DATA_BINARY, {"--check", dir}, {}); }

// The line the check gave the named file ("" when none).
std::string line_for(const std::vector<std::string>& lines, const std::string& file) {
  // A file's line is either exactly "ok FILE" or one that starts with "FILE: ". The first match is
  // returned, and the ": " stops a name from matching a longer name that begins with it.
  for (const std::string& line : lines)
    if (line == "ok " + file || line.rfind(file + ": ", 0) == 0) return line;
  return "";
}

}  // namespace

TEST(DataCheck, DefaultSetIsOkFileByFile) {
  const std::string dir = copied_data_dir("data_check_default");
  const RunResult r = check(dir);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.err, "");
  std::vector<std::string> lines = lines_of(r.out);
  ASSERT_FALSE(lines.empty());
  // The last line is the summary; it is checked and then dropped so that only per-file lines
  // remain.
  EXPECT_EQ(lines.back().rfind("all ", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find("the show will play as designed"), std::string::npos) << lines.back();
  lines.pop_back();
  // A line for every file of the set, each of them ok, and for no other.
  std::set<std::string> named, in_folder;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.rfind("ok ", 0), 0u) << line;
    // substr(3) strips "ok "; comparing sets ignores order, and a file reported twice counts once.
    named.insert(line.substr(3));
  }
  // The expected names come from MODE13_DATA_DIR itself, the same entries copied_data_dir put in
  // the copy.
  for (const auto& entry : fs::directory_iterator(MODE13_DATA_DIR)) in_folder.insert(entry.path().filename().string());
  EXPECT_EQ(named, in_folder);
}

namespace {

// A picture with see-through and drawn pixels, in a grey palette.
std::vector<uint8_t> plain_picture(int32_t width, int32_t height) {
  // Pixel i is 0 when (i / 7) % 3 is 0, so runs of 7 see-through pixels alternate with 14 drawn
  // ones valued 130 + i % 100: i = 6 gives 0 and i = 7 gives 137.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i / 7) % 3 == 0 ? 0 : 130 + i % 100);
  uint8_t palette[768];
  // Entry k = i / 3 gets k >> 2 in all three components, a grey ramp from 0 at entry 0 to 63 at
  // entry 255.
  for (int32_t i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>((i / 3) >> 2);
  return encode_pcx(width, height, pixels.data(), palette);
}

// A box of `vertices` corners, its faces naming the last one too.
std::vector<uint8_t> mesh_with(int32_t vertices, int32_t faces) {
  TriMesh mesh;
  // Vertex v sits at (v % 10 * 10, v / 10 * 10, 0), a flat grid ten wide; v = 23 lands at (30, 20,
  // 0).
  for (int32_t v = 0; v < vertices; ++v)
    mesh.vertices.push_back({static_cast<float>(v % 10 * 10), static_cast<float>(v / 10 * 10), 0.0f});
  // Face f names f, f + 1 (both wrapping at vertices) and the last vertex; with 161 vertices, face
  // 0 is (0, 1, 160), the index the mesh_too_big case reports.
  for (int32_t f = 0; f < faces; ++f)
    mesh.faces.push_back({static_cast<uint16_t>(f % vertices), static_cast<uint16_t>((f + 1) % vertices),
                          static_cast<uint16_t>(vertices - 1)});
  return encode_3ds("box", mesh);
}

void edit_file(const std::string& path, const std::function<void(std::vector<uint8_t>&)>& edit) {
  // The edit may change the length too, as the no_palette case does by erasing the palette.
  std::vector<uint8_t> bytes = read_file(path);
  edit(bytes);
  replace_file(path, bytes);
}

struct BrokenCase {
  const char* label;
  const char* file;  // the file damaged: the one line that is not ok
  std::function<void(const std::string& dir)> damage;
  const char* line;  // how that line begins after "FILE: "
};

}  // namespace

TEST(DataCheck, BrokenCopiesAreNamedWithWhatTheShowWouldDo) {
  // Each case damages one file of its own copy; the raw5.xm cases damage the song in different
  // ways, and each is checked alone.
  const BrokenCase cases[] = {
      {"wrong_size", "zumpa21.pcx", [](const std::string& d) { replace_file(d + "/zumpa21.pcx", plain_picture(320, 100)); },
       "320x100, where the show reads 320x200; it reads the pixels as one stream of 320x200, so the picture would "
       "come out sheared or cut"},
      {"not_pcx", "sequ.pcx",
       [](const std::string& d) {
         const std::string text = "\x89PNG\r\n\x1a\n this is not a PCX picture at all, but long enough to be one";
         replace_file(d + "/sequ.pcx", std::vector<uint8_t>(text.begin(), text.end()));
       },
       "not a PCX picture; the show would read its bytes as one byte a pixel all the same: noise"},
      {"sixteen_colours", "cred1.pcx",
       [](const std::string& d) {
         // Bytes 3 and 65 of a PCX header are bits per pixel and colour planes; the comma operator
         // runs both stores.
         edit_file(d + "/cred1.pcx", [](std::vector<uint8_t>& b) { b[3] = 1, b[65] = 4; });
       },
       "a 16-colour PCX (1 bit a pixel in 4 planes), not 8-bit paletted; the show would read its bytes as one byte a "
       "pixel all the same: noise"},
      {"padded_rows", "oldskool.pcx",
       [](const std::string& d) { edit_file(d + "/oldskool.pcx", [](std::vector<uint8_t>& b) { b[66] += 2; }); },
       "rows stored 246 bytes long for 244 pixels; the show reads the pixels as one stream, so every row would shift "
       "by 2 more than the one before"},
      {"no_palette", "kukka.pcx",
       [](const std::string& d) {
         // The last 769 bytes are the byte-12 marker and the 768-byte palette after it.
         edit_file(d + "/kukka.pcx", [](std::vector<uint8_t>& b) { b.erase(b.end() - 769, b.end()); });
       },
       "has no 256-colour palette at its end (byte 12, then 768 bytes); the show would take its last 768 bytes as the "
       "colours"},
      {"missing_picture", "valo-x.pcx", [](const std::string& d) { fs::remove(d + "/valo-x.pcx"); },
       "missing; the show would stop while loading (status 255)"},
      {"no_see_through", "vurtxt.pcx",
       [](const std::string& d) {
         std::vector<uint8_t> pixels(64000, 200);
         uint8_t palette[768] = {};
         replace_file(d + "/vurtxt.pcx", encode_pcx(320, 200, pixels.data(), palette));
       },
       "holds no index 0, the see-through one; the text laid over the small tunnel in effect 4 (swirl tunnel) would "
       "cover what lies under it as a solid rectangle"},
      {"sky_in_lower_half", "skynat2.pcx",
       [](const std::string& d) {
         // All 650 rows start at 200, then the first 100 rows are cleared to 0 and the last 10
         // pixels set to 5: exactly 10 pixels in 1-127, the count the expected line gives.
         std::vector<uint8_t> pixels(320 * 650, 200);
         std::fill(pixels.begin(), pixels.begin() + 320 * 100, 0);
         std::fill(pixels.end() - 10, pixels.end(), 5);
         uint8_t palette[768] = {};
         replace_file(d + "/skynat2.pcx", encode_pcx(320, 650, pixels.data(), palette));
       },
       "10 pixels use indices 1-127; the show takes only entries 128-255 of this file's palette, so the sky that "
       "slides down over funkade2.pcx in effect 14 (stepwise reveal) would show them in funkade2.pcx's colours, and "
       "its flashes would pass them by"},
      {"black_lightning", "kuvva.pcx",
       [](const std::string& d) {
         // The palette ends the file, so its last three bytes are entry 255's red, green and blue.
         edit_file(d + "/kuvva.pcx", [](std::vector<uint8_t>& b) { b[b.size() - 3] = b[b.size() - 2] = b[b.size() - 1] = 0; });
       },
       "entry 255 of its palette is black; the lightning a W 4 draws in effect 5 (object in tunnel) would not be seen"},
      {"missing_mesh", "hieno.3ds", [](const std::string& d) { fs::remove(d + "/hieno.3ds"); },
       "missing; the show would stop while loading (status 255)"},
      {"mesh_too_big", "laatikko.3ds", [](const std::string& d) { replace_file(d + "/laatikko.3ds", mesh_with(161, 200)); },
       "161 vertices, more than the 160 of its slot; the show would keep the first 160 | face 0 names vertex 160, "
       "beyond the 160 of its slot; the show would stop while loading (status 255)"},
      {"mesh_too_many_faces", "t.3ds", [](const std::string& d) { replace_file(d + "/t.3ds", mesh_with(100, 300)); },
       "300 faces, more than the 256 of its slot; the show would drop the rest"},
      {"not_a_mesh", "uhvo.3ds", [](const std::string& d) { replace_file(d + "/uhvo.3ds", plain_picture(16, 16)); },
       "holds no triangle mesh where the show's reader looks"},
      {"short_song", "raw5.xm",
       [](const std::string& d) { edit_file(d + "/raw5.xm", [](std::vector<uint8_t>& b) { b[64] = 39, b[65] = 0; }); },
       "39 positions, but effect 16 (glow logo) ends at position 39, which the song never plays; it would end with "
       "the song's last note instead"},
      // Positions 17 and 18 (effect 7) play the pattern of position 19, which holds no W.
      {"song_without_flashes", "raw5.xm",
       [](const std::string& d) {
         // The XM pattern order table starts at byte 80, so 80 + p holds the pattern played at
         // position p.
         edit_file(d + "/raw5.xm", [](std::vector<uint8_t>& b) { b[80 + 17] = b[80 + 18] = b[80 + 19]; });
       },
       "positions 17-18 of effect 7 (rising picture) hold no W 2; the effect flashes on one, and would not"},
      {"not_a_module", "raw5.xm",
       [](const std::string& d) { replace_file(d + "/raw5.xm", plain_picture(8, 8)); },
       "not a module the show can play (Not a FastTracker 2 module); the show would stop with \"MIDAS Error: Not a "
       "FastTracker 2 module\" (status 255)"},
      {"missing_song", "raw5.xm", [](const std::string& d) { fs::remove(d + "/raw5.xm"); },
       "missing; the show would stop while loading (status 255)"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string dir = copied_data_dir(std::string("data_check_") + c.label);
    c.damage(dir);
    const RunResult r = check(dir);
    // Status 1 means the check ran and found something wrong, as against status 2 for a bad
    // command line below.
    EXPECT_EQ(r.status, 1) << r.out;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("1 of "), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find("the show will not play as designed"), std::string::npos) << lines.back();
    const std::string line = line_for(lines, c.file);
    // rfind at 0 tests for a prefix; if line_for found no line, it returns "" and this fails.
    EXPECT_EQ(line.rfind(std::string(c.file) + ": " + c.line, 0), 0u) << line;
    // i + 1 stops short of the summary; every other line must be ok, so the damage is reported
    // only against its own file.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i] != line) {
        EXPECT_EQ(lines[i].rfind("ok ", 0), 0u) << lines[i];
      }
    }
    // The show on the same copy: it stops where the line says it would, and starts otherwise.
    const bool stops = line.find("(status 255)") != std::string::npos;
    // The show runs on the damaged copy with the environment given; a show that loads all it needs
    // is expected to exit 0.
    const RunResult show = run_show_binary(dir, {"a", "b"}, {"MODE13_BACKEND=offline", "MODE13_ESC_AT_TICK=1"});
    // Status 255 is expected exactly when the check's line says "(status 255)", so the forecast
    // and the real run must agree both ways.
    EXPECT_EQ(show.status, stops ? 255 : 0) << show.out << show.err;
  }
}

TEST(DataCheck, BadCommandLinesAreStatusTwo) {
  const std::string dir = fresh_test_dir("data_check_usage");
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"--check"}, "usage: mode13-data --check DIR\n"},
      {{"--check", "a", "b"}, "usage: mode13-data --check DIR\n"},
      {{"--check", "nothere"}, "mode13-data: nothere is not a folder\nusage: mode13-data --check DIR\n"},
  };
  for (const auto& c : cases) {
    // Each must exit 2 with exactly the expected message on stderr and nothing on stdout.
    const RunResult r = run_program(dir, MODE13_DATA_BINARY, c.args, {});
    // The argument counts (1, 3 and 2) tell the cases apart in a failure message.
    EXPECT_EQ(r.status, 2) << c.args.size();
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}
