// The web page's module player: no synthesis in the page. The rows and their syncs come
// from the timeline the native player wrote at build time; the sound is its recording,
// played by the page (web_backend). Rendering only counts samples.
#include <cstring>

#include "machine/data_files.h"
#include "music/module_player.h"
#include "music/music_result.h"
#include "music/song_timeline.h"

ModulePlayer::ModulePlayer() = default;
ModulePlayer::~ModulePlayer() = default;

int32_t ModulePlayer::load(std::vector<uint8_t> bytes) {
  const int32_t result = strip_xm_syncs(bytes, song_map_.syncs);
  if (result != kMusicOk) return result;
  std::FILE* f = open_data_file(kSongTimelineName);
  if (!f) return kMusicFileNotFound;
  SongTimeline timeline;
  const bool read = read_song_timeline(f, timeline);
  std::fclose(f);
  if (!read) return kMusicFileUnreadable;
  timeline_ = std::move(timeline.rows);
  order_count_ = timeline.order_count;
  song_map_.positions = std::move(timeline.positions);
  song_map_.seconds = timeline.seconds;
  return kMusicOk;
}

const SongMap& ModulePlayer::song_map() { return song_map_; }

int32_t ModulePlayer::start(int32_t, bool, int32_t first_position) {
  if (timeline_.empty()) return kMusicNotPlaying;
  next_row_ = 0;
  while (next_row_ + 1 < timeline_.size() &&
         (timeline_[next_row_].position < first_position ||
          (timeline_[next_row_].position == first_position && timeline_[next_row_].row != 0)))
    ++next_row_;
  timeline_base_ = timeline_[next_row_].first_sample;
  samples_rendered_.store(0);
  playing_.store(true);
  return kMusicOk;
}

void ModulePlayer::stop() { playing_.store(false); }

void ModulePlayer::render(int16_t* out, int32_t frames, int32_t channels) {
  std::memset(out, 0, static_cast<size_t>(frames) * channels * sizeof(int16_t));
  samples_rendered_.fetch_add(frames);
}
