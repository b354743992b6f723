/*
 * Both functions read raw5.xm from the data folder, load it into a ModulePlayer and use its song
 * map to turn song positions into seconds. list_effects prints each effect's number, title, first
 * position and start time. effects_length_seconds returns the time from from_effect's first
 * position to to_effect's end position, or -1 when the module cannot be read or loaded.
 */
#include "tools/capture/effect_list.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "machine/data_files.h"
#include "machine/file_bytes.h"
#include "music/module_player.h"
#include "music/music_result.h"
#include "show/effect_sequence.h"
#include "tools/capture/capture.h"

int list_effects(const std::string& data_dir) {
  const std::string path = (std::filesystem::path(data_dir) / "raw5.xm").string();
  std::vector<uint8_t> bytes;
  // An empty file counts as unreadable. kMostModuleBytes caps how much is read.
  if (!read_file_bytes(path.c_str(), &bytes, kMostModuleBytes) || bytes.empty()) {
    std::fprintf(stderr, "mode13-capture: cannot read %s\n", path.c_str());
    return 1;
  }
  ModulePlayer player;
  if (const int32_t result = player.load(std::move(bytes)); result != kMusicOk) {
    std::fprintf(stderr, "mode13-capture: %s is not a module the show can play\n", path.c_str());
    return 1;
  }
  const SongMap& map = player.song_map();
  std::printf("effect  name                      position  starts at\n");
  for (int32_t n = 1; n <= kEffectCount; ++n) {
    const int32_t position = first_position_of_effect(n);
    std::printf("%6d  %-24s  %8d  %s\n", n, effect_title(n).c_str(), position,
                clock_text(song_seconds_at(map, position, 0)).c_str());
  }
  return 0;
}

double effects_length_seconds(const std::string& data_dir, int32_t from_effect, int32_t to_effect) {
  std::vector<uint8_t> bytes;
  if (!read_file_bytes((std::filesystem::path(data_dir) / "raw5.xm").string().c_str(), &bytes, kMostModuleBytes) || bytes.empty())
    return -1;
  ModulePlayer player;
  if (player.load(std::move(bytes)) != kMusicOk) return -1;
  const SongMap& map = player.song_map();
  // The span runs from row 0 of from_effect's first position to row 0 of to_effect's end position,
  // with the two times subtracted.
  return song_seconds_at(map, end_position_of_effect(to_effect), 0) -
         song_seconds_at(map, first_position_of_effect(from_effect), 0);
}
