// Reading the W commands out of a module file, safely whatever the file holds.
#include <gtest/gtest.h>

#include "music/music_kit.h"
#include "music/xm_sync_scan.h"
#include "tests/test_support.h"

namespace {

// Every test here starts from this module. It has three effect-32 cells, one with parameter 0, in
// patterns 0 and 2. It also has an effect-0x0F cell that must survive the scan and an instrument
// without samples.
XmModule marked_module() {
  XmModule m = tone_module(3, 8, 3, 6, 125);
  m.patterns[0].at(1, 2) = {49, 1, 0, 32, 7};
  m.patterns[0].at(1, 0) = {0, 0, 0, 32, 3};
  m.patterns[2].at(7, 1) = {0, 0, 0, 32, 0};
  m.patterns[2].at(5, 1) = {0, 0, 0, 0x0F, 3};  // another effect stays
  XmInstrument empty;
  empty.name = "no samples";
  m.instruments.push_back(empty);
  return m;
}

// These are the marks strip_xm_syncs must report for marked_module, in the order it must report
// them. Each one holds the pattern, the two at() coordinates and the parameter.
const std::vector<SyncCell> kMarks = {{0, 1, 0, 3}, {0, 1, 2, 7}, {2, 7, 1, 0}};

uint32_t u32_at(const std::vector<uint8_t>& d, size_t at) {
  // This is a little-endian read. The top byte is cast first, because shifting a promoted int left
  // by 24 would overflow when the byte is 0x80 or more.
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

void put_u32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Offset of the first instrument: past the header and every pattern.
size_t first_instrument(const std::vector<uint8_t>& d) {
  // The walk starts at 60 plus the header size stored at offset 60. It steps over each pattern by
  // its own u32 header length plus the 16-bit packed size at its offset 7, for as many patterns as
  // the 16-bit count at offset 70 gives.
  size_t at = 60 + u32_at(d, 60);
  for (int p = 0; p < (d[70] | d[71] << 8); ++p) at += u32_at(d, at) + (d[at + 7] | d[at + 8] << 8);
  return at;
}

TEST(XmSyncScan, FindsEveryMarkAndClearsIt) {
  std::vector<uint8_t> bytes = write_xm(marked_module());
  std::vector<SyncCell> cells;
  ASSERT_EQ(strip_xm_syncs(bytes, cells), kMusicOk);
  EXPECT_EQ(cells, kMarks);
  std::vector<SyncCell> again;
  // The scan clears what it reports inside bytes, so a second pass over the same vector finds no
  // mark.
  ASSERT_EQ(strip_xm_syncs(bytes, again), kMusicOk);
  EXPECT_TRUE(again.empty());
  // Nothing but the marks' effect and parameter bytes changed, and those became 0: two
  // bytes for each mark with a parameter, one for the W00 that was packed without one.
  const std::vector<uint8_t> original = write_xm(marked_module());
  ASSERT_EQ(bytes.size(), original.size());
  int changed = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == original[i]) continue;
    ++changed;
    EXPECT_EQ(bytes[i], 0) << i;
  }
  EXPECT_EQ(changed, 5);
}

TEST(XmSyncScan, HonoursHeaderAndInstrumentSizes) {
  const std::vector<uint8_t> plain = write_xm(marked_module());
  std::vector<SyncCell> cells;

  std::vector<uint8_t> longer_header = plain;  // a header with 16 bytes more than usual
  longer_header.insert(longer_header.begin() + 60 + 276, 16, 0xEE);
  // The size field is raised to match the inserted bytes, so the scan must find pattern 0 through
  // that field rather than at a fixed offset.
  put_u32(longer_header, 60, 276 + 16);
  EXPECT_EQ(strip_xm_syncs(longer_header, cells), kMusicOk);
  EXPECT_EQ(cells, kMarks);

  std::vector<uint8_t> short_instrument = plain;  // 243-byte instrument header
  const size_t at = first_instrument(short_instrument);
  // The written instrument header is 263 bytes. Dropping its last 20 and storing 243 checks that
  // the scan steps over instruments by their stated size.
  ASSERT_EQ(u32_at(short_instrument, at), 263u);
  short_instrument.erase(short_instrument.begin() + at + 243, short_instrument.begin() + at + 263);
  put_u32(short_instrument, at, 243);
  EXPECT_EQ(strip_xm_syncs(short_instrument, cells), kMusicOk);
  EXPECT_EQ(cells, kMarks);
}

TEST(XmSyncScan, EmptyPatternHasPackedSizeZero) {
  XmModule m = marked_module();
  std::vector<uint8_t> bytes = write_xm(m);
  // Pattern 0 starts right after the 276-byte header. Its packed data is cut out and its packed
  // size zeroed, so only pattern 2's mark is left.
  const size_t pattern0 = 60 + 276;
  const uint32_t packed = bytes[pattern0 + 7] | bytes[pattern0 + 8] << 8;
  bytes.erase(bytes.begin() + pattern0 + 9, bytes.begin() + pattern0 + 9 + packed);
  bytes[pattern0 + 7] = bytes[pattern0 + 8] = 0;
  std::vector<SyncCell> cells;
  EXPECT_EQ(strip_xm_syncs(bytes, cells), kMusicOk);
  EXPECT_EQ(cells, std::vector<SyncCell>({{2, 7, 1, 0}}));
}

TEST(XmSyncScan, EveryTruncationIsRefusedOrReadSafely) {
  const std::vector<uint8_t> whole = write_xm(marked_module());
  const size_t instruments = first_instrument(whole);
  for (size_t size = 0; size < whole.size(); ++size) {
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + size);
    std::vector<SyncCell> cells;
    const int32_t result = strip_xm_syncs(cut, cells);
    // Cuts shorter than 80 bytes must be refused as not a module. Cuts ending before the first
    // instrument offset plus 29+4+40 must be refused as truncated. Longer cuts may give any
    // result; the call only has to return.
    if (size < 80) {
      EXPECT_EQ(result, kMusicNotAModule) << size;
    } else if (size < instruments + 29 + 4 + 40) {
      EXPECT_EQ(result, kMusicTruncatedModule) << size;
    }
  }
}

TEST(XmSyncScan, CorruptCountsAndLengthsAreRefused) {
  const std::vector<uint8_t> whole = write_xm(marked_module());
  struct Case {
    size_t at;
    uint32_t value;
    int32_t result;
  };
  const Case cases[] = {
      {0, 0x78787878, kMusicNotAModule},              // signature
      {60, 0xFFFFFFF0, kMusicTruncatedModule},        // header size past the end
      {60, 4, kMusicNotAModule},                      // header too small for its fields
      {60 + 276, 0xFFFFFFFF, kMusicTruncatedModule},  // pattern header length
  };
  // Each case overwrites one u32 in a fresh copy of the whole module.
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = whole;
    put_u32(bytes, c.at, c.value);
    std::vector<SyncCell> cells;
    EXPECT_EQ(strip_xm_syncs(bytes, cells), c.result) << c.at;
  }
  std::vector<uint8_t> many_channels = whole;
  // A channel count of 200 at offset 68 is refused as not a module.
  many_channels[68] = 200;
  std::vector<SyncCell> cells;
  EXPECT_EQ(strip_xm_syncs(many_channels, cells), kMusicNotAModule);
}

}  // namespace
