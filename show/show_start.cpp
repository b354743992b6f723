/*
 * Snapshots and restores the state a launch finds: both pages, video memory, the DAC table, the
 * target and shown palettes, and the bytes of every asset block laid end to end in asset_blocks
 * order. keep_show_start must run before return_to_show_start, and the blocks must keep their
 * sizes and order between the two calls, because the restore walks the same concatenation by
 * offset.
 */
#include "show/show_start.h"

#include <cstring>
#include <vector>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"

namespace {

struct ShowStart {
  std::vector<uint8_t> page1_bytes, page2_bytes, screen, dac, assets;
  PaletteArrays target{}, shown{};
};

ShowStart kept;

}  // namespace

void keep_show_start() {
  kept.page1_bytes.assign(page1, page1 + kScreenBytes);
  kept.page2_bytes.assign(page2, page2 + kScreenBytes);
  kept.screen.assign(video_memory, video_memory + kScreenBytes);
  kept.dac.assign(dac_table, dac_table + sizeof dac_table);
  kept.target = target_palette;
  kept.shown = shown_palette;
  size_t total = 0;
  // The total size is summed first so the buffer is sized once before the copy.
  for (const AssetBlock& block : asset_blocks()) total += block.size;
  kept.assets.resize(total);
  size_t at = 0;
  for (const AssetBlock& block : asset_blocks()) {
    std::memcpy(kept.assets.data() + at, block.bytes, block.size);
    at += block.size;
  }
}

void return_to_show_start() {
  std::memcpy(page1, kept.page1_bytes.data(), kScreenBytes);
  std::memcpy(page2, kept.page2_bytes.data(), kScreenBytes);
  std::memcpy(video_memory, kept.screen.data(), kScreenBytes);
  std::memcpy(dac_table, kept.dac.data(), sizeof dac_table);
  target_palette = kept.target;
  shown_palette = kept.shown;
  size_t at = 0;
  for (const AssetBlock& block : asset_blocks()) {
    std::memcpy(block.bytes, kept.assets.data() + at, block.size);
    at += block.size;
  }
  // Sync flags are cleared so a W raised before the jump cannot reach the effect started after it.
  clear_sync_flags();
}
