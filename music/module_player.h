#pragma once
// Plays one module tick by tick with the player library and keeps, for every row it
// starts, the sample at which that row is heard, its position and its sync values. The
// producer (the audio device's thread, or the offline clock) renders; the consumer (the
// main flow) releases the rows whose first sample has been heard. In the web build the
// rows come from a timeline the native player wrote at build time (web_module_player).
#ifndef __EMSCRIPTEN__
#include <xmp.h>
#endif

#include <atomic>
#include <cstdint>
#include <vector>

#include "music/song_map.h"
#include "music/xm_sync_scan.h"

struct RowStart {
  int64_t first_sample;
  int32_t position;
  int32_t row;
  int32_t sync_count;
  uint8_t sync_values[64];
};

class ModulePlayer {
 public:
  ModulePlayer();
  ~ModulePlayer();
  ModulePlayer(const ModulePlayer&) = delete;
  ModulePlayer& operator=(const ModulePlayer&) = delete;

  // Takes the file's bytes; returns a MusicResult.
  int32_t load(std::vector<uint8_t> bytes);
  // Plays from `first_position` as from a fresh start, also when it was playing: the
  // producer must not render meanwhile (the backend holds it). Rows not yet released
  // are dropped and the sample count starts again from 0.
  int32_t start(int32_t rate, bool stereo, int32_t first_position);
  void stop();
  bool playing() const { return playing_.load(); }

  // Producer: fills `frames` sample frames of `channels` samples each (silence when not
  // playing, after the end, or when the buffer's layout is not the one playing).
  void render(int16_t* out, int32_t frames, int32_t channels);

  // Consumer: the row starts heard up to `heard_sample`, oldest first.
  template <class Each>
  void release_heard(int64_t heard_sample, Each each) {
#ifdef __EMSCRIPTEN__
    for (; next_row_ < timeline_.size(); ++next_row_) {
      const RowStart& r = timeline_[next_row_];
      if (r.first_sample - timeline_base_ > heard_sample || !playing_.load()) return;
      RowStart shifted = r;
      shifted.first_sample -= timeline_base_;
      each(shifted);
    }
#else
    for (;;) {
      const uint32_t tail = tail_.load(std::memory_order_relaxed);
      if (tail == head_.load(std::memory_order_acquire)) return;
      const RowStart& r = queue_[tail % kQueueSize];
      if (r.first_sample > heard_sample) return;
      each(r);
      tail_.store(tail + 1, std::memory_order_release);
    }
#endif
  }

  int64_t samples_rendered() const { return samples_rendered_.load(); }
#ifdef __EMSCRIPTEN__
  // Where the recording of the song is, at the row the play started from.
  int64_t timeline_start_sample() const { return timeline_base_; }
#endif
  int32_t order_count() const { return order_count_; }
  // Made at the first call, from the module's bytes kept at load.
  const SongMap& song_map();

 private:
#ifdef __EMSCRIPTEN__
  std::vector<RowStart> timeline_;  // every row start of the whole song, from sample 0
  size_t next_row_ = 0;
  int64_t timeline_base_ = 0;  // the sample of the row the play started at
  std::atomic<bool> playing_{false};
  int32_t order_count_ = 0;
  SongMap song_map_;
  std::atomic<int64_t> samples_rendered_{0};
#else
  static constexpr uint32_t kQueueSize = 4096;
  void next_player_tick();
  void push(const RowStart& r);
  void scan_song();

  xmp_context context_;
  bool loaded_ = false;
  std::atomic<bool> playing_{false};
  bool ended_ = false;
  std::atomic<int32_t> channels_{0};  // 0 until started
  int32_t order_count_ = 0;
  SongMap song_map_;
  std::vector<uint8_t> module_bytes_;  // for the song map, until it is made
  bool song_scanned_ = false;
  std::vector<std::vector<uint8_t>> syncs_by_row_;  // [pattern * 256 + row] -> values
  std::vector<int16_t> pending_;                    // what is left of the last tick
  size_t pending_at_ = 0;
  std::atomic<int64_t> samples_rendered_{0};
  RowStart queue_[kQueueSize];
  std::atomic<uint32_t> head_{0}, tail_{0};
#endif
};
