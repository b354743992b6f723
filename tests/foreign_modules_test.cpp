// Modules that other trackers wrote, as Debian's game packages ship them: the W scan and
// the player held against libxmp's own reading and playing of each file.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music/module_player.h"
#include "music/music_kit.h"
#include "music/xm_sync_scan.h"

namespace {

struct ForeignSource {
  const char* package;
  const char* folder;
  const char* extension;
};

// FastTracker 2 wrote heroes' and rafkill's (up to 32 channels, patterns of 128 and 256
// rows), FastTracker 2 and MilkyTracker powermanga's (named .zik), MID2XM ceferino's.
const ForeignSource kSources[] = {
    {"heroes-sound-tracks", "/usr/share/games/heroes/mod", ".xm"},
    {"powermanga-data", "/usr/share/games/powermanga/sounds", ".zik"},
    {"ceferino-data", "/usr/share/games/ceferino/music", ".xm"},
    {"rafkill-data", "/usr/share/games/rafkill/music", ".xm"},
};

// Effects that libxmp keeps as the file has them, type and parameter. It moves a tone
// portamento (3) beside a volume-column one, drops a sample offset (9) under a tone
// portamento, rewrites E5x (14) and reads unknown effects as 0, so those are left out.
const uint8_t kKeptEffects[] = {1, 2, 4, 6, 8, 10, 11, 12, 13, 15, 16, 27};
// Those of them that change only the sound, never which row plays when: the ones the
// marked copies turn into W.
const uint8_t kSoundOnlyEffects[] = {1, 2, 4, 6, 8, 10, 12, 16, 27};

constexpr int32_t kRate = 4000;  // the lowest libxmp takes: only the timing matters here

std::vector<uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int32_t song_length_in_header(const std::vector<uint8_t>& bytes) { return bytes[64] | bytes[65] << 8; }

class LibxmpReading {
 public:
  explicit LibxmpReading(const std::vector<uint8_t>& bytes) : context_(xmp_create_context()) {
    loaded_ = xmp_load_module_from_memory(context_, bytes.data(), static_cast<long>(bytes.size())) == 0;
    if (!loaded_) return;
    xmp_module_info info{};
    xmp_get_module_info(context_, &info);
    mod_ = info.mod;
  }
  ~LibxmpReading() {
    if (loaded_) xmp_release_module(context_);
    xmp_free_context(context_);
  }
  LibxmpReading(const LibxmpReading&) = delete;
  LibxmpReading& operator=(const LibxmpReading&) = delete;

  bool loaded() const { return loaded_; }
  const xmp_module& mod() const { return *mod_; }
  const xmp_event& event(int32_t pattern, int32_t row, int32_t channel) const {
    return mod_->xxt[mod_->xxp[pattern]->index[channel]]->event[row];
  }

  // Every event `keep` accepts, as cells in pattern, row and channel order.
  template <class Keep>
  std::vector<SyncCell> cells(Keep keep) const {
    std::vector<SyncCell> out;
    for (int32_t p = 0; p < mod_->pat; ++p)
      for (int32_t row = 0; row < mod_->xxp[p]->rows; ++row)
        for (int32_t channel = 0; channel < mod_->chn; ++channel)
          if (keep(event(p, row, channel))) out.push_back({p, row, channel, event(p, row, channel).fxp});
    return out;
  }

 private:
  xmp_context context_;
  bool loaded_ = false;
  xmp_module* mod_ = nullptr;
};

bool same_event(const xmp_event& a, const xmp_event& b) {
  return a.note == b.note && a.ins == b.ins && a.vol == b.vol && a.fxt == b.fxt && a.fxp == b.fxp &&
         a.f2t == b.f2t && a.f2p == b.f2p;
}

bool is_sound_only(const xmp_event& e) {
  return std::find(std::begin(kSoundOnlyEffects), std::end(kSoundOnlyEffects), e.fxt) !=
         std::end(kSoundOnlyEffects);
}

// Every event of `after` equals that of `before`, except at `cells`, where `changed`
// must hold of the pair.
template <class Changed>
void expect_events_differ_only_at(const LibxmpReading& before, const LibxmpReading& after,
                                  const std::vector<SyncCell>& cells, Changed changed) {
  ASSERT_EQ(before.mod().pat, after.mod().pat);
  size_t next = 0;
  int32_t wrong = 0;
  for (int32_t p = 0; p < before.mod().pat; ++p) {
    for (int32_t row = 0; row < before.mod().xxp[p]->rows; ++row) {
      for (int32_t channel = 0; channel < before.mod().chn; ++channel) {
        const xmp_event& b = before.event(p, row, channel);
        const xmp_event& a = after.event(p, row, channel);
        const bool marked = next < cells.size() && cells[next] == SyncCell{p, row, channel, cells[next].value};
        const bool ok = marked ? changed(b, a, cells[next].value) : same_event(b, a);
        if (marked) ++next;
        if (!ok && ++wrong <= 5)
          ADD_FAILURE() << "pattern " << p << " row " << row << " channel " << channel
                        << (marked ? " (marked)" : "") << ": fxt " << int(b.fxt) << "/" << int(a.fxt)
                        << " fxp " << int(b.fxp) << "/" << int(a.fxp);
      }
    }
  }
  EXPECT_EQ(next, cells.size()) << "marks outside libxmp's patterns";
  EXPECT_EQ(wrong, 0);
}

// A copy whose effects of kSoundOnlyEffects are all W, with their parameters. Our walk
// places them (an effect byte is the first of the bytes stripping clears in a cell);
// libxmp's reading of the copy then judges whether they landed in the right cells.
std::vector<uint8_t> with_w_marks(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> marked = bytes;
  for (uint8_t effect : kSoundOnlyEffects) {
    std::vector<uint8_t> stripped = bytes;
    std::vector<SyncCell> cells;
    if (strip_xm_effect(stripped, effect, cells) != kMusicOk) return {};
    for (size_t i = 1; i < bytes.size(); ++i)
      if (bytes[i] == effect && stripped[i] == 0 && stripped[i - 1] == bytes[i - 1]) marked[i] = kXmEffectSync;
  }
  return marked;
}

struct HeardRow {
  int64_t first_sample;
  int32_t position, row;
  std::vector<uint8_t> syncs;
  bool operator==(const HeardRow&) const = default;
};

std::ostream& operator<<(std::ostream& o, const HeardRow& r) {
  o << "{sample " << r.first_sample << ", position " << r.position << ", row " << r.row << ", W";
  for (uint8_t v : r.syncs) o << " " << int(v);
  return o << "}";
}

// libxmp playing `bytes` on its own: the row it starts at each tick numbered 0, then the
// end (the order list done or looped back), each with the W values `marks` give its row.
std::vector<HeardRow> libxmp_rows(const std::vector<uint8_t>& bytes, const std::vector<SyncCell>& marks,
                                  int32_t order_count) {
  std::vector<HeardRow> rows;
  xmp_context c = xmp_create_context();
  if (xmp_load_module_from_memory(c, bytes.data(), static_cast<long>(bytes.size())) == 0) {
    if (xmp_start_player(c, kRate, 0) == 0) {
      int64_t sample = 0;
      for (;;) {
        xmp_frame_info fi{};
        const int status = xmp_play_frame(c);
        xmp_get_frame_info(c, &fi);
        if (status != 0 || fi.loop_count > 0) break;
        if (fi.frame == 0) {
          HeardRow r{sample, fi.pos, fi.row, {}};
          for (const SyncCell& m : marks)
            if (m.pattern == fi.pattern && m.row == fi.row) r.syncs.push_back(static_cast<uint8_t>(m.value));
          rows.push_back(r);
        }
        sample += fi.buffer_size / 4;
      }
      rows.push_back({sample, order_count, 0, {}});
      xmp_end_player(c);
    }
    xmp_release_module(c);
  }
  xmp_free_context(c);
  return rows;
}

// What ModulePlayer reports, rendered in uneven slices, until `samples` frames are out.
std::vector<HeardRow> player_rows(const std::vector<uint8_t>& bytes, int64_t samples) {
  std::vector<HeardRow> rows;
  ModulePlayer player;
  if (player.load(bytes) != kMusicOk || player.start(kRate, true, 0) != kMusicOk) return rows;
  std::vector<int16_t> slice(2 * 397);
  while (player.samples_rendered() < samples) {
    player.render(slice.data(), 397, 2);
    player.release_heard(player.samples_rendered(), [&](const RowStart& r) {
      rows.push_back({r.first_sample, r.position, r.row,
                      std::vector<uint8_t>(r.sync_values, r.sync_values + r.sync_count)});
    });
  }
  return rows;
}

void PrintTo(const ForeignSource& source, std::ostream* o) { *o << source.package; }

class ForeignModules : public testing::TestWithParam<ForeignSource> {
 protected:
  void SetUp() override {
    const ForeignSource& source = GetParam();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(source.folder, error))
      if (entry.path().extension() == source.extension) files_.push_back(entry.path());
    std::sort(files_.begin(), files_.end());
    if (files_.empty())
      GTEST_SKIP() << source.package << " is not installed (scripts/install-deps installs it)";
  }
  std::vector<std::filesystem::path> files_;
};

// Our walk through every packed pattern lands where libxmp's does: for each effect libxmp
// keeps as written, the cells carrying it, with their parameters, are the same.
TEST_P(ForeignModules, ScanFindsEffectsWhereLibxmpReadsThem) {
  size_t compared = 0;
  for (const auto& file : files_) {
    SCOPED_TRACE(file.string());
    const std::vector<uint8_t> bytes = read_file(file);
    const LibxmpReading reading(bytes);
    ASSERT_TRUE(reading.loaded());
    EXPECT_EQ(reading.mod().len, song_length_in_header(bytes));
    for (uint8_t effect : kKeptEffects) {
      std::vector<uint8_t> copy = bytes;
      std::vector<SyncCell> ours;
      ASSERT_EQ(strip_xm_effect(copy, effect, ours), kMusicOk);
      EXPECT_EQ(ours, reading.cells([&](const xmp_event& e) { return e.fxt == effect; })) << int(effect);
      compared += ours.size();
    }
  }
  EXPECT_GT(compared, 0u);
}

// libxmp reads a W as its arpeggio code 0 with the parameter kept (no player knows W).
// As shipped, clearing the marks changes nothing libxmp sees but those marks; in copies
// with W written over every sound-only effect, the marks found are exactly the cells
// libxmp read those effects at, and clearing them empties just those events.
TEST_P(ForeignModules, WMarksAreFoundWhereLibxmpReadsThem) {
  size_t marks = 0;
  for (const auto& file : files_) {
    SCOPED_TRACE(file.string());
    const std::vector<uint8_t> bytes = read_file(file);
    const LibxmpReading original(bytes);
    ASSERT_TRUE(original.loaded());
    auto read_as_w = [](const xmp_event& b, const xmp_event& a, int32_t value) {
      xmp_event expected = b;
      expected.fxt = 0;
      expected.fxp = static_cast<uint8_t>(value);
      return same_event(expected, a);
    };
    auto cleared = [](const xmp_event& b, const xmp_event& a, int32_t value) {
      xmp_event expected = b;
      expected.fxt = expected.fxp = 0;
      return b.fxt == 0 && b.fxp == value && same_event(expected, a);
    };

    std::vector<uint8_t> stripped = bytes;
    std::vector<SyncCell> found;
    ASSERT_EQ(strip_xm_syncs(stripped, found), kMusicOk);
    std::vector<SyncCell> nonzero;
    for (const SyncCell& c : found)
      if (c.value != 0) nonzero.push_back(c);
    expect_events_differ_only_at(original, LibxmpReading(stripped), nonzero, cleared);

    const std::vector<SyncCell> expected = original.cells(is_sound_only);
    marks += expected.size();
    std::vector<uint8_t> marked = with_w_marks(bytes);
    const LibxmpReading marked_reading(marked);
    ASSERT_TRUE(marked_reading.loaded());
    expect_events_differ_only_at(original, marked_reading, expected, read_as_w);
    ASSERT_EQ(strip_xm_syncs(marked, found), kMusicOk);
    EXPECT_EQ(found, expected);
    auto emptied = [](const xmp_event& b, const xmp_event& a, int32_t) {
      xmp_event expected = b;
      expected.fxt = expected.fxp = 0;
      return same_event(expected, a);
    };
    expect_events_differ_only_at(original, LibxmpReading(marked), expected, emptied);
  }
  EXPECT_GT(marks, 0u);
}

// The player reports every row libxmp starts, at the same sample, with the W values of
// that row's cells, and then the end at the position after the last of the order list.
// The marked copy plays rows exactly as the shipped file does: only sound effects became W.
TEST_P(ForeignModules, PlayerReportsTheRowsLibxmpPlays) {
  for (const auto& file : files_) {
    SCOPED_TRACE(file.string());
    const std::vector<uint8_t> bytes = read_file(file);
    const LibxmpReading original(bytes);
    ASSERT_TRUE(original.loaded());
    const std::vector<HeardRow> expected =
        libxmp_rows(bytes, original.cells(is_sound_only), song_length_in_header(bytes));
    ASSERT_GT(expected.size(), 100u);
    const std::vector<HeardRow> heard = player_rows(with_w_marks(bytes), expected.back().first_sample + 1);
    const size_t common = std::min(heard.size(), expected.size());
    for (size_t i = 0; i < common; ++i) ASSERT_EQ(heard[i], expected[i]) << "row start " << i;
    EXPECT_EQ(heard.size(), expected.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Debian, ForeignModules, testing::ValuesIn(kSources),
                         [](const testing::TestParamInfo<ForeignSource>& info) {
                           std::string name = info.param.package;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
