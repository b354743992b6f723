// The input as a module for the sync scan. A module the scan accepts, once stripped,
// must scan the same way again with nothing left to strip.
#include <tuple>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "music/music_kit.h"
#include "music/xm_sync_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> module(data, data + size);
  std::vector<SyncCell> cells;
  const int32_t result = strip_xm_syncs(module, cells);
  FUZZ_CHECK(result == kMusicOk || result == kMusicNotAModule || result == kMusicTruncatedModule);
  if (result != kMusicOk) return 0;

  for (size_t i = 0; i < cells.size(); ++i) {
    const SyncCell& c = cells[i];
    FUZZ_CHECK(c.value >= 0 && c.value <= 255);
    if (i > 0) {
      const SyncCell& b = cells[i - 1];
      FUZZ_CHECK(std::tie(b.pattern, b.row, b.channel) < std::tie(c.pattern, c.row, c.channel));
    }
  }

  std::vector<uint8_t> again = module;
  std::vector<SyncCell> left;
  FUZZ_CHECK(strip_xm_syncs(again, left) == kMusicOk);
  FUZZ_CHECK(left.empty());
  FUZZ_CHECK(again == module);
  return 0;
}
