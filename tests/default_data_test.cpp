// The default data set, checked on files the generator writes into a fresh folder: the
// formats as the show reads them, third-party readers, and what the effects rely on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/test_support.h"
#include "tools/data/greets_layout.h"
#include "tools/data/pcx_writer.h"
#include "tools/data/tds_writer.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t le32(const std::vector<uint8_t>& b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

std::string capture(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

struct Decoded {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::array<uint8_t, 768> palette6{};
};

// Checks the file against the format and decodes it: header dimensions, one stream of
// exactly width*height pixels ending at the marker, 768 palette bytes of 6-bit values times 4.
Decoded decode_pcx(const std::string& path) {
  const std::vector<uint8_t> b = read_file(path);
  Decoded d;
  EXPECT_GE(b.size(), 128u + 769u) << path;
  if (b.size() < 128 + 769) return d;
  EXPECT_EQ(b[0], 10) << path;
  EXPECT_EQ(b[2], 1) << path;
  EXPECT_EQ(b[3], 8) << path;
  EXPECT_EQ(b[65], 1) << path;
  d.width = static_cast<int32_t>(le16(b, 8) - le16(b, 4) + 1);
  d.height = static_cast<int32_t>(le16(b, 10) - le16(b, 6) + 1);
  EXPECT_EQ(static_cast<int32_t>(le16(b, 66)), d.width) << path;
  const size_t count = static_cast<size_t>(d.width) * d.height, marker = b.size() - 769;
  size_t at = 128;
  while (d.pixels.size() < count && at < marker) {
    const uint8_t code = b[at++];
    if ((code & 0xC0) == 0xC0) {
      const uint8_t value = b[at++];
      EXPECT_LE(d.pixels.size() + (code & 0x3F), count) << path << ": a run crosses the end";
      d.pixels.insert(d.pixels.end(), code & 0x3F, value);
    } else {
      d.pixels.push_back(code);
    }
  }
  EXPECT_EQ(d.pixels.size(), count) << path;
  EXPECT_EQ(at, marker) << path << ": the stream must end at the palette marker";
  EXPECT_EQ(b[marker], 12) << path;
  for (size_t i = 0; i < 768; ++i) {
    EXPECT_EQ(b[marker + 1 + i] % 4, 0) << path;
    d.palette6[i] = static_cast<uint8_t>(b[marker + 1 + i] / 4);
  }
  return d;
}

struct Mesh {
  std::vector<std::array<float, 3>> vertices;
  std::vector<std::array<uint32_t, 3>> faces;
};

// Walks the chunks the show's reader knows and collects the last vertex and face lists.
void walk_3ds(const std::vector<uint8_t>& b, size_t at, size_t end, Mesh& mesh) {
  while (at + 6 <= end) {
    const uint32_t id = le16(b, at), length = le32(b, at + 2);
    ASSERT_GE(length, 6u);
    ASSERT_LE(at + length, end);
    size_t data = at + 6;
    if (id == 0x4D4D || id == 0x3D3D || id == 0x4100) walk_3ds(b, data, at + length, mesh);
    if (id == 0x4000) {
      while (b[data] != 0) ++data;
      walk_3ds(b, data + 1, at + length, mesh);
    }
    if (id == 0x4110) {
      const uint32_t n = le16(b, data);
      for (uint32_t i = 0; i < n; ++i) {
        std::array<float, 3> v;
        std::memcpy(v.data(), &b[data + 2 + i * 12], 12);
        mesh.vertices.push_back(v);
      }
    }
    if (id == 0x4120) {
      const uint32_t n = le16(b, data);
      for (uint32_t i = 0; i < n; ++i)
        mesh.faces.push_back({le16(b, data + 2 + i * 8), le16(b, data + 4 + i * 8), le16(b, data + 6 + i * 8)});
    }
    at += length;
  }
}

struct PictureSpec {
  const char* file;
  int32_t width, height;
};

const PictureSpec kPictures[] = {
    {"funkade2.pcx", 320, 200}, {"qol1.pcx", 320, 200},    {"zumpa2.pcx", 320, 200},  {"sequ.pcx", 320, 200},
    {"sha1.pcx", 320, 200},     {"cred1.pcx", 320, 200},   {"vurtxt.pcx", 320, 200},  {"blueb1.pcx", 320, 200},
    {"daqol.pcx", 320, 200},    {"zmp3.pcx", 320, 200},    {"qol.pcx", 320, 200},     {"greets.pcx", 320, 200},
    {"zumpa_ed.pcx", 320, 200}, {"zumpa.pcx", 320, 200},   {"zumpa21.pcx", 320, 200}, {"sexy.pcx", 320, 200},
    {"valo-x.pcx", 62, 62},     {"skynat2.pcx", 320, 650}, {"skynat5.pcx", 256, 500}, {"taulup.pcx", 12, 12},
    {"funktek.pcx", 216, 200},  {"agenta.pcx", 618, 35},   {"ximutek.pcx", 238, 320}, {"oldskool.pcx", 244, 52},
    {"musta.pcx", 256, 256},    {"sp2.pcx", 256, 256},     {"sp1.pcx", 256, 256},     {"sp3.pcx", 256, 256},
    {"kukka.pcx", 256, 256},    {"kuvva.pcx", 256, 256},   {"suatana.pcx", 256, 256}, {"ximu.pcx", 256, 256},
    {"txt3.pcx", 256, 256},     {"gold1.pcx", 256, 256},   {"psyka.pcx", 256, 256},   {"pilvee.pcx", 256, 256},
    {"pallo.pcx", 0, 0},  // read only for its palette: any size
};

struct MeshSpec {
  const char* file;
  size_t vertices, faces;
};

const MeshSpec kMeshes[] = {{"juttu1.3ds", 440, 848},
                            {"hieno.3ds", 576, 1120},
                            {"uhvo.3ds", 644, 848},
                            {"laatikko.3ds", 160, 240},
                            {"t.3ds", 130, 256}};

void generate(const std::string& dir) {
  ASSERT_EQ(std::system(("'" + std::string(MODE13_DATA_BINARY) + "' '" + dir + "'").c_str()), 0);
}

// One generated folder per test process (CTest runs the tests side by side).
class DefaultData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fresh_test_dir("default_data_" + std::to_string(getpid()));
    generate(dir_);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static Decoded picture(const std::string& file) { return decode_pcx(dir_ + "/" + file); }
  static std::string dir_;
};
std::string DefaultData::dir_;

float luma(const std::array<uint8_t, 768>& p, int32_t i) {
  return 0.299f * p[i * 3] + 0.587f * p[i * 3 + 1] + 0.114f * p[i * 3 + 2];
}

}  // namespace

TEST(PcxWriter, WritesOneContinuousStreamWithRunsForHighValues) {
  const uint8_t pixels[6] = {0xC0, 0xC0, 5, 5, 5, 0xFF};  // 3 x 2: a run crosses the row end
  uint8_t palette[768] = {};
  palette[0] = 63, palette[5] = 1;
  const std::vector<uint8_t> b = encode_pcx(3, 2, pixels, palette);
  ASSERT_EQ(b.size(), 128u + 6u + 1u + 768u);
  EXPECT_EQ(le16(b, 8), 2u);
  EXPECT_EQ(le16(b, 10), 1u);
  EXPECT_EQ(le16(b, 66), 3u);
  const std::vector<uint8_t> stream(b.begin() + 128, b.begin() + 135);
  EXPECT_EQ(stream, (std::vector<uint8_t>{0xC2, 0xC0, 0xC3, 5, 0xC1, 0xFF, 12}));
  EXPECT_EQ(b[135], 252);
  EXPECT_EQ(b[140], 4);
}

TEST(PcxWriter, SplitsRunsLongerThan63) {
  const std::vector<uint8_t> pixels(130, 7);
  uint8_t palette[768] = {};
  const std::vector<uint8_t> b = encode_pcx(130, 1, pixels.data(), palette);
  const std::vector<uint8_t> stream(b.begin() + 128, b.end() - 768);
  EXPECT_EQ(stream, (std::vector<uint8_t>{0xFF, 7, 0xFF, 7, 0xC4, 7, 12}));
}

TEST(TdsWriter, NestsChunkLengthsThatCountTheirHeaders) {
  TriMesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.faces = {{0, 1, 2}};
  const std::vector<uint8_t> b = encode_3ds("a", mesh);
  ASSERT_EQ(b.size(), 86u);
  const std::array<std::pair<size_t, uint32_t>, 6> chunks = {
      {{0, 0x4D4D}, {6, 0x3D3D}, {12, 0x4000}, {20, 0x4100}, {26, 0x4110}, {70, 0x4120}}};
  const std::array<uint32_t, 6> lengths = {86, 80, 74, 66, 44, 16};
  for (size_t i = 0; i < chunks.size(); ++i) {
    EXPECT_EQ(le16(b, chunks[i].first), chunks[i].second) << i;
    EXPECT_EQ(le32(b, chunks[i].first + 2), lengths[i]) << i;
  }
  EXPECT_EQ(b[18], 'a');
  EXPECT_EQ(b[19], 0);
  Mesh read;
  walk_3ds(b, 0, b.size(), read);
  ASSERT_EQ(read.vertices.size(), 3u);
  EXPECT_EQ(read.vertices[1][0], 1.0f);
  ASSERT_EQ(read.faces.size(), 1u);
  EXPECT_EQ(read.faces[0], (std::array<uint32_t, 3>{0, 1, 2}));
}

TEST_F(DefaultData, TwoRunsWriteTheSame43Files) {
  const std::string again = fresh_test_dir("default_data_again_" + std::to_string(getpid()));
  generate(again);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
  EXPECT_EQ(names.size(), 43u);
  EXPECT_TRUE(names.count("raw5.xm"));
  for (const PictureSpec& p : kPictures) EXPECT_TRUE(names.count(p.file)) << p.file;
  for (const MeshSpec& m : kMeshes) EXPECT_TRUE(names.count(m.file)) << m.file;
  for (const std::string& name : names) EXPECT_EQ(read_file(dir_ + "/" + name), read_file(again + "/" + name)) << name;
  fs::remove_all(again);
}

TEST_F(DefaultData, EveryPictureDecodesToItsSize) {
  for (const PictureSpec& p : kPictures) {
    const Decoded d = picture(p.file);
    if (p.width == 0) continue;
    EXPECT_EQ(d.width, p.width) << p.file;
    EXPECT_EQ(d.height, p.height) << p.file;
  }
}

TEST_F(DefaultData, ImageMagickReadsEveryPictureAsEightBitPalette) {
  ASSERT_FALSE(capture("command -v identify").empty()) << "install imagemagick (scripts/packages/data.txt)";
  for (const PictureSpec& p : kPictures) {
    const Decoded d = picture(p.file);
    const std::string report = capture("identify -format '%w %h %z %r' '" + dir_ + "/" + p.file + "' 2>&1");
    const std::string expected = std::to_string(d.width) + " " + std::to_string(d.height) + " 8 PseudoClass";
    EXPECT_EQ(report.substr(0, expected.size()), expected) << p.file << ": " << report;
  }
}

TEST_F(DefaultData, AssimpReadsEveryMeshWithItsFaceCount) {
  ASSERT_FALSE(capture("command -v assimp").empty()) << "install assimp-utils (scripts/packages/data.txt)";
  for (const MeshSpec& m : kMeshes) {
    const std::string report = capture("assimp info '" + dir_ + "/" + m.file + "' 2>&1");
    EXPECT_NE(report.find("Faces:              " + std::to_string(m.faces) + "\n"), std::string::npos)
        << m.file << "\n" << report.substr(0, 600);
  }
}

// Closed and consistently wound: each directed edge once and its reverse once. Faces have
// area, and every closed part encloses a positive volume with normals (B - A) x (C - A),
// so a face toward the viewer (z away, y down) runs counter-clockwise on the screen.
TEST_F(DefaultData, MeshesAreClosedWoundOutwardAndOfTheTableCounts) {
  for (const MeshSpec& spec : kMeshes) {
    const std::vector<uint8_t> bytes = read_file(dir_ + "/" + spec.file);
    Mesh mesh;
    walk_3ds(bytes, 0, bytes.size(), mesh);
    ASSERT_EQ(mesh.vertices.size(), spec.vertices) << spec.file;
    ASSERT_EQ(mesh.faces.size(), spec.faces) << spec.file;
    std::map<std::pair<uint32_t, uint32_t>, int32_t> edges;
    std::vector<uint32_t> part(mesh.vertices.size());
    for (uint32_t i = 0; i < part.size(); ++i) part[i] = i;
    auto find = [&](uint32_t v) {
      while (part[v] != v) v = part[v] = part[part[v]];
      return v;
    };
    auto at = [&](uint32_t i) {
      std::array<double, 3> v;
      for (int k = 0; k < 3; ++k) v[k] = static_cast<double>(static_cast<int32_t>(mesh.vertices[i][k]));
      return v;
    };
    std::set<uint32_t> used;
    for (const auto& f : mesh.faces) {
      for (int k = 0; k < 3; ++k) {
        ASSERT_LT(f[k], spec.vertices) << spec.file;
        ++edges[{f[k], f[(k + 1) % 3]}];
        part[find(f[k])] = find(f[(k + 1) % 3]);
        used.insert(f[k]);
      }
      const auto a = at(f[0]), b = at(f[1]), c = at(f[2]);
      const double n[3] = {(b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]),
                           (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]),
                           (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])};
      EXPECT_GT(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 0.0) << spec.file << ": a face without area";
    }
    EXPECT_EQ(used.size(), spec.vertices) << spec.file << ": every vertex belongs to a face";
    for (const auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1) << spec.file << ": edge " << edge.first << "-" << edge.second;
      EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << spec.file << ": open edge";
    }
    std::map<uint32_t, double> volume;
    for (const auto& f : mesh.faces) {
      const auto a = at(f[0]), b = at(f[1]), c = at(f[2]);
      volume[find(f[0])] += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                            a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    for (const auto& [root, v] : volume) EXPECT_GT(v, 0.0) << spec.file << ": a part turned inside out";
  }
}

TEST_F(DefaultData, RampPalettesRiseWithTheIndex) {
  struct Ramp {
    const char* file;
    int32_t first, last;
  };
  const Ramp ramps[] = {{"zumpa.pcx", 0, 255},   {"pallo.pcx", 0, 255},   {"kukka.pcx", 0, 255},
                        {"sp3.pcx", 0, 255},     {"suatana.pcx", 0, 63},  {"suatana.pcx", 64, 127},
                        {"suatana.pcx", 128, 191}, {"suatana.pcx", 192, 255}, {"qol.pcx", 0, 255}};
  for (const Ramp& r : ramps) {
    const auto p = picture(r.file).palette6;
    EXPECT_LE(luma(p, r.first), 1.0f) << r.file << " starts dark at " << r.first;
    for (int32_t i = r.first + 1; i <= r.last; ++i) {
      EXPECT_GE(luma(p, i), luma(p, i - 1)) << r.file << " at " << i;
      for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(p[i * 3 + k] - p[(i - 1) * 3 + k]), 4) << r.file << " at " << i;
    }
    EXPECT_GE(luma(p, r.last), 40.0f) << r.file << " ends bright";
  }
  for (const char* file : {"zumpa21.pcx", "kuvva.pcx"}) {
    const auto p = picture(file).palette6;
    for (int k = 0; k < 3; ++k) EXPECT_GE(p[255 * 3 + k], 56) << file << ": 255 draws the white lightning";
  }
}

TEST_F(DefaultData, PicturesHoldWhatTheirEffectsReadFromThem) {
  const Decoded suatana = picture("suatana.pcx");
  const std::set<uint8_t> values(suatana.pixels.begin(), suatana.pixels.end());
  EXPECT_EQ(values, (std::set<uint8_t>{40, 96, 160, 224}));

  // The text line is divided by 4 at load: every lit pixel must stay lit and bright.
  const Decoded agenta = picture("agenta.pcx");
  int32_t brightest = 0, lit = 0;
  for (uint8_t v : agenta.pixels) {
    if (v == 0) continue;
    ++lit;
    EXPECT_GE(v >> 2, 4);
    brightest = std::max(brightest, v >> 2);
  }
  EXPECT_GE(brightest, 56);
  EXPECT_GT(lit, 2000);

  const Decoded taulup = picture("taulup.pcx");
  EXPECT_LE(*std::max_element(taulup.pixels.begin(), taulup.pixels.end()), 40);
  EXPECT_GT(taulup.pixels[5 * 12 + 5], 20);

  const Decoded glow = picture("valo-x.pcx");
  EXPECT_GT(glow.pixels[31 * 62 + 31], 150);
  for (int32_t i : {0, 61, 61 * 62, 62 * 62 - 1, 31}) EXPECT_EQ(glow.pixels[static_cast<size_t>(i)], 0) << i;

  // The closing logo's heights: 0 around, rising from the letters' edges to their middles.
  const Decoded daqol = picture("daqol.pcx");
  int32_t edge_max = 0, inner_max = 0;
  for (int32_t y = 1; y < 199; ++y)
    for (int32_t x = 1; x < 319; ++x) {
      const uint8_t h = daqol.pixels[static_cast<size_t>(y * 320 + x)];
      if (h == 0) continue;
      const bool edge = !daqol.pixels[static_cast<size_t>(y * 320 + x - 1)] || !daqol.pixels[static_cast<size_t>(y * 320 + x + 1)];
      (edge ? edge_max : inner_max) = std::max(edge ? edge_max : inner_max, static_cast<int32_t>(h));
    }
  EXPECT_GT(inner_max, edge_max + 30);
  EXPECT_EQ(daqol.pixels[0], 0);
}

TEST_F(DefaultData, EachGreetingRectangleHoldsAWordOnZero) {
  const Decoded greets = picture("greets.pcx");
  for (size_t i = 0; i < kGreetRects.size(); ++i) {
    const GreetRect& r = kGreetRects[i];
    int32_t inked = 0;
    for (int32_t y = r.y; y < r.y + r.h; ++y)
      for (int32_t x = r.x; x < r.x + r.w; ++x) {
        const uint8_t v = greets.pixels[static_cast<size_t>(y * 320 + x)];
        const bool border = x == r.x || y == r.y || x == r.x + r.w - 1 || y == r.y + r.h - 1;
        if (border) {
          EXPECT_EQ(v, 0) << "greeting " << i + 1 << " border at " << x << "," << y;
        }
        inked += v != 0;
      }
    EXPECT_GT(inked, r.w * r.h / 12) << "greeting " << i + 1 << " holds too little";
  }
}

TEST_F(DefaultData, TexturesTileWithoutASeam) {
  for (const char* file : {"sp2.pcx", "sp1.pcx", "sp3.pcx", "kukka.pcx", "kuvva.pcx", "ximu.pcx", "pilvee.pcx", "musta.pcx"}) {
    const Decoded t = picture(file);
    double inside = 0, seam = 0;
    for (int32_t k = 0; k < 256; ++k) {
      auto px = [&](int32_t x, int32_t y) { return static_cast<double>(t.pixels[static_cast<size_t>(y * 256 + x)]); };
      seam += std::abs(px(255, k) - px(0, k)) + std::abs(px(k, 255) - px(k, 0));
      inside += std::abs(px(127, k) - px(128, k)) + std::abs(px(k, 127) - px(k, 128));
    }
    EXPECT_LE(seam, inside * 1.5 + 256) << file;
  }
}

// A palette that fades in from black shows only what its pictures can reach: every other
// entry is black. Where the effect lowers indices (smearing, averaging, subtracting the
// depth) everything from 0 up to a picture's highest index is reachable; where it only
// copies, each run of indices a picture holds (runs part at gaps of more than 8 unheld).
TEST_F(DefaultData, UnusedEntriesOfFadingPalettesAreBlack) {
  struct Faded {
    const char* palette;
    std::vector<const char*> pictures;
    bool lowers;
  };
  const Faded faded[] = {{"zumpa.pcx", {"qol1.pcx", "zumpa2.pcx", "zumpa.pcx"}, true},
                         {"kukka.pcx", {"kukka.pcx"}, true},
                         {"sexy.pcx", {"sexy.pcx", "gold1.pcx"}, false},
                         {"kuvva.pcx", {"kuvva.pcx", "oldskool.pcx", "ximu.pcx", "ximutek.pcx"}, false}};
  for (const Faded& f : faded) {
    std::array<bool, 256> reachable{};
    reachable[0] = true;
    for (const char* file : f.pictures) {
      std::array<bool, 256> held{};
      for (uint8_t v : picture(file).pixels) held[v] = true;
      int32_t top = 255;
      while (top > 0 && !held[static_cast<size_t>(top)]) --top;
      for (int32_t i = 1, gap = 9; i <= top; ++i) {
        gap = held[static_cast<size_t>(i)] ? 0 : gap + 1;
        if (f.lowers || gap == 0) reachable[static_cast<size_t>(i)] = true;
        // A short gap inside a run is part of it.
        if (!f.lowers && gap == 0)
          for (int32_t back = i - 1; back > 0 && !held[static_cast<size_t>(back)] && i - back <= 8; --back)
            reachable[static_cast<size_t>(back)] = true;
      }
    }
    const auto p = picture(f.palette).palette6;
    for (int32_t i = 0; i < 256; ++i) {
      if (!reachable[static_cast<size_t>(i)]) {
        EXPECT_EQ(p[i * 3] + p[i * 3 + 1] + p[i * 3 + 2], 0) << f.palette << ": entry " << i << " is unused";
      }
    }
  }
}

// While a palette fades in, each component climbs one step a tick, so an entry whose
// components all lie above the step shows as grey. The twin tunnel's texture and the
// opening's logo over its background must keep their hues through the first steps.
TEST_F(DefaultData, FadeInsShowHuesRatherThanGrey) {
  const Decoded kukka = picture("kukka.pcx");
  const Decoded logo = picture("qol1.pcx");
  const Decoded nebula = picture("zumpa2.pcx");
  std::vector<uint8_t> opening;  // the logo averaged with the picture, as the first frames show it
  for (size_t i = 0; i < logo.pixels.size(); ++i)
    if (logo.pixels[i]) opening.push_back(static_cast<uint8_t>((logo.pixels[i] + nebula.pixels[i]) >> 1));
  const std::pair<const std::vector<uint8_t>*, std::array<uint8_t, 768>> shown[] = {
      {&kukka.pixels, kukka.palette6}, {&opening, picture("zumpa.pcx").palette6}};
  for (const auto& [pixels, palette] : shown)
    for (int32_t step = 10; step <= 30; step += 5) {
      size_t grey = 0, lit = 0;
      for (uint8_t v : *pixels) {
        const int32_t r = std::min<int32_t>(palette[v * 3], step), g = std::min<int32_t>(palette[v * 3 + 1], step),
                      b = std::min<int32_t>(palette[v * 3 + 2], step);
        if (r + g + b < 6) continue;
        ++lit;
        grey += std::max({r, g, b}) - std::min({r, g, b}) <= 1;
      }
      EXPECT_LT(grey * 10, lit) << "step " << step << ": " << grey << " of " << lit << " lit pixels grey";
    }
}

// The shading map is a smooth field over the whole grey ramp, not a few flat levels.
TEST_F(DefaultData, ShadingMapUsesManyGreyLevels) {
  const Decoded musta = picture("musta.pcx");
  const std::set<uint8_t> levels(musta.pixels.begin(), musta.pixels.end());
  EXPECT_GE(levels.size(), 160u);
}

// Text stays clear of the edges where the show puts its pictures against the screen's
// border: columns and rows that must stay 0 (transparent or, for the height field, flat).
TEST_F(DefaultData, TextPicturesKeepTheirMargins) {
  struct Margins {
    const char* file;
    int32_t left, right, top, bottom;
  };
  const Margins margins[] = {{"cred1.pcx", 8, 8, 0, 8},
                             {"ximutek.pcx", 6, 6, 0, 0},
                             {"agenta.pcx", 0, 0, 3, 3},
                             {"daqol.pcx", 12, 12, 10, 10},
                             {"qol1.pcx", 16, 16, 16, 16}};
  for (const Margins& m : margins) {
    const Decoded d = picture(m.file);
    for (int32_t y = 0; y < d.height; ++y)
      for (int32_t x = 0; x < d.width; ++x) {
        const bool margin = x < m.left || x >= d.width - m.right || y < m.top || y >= d.height - m.bottom;
        if (margin && d.pixels[static_cast<size_t>(y * d.width + x)] != 0) {
          ADD_FAILURE() << m.file << ": ink in the margin at " << x << "," << y;
          y = d.height;
          break;
        }
      }
  }
}

// An option where the folder goes is refused with the usage line; no folder is made of it.
// (--help prints the usage and exits 0: see Capture.HelpOfTheTools.)
TEST(DataTool, OptionInsteadOfAFolderIsUsage) {
  const std::string dir = fresh_test_dir("data_tool_usage");
  for (const char* arg : {"--hlep", "-x"}) {
    const int raw =
        std::system(("cd '" + dir + "' && '" + std::string(MODE13_DATA_BINARY) + "' " + arg + " 2>err.txt").c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 2) << arg;
    EXPECT_EQ(read_text(dir + "/err.txt"), "usage: mode13-data DIR [--contact-sheet OUT.png]\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + arg)) << arg;
  }
}

// The closing disco scene: a flash brightens only entries 128-255, so the ball, the floor
// and the words live there (the sliding night sky too, with 0 kept for transparent), and
// a flash over the full scene changes most of the screen while the sunburst holds.
TEST_F(DefaultData, DiscoFlashLightsTheBallFloorAndWords) {
  const Decoded disco = picture("funkade2.pcx"), words = picture("funktek.pcx"), sky = picture("skynat2.pcx");
  for (const Decoded* keyed : {&words, &sky})
    for (uint8_t v : keyed->pixels) {
      if (v != 0 && v < 128) {
        ADD_FAILURE() << "a keyed picture of the scene holds steady index " << int(v);
        break;
      }
    }
  struct Spot {
    int32_t x, y;
    bool flashes;
  };
  const Spot spots[] = {{60, 70, true}, {60, 10, true}, {20, 190, true}, {300, 150, true}, {200, 30, false}, {10, 20, false}};
  for (const Spot& s : spots)
    EXPECT_EQ(disco.pixels[static_cast<size_t>(s.y * 320 + s.x)] >= 128, s.flashes) << s.x << "," << s.y;

  // The scene at the last reveal step, before and after a flash of 25.
  auto p = disco.palette6;
  std::vector<uint8_t> scene = disco.pixels;
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 216; ++x)
      if (const uint8_t v = words.pixels[static_cast<size_t>(y * 216 + x)]) scene[static_cast<size_t>(y * 320 + 104 + x)] = v;
  size_t changed = 0;
  for (uint8_t v : scene) {
    int32_t gain = 0;
    for (int k = 0; k < 3; ++k) gain += std::min(63, p[v * 3 + k] + 25) - p[v * 3 + k];
    changed += v >= 128 && gain >= 15;
  }
  EXPECT_GT(changed, scene.size() / 2) << "pixels a flash visibly brightens";
}

// The cloud tower rises over effect 12 from x = 64 and is averaged with the scene, 0
// left alone: its left side and top hold nothing (no line where the picture begins),
// drawn edges sit at a middle grey while cores are bright, and at rest the beam under
// the saucer covers the background's seam (screen columns 152-160, below the centre).
TEST_F(DefaultData, CloudTowerFadesAtItsEdgesAndCoversTheSeamAtRest) {
  const Decoded sky = picture("skynat5.pcx");
  auto px = [&](int32_t x, int32_t y) { return static_cast<int32_t>(sky.pixels[static_cast<size_t>(y * 256 + x)]); };
  for (int32_t y = 0; y < 500; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(px(x, y), 0) << "left side at " << x << "," << y;
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 256; ++x) EXPECT_EQ(px(x, y), 0) << "top at " << x << "," << y;
  int32_t drawn = 0, bright = 0, bright_edges = 0;
  for (int32_t y = 1; y < 420; ++y)
    for (int32_t x = 1; x < 255; ++x) {
      if (px(x, y) == 0) continue;
      ++drawn;
      bright += px(x, y) >= 200;
      const bool edge = !px(x - 1, y) || !px(x + 1, y) || !px(x, y - 1) || !px(x, y + 1);
      bright_edges += edge && px(x, y) > 120;
    }
  EXPECT_GT(bright * 20, drawn) << "cloud cores";
  EXPECT_LT(bright_edges * 100, drawn) << "edges that cut bright";
  for (int32_t y = 440; y < 500; ++y)
    for (int32_t x = 152 - 64; x < 160 - 64; ++x) EXPECT_GE(px(x, y), 160) << "beam at " << x << "," << y;
}

// The twin tunnel reads its texture with the angle down the rows and the depth along the
// columns. Its rows differ, so spokes show and not only rings; and the pattern repeats
// every 32 rows and columns, so that the combined coordinates' jumps by multiples of 32
// (a centre's angle changing sign jumps by 256) land on the same texel and cut no seam.
TEST_F(DefaultData, TwinTunnelTextureHasSpokesThatRepeatEvery32Texels) {
  const Decoded kukka = picture("kukka.pcx");
  auto px = [&](int32_t x, int32_t y) {
    return static_cast<int32_t>(kukka.pixels[static_cast<size_t>((y & 255) * 256 + (x & 255))]);
  };
  int32_t unlike = 0, columns_with_spokes = 0;
  for (int32_t x = 0; x < 256; ++x) {
    int32_t lo = 255, hi = 0;
    for (int32_t y = 0; y < 256; ++y) {
      unlike += px(x, y) != px(x + 32, y) || px(x, y) != px(x, y + 32);
      lo = std::min(lo, px(x, y)), hi = std::max(hi, px(x, y));
    }
    columns_with_spokes += hi - lo >= 64;
  }
  EXPECT_EQ(unlike, 0) << "texels unlike the one 32 rows or columns on";
  EXPECT_GE(columns_with_spokes, 128);
}

// Effect 4 lays its title over the tunnel while the planet sinks from its place in the
// picture to below the screen: in every column the title ends above the planet's top, so
// the planet never covers it. Its lightning (index 255) crosses the tunnels, the city and
// the planet, which all stay well below its white.
TEST_F(DefaultData, SwirlTitleClearsTheSinkingPlanetAndTheLightningOutshinesItsPictures) {
  const Decoded title = picture("vurtxt.pcx"), planet = picture("zmp3.pcx");
  int32_t title_columns = 0;
  for (int32_t x = 0; x < 320; ++x) {
    int32_t title_bottom = -1, planet_top = 200;
    for (int32_t y = 0; y < 200; ++y) {
      if (title.pixels[static_cast<size_t>(y * 320 + x)]) title_bottom = y;
      if (planet.pixels[static_cast<size_t>(y * 320 + x)]) planet_top = std::min(planet_top, y);
    }
    title_columns += title_bottom >= 0;
    if (title_bottom >= 0) {
      EXPECT_LT(title_bottom, planet_top) << "column " << x;
    }
  }
  EXPECT_GT(title_columns, 100);

  const auto palette = planet.palette6;
  const float white = luma(palette, 255);
  EXPECT_GE(white, 60.0f);
  for (const char* file : {"sp1.pcx", "sp2.pcx", "zmp3.pcx", "zumpa21.pcx"}) {
    float brightest = 0.0f;
    for (uint8_t v : picture(file).pixels) brightest = std::max(brightest, luma(palette, v));
    EXPECT_LE(brightest, 0.8f * white) << file;
  }
}

// The box's background and the refraction's height field: swells a few dozen texels
// across, so every 16 x 16 patch spans much of the ramp, with neighbours close enough
// that the slopes stay smooth.
TEST_F(DefaultData, HeightTextureHasSmoothMidScaleSwells) {
  const Decoded ximu = picture("ximu.pcx");
  auto px = [&](int32_t x, int32_t y) {
    return static_cast<int32_t>(ximu.pixels[static_cast<size_t>((y & 255) * 256 + (x & 255))]);
  };
  int32_t range_sum = 0, steepest = 0;
  for (int32_t ty = 0; ty < 256; ty += 16)
    for (int32_t tx = 0; tx < 256; tx += 16) {
      int32_t lo = 255, hi = 0;
      for (int32_t y = ty; y < ty + 16; ++y)
        for (int32_t x = tx; x < tx + 16; ++x) {
          lo = std::min(lo, px(x, y)), hi = std::max(hi, px(x, y));
          steepest = std::max({steepest, std::abs(px(x + 1, y) - px(x, y)), std::abs(px(x, y + 1) - px(x, y))});
        }
      range_sum += hi - lo;
    }
  EXPECT_GE(range_sum / 256, 80) << "mean range of a 16 x 16 patch";
  EXPECT_LE(steepest, 16) << "largest step between neighbours";
}

// The box of effect 6 reads as boxes: its largest faces are big, and every corner of a
// big face carries a normal (the sum of its faces' (B - A) x (C - A), as the show averages
// them) within 15 degrees of that face's, so the environment map lends each face one
// colour instead of rounding it into a nugget.
TEST_F(DefaultData, BoxMeshHasBigFlatFaces) {
  const std::vector<uint8_t> bytes = read_file(dir_ + "/laatikko.3ds");
  Mesh mesh;
  walk_3ds(bytes, 0, bytes.size(), mesh);
  ASSERT_FALSE(mesh.faces.empty());
  using V = std::array<double, 3>;
  auto at = [&](uint32_t i) {
    return V{std::trunc(mesh.vertices[i][0]), std::trunc(mesh.vertices[i][1]), std::trunc(mesh.vertices[i][2])};
  };
  auto face_cross = [&](const std::array<uint32_t, 3>& f) {
    const V a = at(f[0]), b = at(f[1]), c = at(f[2]);
    return V{(b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]),
             (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]),
             (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])};
  };
  auto length = [](const V& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
  std::vector<V> normals(mesh.vertices.size(), V{0, 0, 0});
  double largest = 0.0;
  for (const auto& f : mesh.faces) {
    const V n = face_cross(f);
    largest = std::max(largest, length(n) / 2.0);
    for (uint32_t i : f)
      for (int k = 0; k < 3; ++k) normals[i][k] += n[k];
  }
  EXPECT_GE(largest, 600.0) << "area of the largest face";
  int32_t big = 0;
  for (const auto& f : mesh.faces) {
    const V n = face_cross(f);
    if (length(n) / 2.0 < largest / 4.0) continue;
    ++big;
    for (uint32_t i : f) {
      const V& m = normals[i];
      const double cosine = (m[0] * n[0] + m[1] * n[1] + m[2] * n[2]) / (length(m) * length(n));
      EXPECT_GE(cosine, std::cos(15.0 * M_PI / 180.0)) << "vertex " << i;
    }
  }
  EXPECT_GE(big, 24);
}

// Letters keyed over the glows and the feedback: no plate around them, and wherever a
// drawn pixel meets a transparent one it is the dark rim, never a lit fill.
TEST_F(DefaultData, KeyedLettersHaveADarkRimAndNoPlate) {
  for (const char* file : {"cred1.pcx", "greets.pcx", "qol1.pcx"}) {
    const Decoded d = picture(file);
    int32_t lit_edges = 0;
    for (int32_t y = 0; y < d.height; ++y)
      for (int32_t x = 0; x < d.width; ++x) {
        const uint8_t v = d.pixels[static_cast<size_t>(y * d.width + x)];
        auto clear = [&](int32_t nx, int32_t ny) {
          return nx >= 0 && ny >= 0 && nx < d.width && ny < d.height && d.pixels[static_cast<size_t>(ny * d.width + nx)] == 0;
        };
        if (v > 16 && (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1))) ++lit_edges;
      }
    EXPECT_EQ(lit_edges, 0) << file << ": lit pixels touch the transparent colour";
  }
  const Decoded greets = picture("greets.pcx");
  for (size_t i = 0; i < kGreetRects.size(); ++i) {
    const GreetRect& r = kGreetRects[i];
    int32_t clear = 0;
    for (int32_t y = r.y + 1; y < r.y + r.h - 1; ++y)
      for (int32_t x = r.x + 1; x < r.x + r.w - 1; ++x) clear += greets.pixels[static_cast<size_t>(y * 320 + x)] == 0;
    EXPECT_GT(clear * 4, (r.w - 2) * (r.h - 2)) << "greeting " << i + 1 << " sits on a plate";
  }
}

// The title card is revealed band by band: each band holds its own line and no line
// crosses into the next band (the rows either side of every boundary stay clear).
TEST_F(DefaultData, TitleCardLinesStayInTheirRevealBands) {
  const Decoded cred = picture("cred1.pcx");
  const int32_t bounds[] = {0, 25, 55, 72, 95, 112, 138, 151, 200};
  for (size_t band = 0; band + 1 < std::size(bounds); ++band) {
    int32_t inked = 0;
    for (int32_t y = bounds[band]; y < bounds[band + 1]; ++y)
      for (int32_t x = 0; x < 320; ++x) inked += cred.pixels[static_cast<size_t>(y * 320 + x)] != 0;
    EXPECT_GT(inked, 150) << "band " << band << " holds no line";
    if (band == 0) continue;
    for (int32_t y : {bounds[band] - 1, bounds[band]})
      for (int32_t x = 0; x < 320; ++x)
        EXPECT_EQ(cred.pixels[static_cast<size_t>(y * 320 + x)], 0) << "a line crosses row " << y << " at " << x;
  }
}

// The opening: its first frame is the logo's pixel (160,100) over the whole screen, so
// that pixel is hot; the logo is light at heart; and where it ends, small in front of
// the sun, its core averaged with the sun is clearly brighter than the sun shown alone
// (the effect shows the picture at half its index where the feedback is clear).
TEST_F(DefaultData, OpeningLogoIsLitAndEndsApartFromTheSun) {
  const Decoded logo = picture("qol1.pcx");
  const Decoded sunset = picture("zumpa.pcx");
  std::vector<uint8_t> ink;
  for (uint8_t v : logo.pixels)
    if (v) ink.push_back(v);
  ASSERT_FALSE(ink.empty());
  std::nth_element(ink.begin(), ink.begin() + static_cast<std::ptrdiff_t>(ink.size() / 2), ink.end());
  const uint8_t core = ink[ink.size() / 2];
  EXPECT_GE(core, 200);
  EXPECT_GE(logo.pixels[100 * 320 + 160], 200);
  const auto& p = sunset.palette6;
  for (int32_t y = 88; y < 113; ++y)
    for (int32_t x = 120; x < 200; ++x) {
      const uint8_t sun = sunset.pixels[static_cast<size_t>(y * 320 + x)];
      const float apart = luma(p, (core + sun) >> 1) - luma(p, sun >> 1);
      if (apart < 12.0f) {
        ADD_FAILURE() << "the logo's core only " << apart << " brighter than the sun at " << x << "," << y;
        return;
      }
    }
}
