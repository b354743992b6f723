// mode13-web-song MODULE OUT_DIR: plays the module from its first position to its end with
// the show's own player and writes what the web page needs in place of a player: the
// sound (music.wav, 44100 Hz stereo) and the timeline of every row start (mode13.timeline).
#include <cstdio>
#include <string>
#include <vector>

#include "machine/data_files.h"
#include "machine/file_bytes.h"
#include "music/module_player.h"
#include "music/music_result.h"
#include "music/song_timeline.h"
#include "output/media_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mode13-web-song MODULE OUT_DIR\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (!read_file_bytes(argv[1], &bytes, kMostModuleBytes)) {
    std::fprintf(stderr, "mode13-web-song: cannot read %s\n", argv[1]);
    return 1;
  }
  ModulePlayer player;
  SongTimeline timeline;
  if (player.load(std::move(bytes)) != kMusicOk || player.start(timeline.rate, true, 0) != kMusicOk) {
    std::fprintf(stderr, "mode13-web-song: %s is not a module the player can play\n", argv[1]);
    return 1;
  }
  timeline.order_count = player.order_count();
  timeline.positions = player.song_map().positions;
  timeline.seconds = player.song_map().seconds;

  const std::string out_dir = argv[2];
  WavWriter wav;
  if (!wav.open(out_dir + "/music.wav", timeline.rate, timeline.channels)) {
    std::fprintf(stderr, "mode13-web-song: cannot write into %s\n", argv[2]);
    return 1;
  }
  std::vector<int16_t> block(4096 * 2);
  bool ended = false;
  // The end row is queued when the player runs past the last position; a bound keeps a
  // song that loops for ever from running for ever.
  const int64_t limit = static_cast<int64_t>((timeline.seconds + 60.0) * timeline.rate);
  while (!ended && player.samples_rendered() < limit) {
    player.render(block.data(), 4096, 2);
    player.release_heard(INT64_MAX, [&](const RowStart& r) {
      if (!ended) timeline.rows.push_back(r);
      ended = ended || r.position >= timeline.order_count;
    });
    wav.write(block.data(), 4096);
  }
  wav.close();
  std::FILE* out = std::fopen((out_dir + "/" + kSongTimelineName).c_str(), "w");
  if (out) write_song_timeline(out, timeline);
  if (!out || std::ferror(out) || std::fclose(out) != 0) {
    std::fprintf(stderr, "mode13-web-song: cannot write the timeline into %s\n", argv[2]);
    return 1;
  }
  return 0;
}
