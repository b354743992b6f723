/*
 * Copies the module, strips its sync marks, and plays the copy frame by frame with libxmp,
 * appending each frame's samples until the player reports its first loop. Each context, module and
 * player it opens is released on every path.
 */
#include "tools/song/song_render.h"

#include <xmp.h>

#include "music/music_result.h"
#include "music/xm_sync_scan.h"

std::vector<int16_t> render_song(const std::vector<uint8_t>& module, int32_t rate) {
  std::vector<uint8_t> bytes = module;
  std::vector<SyncCell> syncs;
  std::vector<int16_t> out;
  if (strip_xm_syncs(bytes, syncs) != kMusicOk) return out;
  xmp_context context = xmp_create_context();
  if (xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())) == 0) {
    if (xmp_start_player(context, rate, 0) == 0) {
      xmp_frame_info fi{};
      while (xmp_play_frame(context) == 0) {
        xmp_get_frame_info(context, &fi);
        if (fi.loop_count > 0) break;
        const auto* samples = static_cast<const int16_t*>(fi.buffer);
        // buffer_size is in bytes, so halving it gives the count of interleaved int16 samples.
        out.insert(out.end(), samples, samples + fi.buffer_size / 2);
      }
      xmp_end_player(context);
    }
    xmp_release_module(context);
  }
  xmp_free_context(context);
  return out;
}
