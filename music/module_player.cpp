/*
 * Fills the producer's audio buffers from the player library one tick at a time, and queues a
 * RowStart for each row's first tick, stamped with the count of sample frames rendered before it.
 * load gives the file to the playing context, sorts its sync values by pattern and row, and keeps
 * the bytes so that song_map can scan them later. start must run while the producer is held.
 * render then pulls ticks through next_player_tick, and push hands their row starts to
 * release_heard through a ring of head_ and tail_ counters.
 */
#include "music/module_player.h"

#include <algorithm>
#include <cstring>

#include "music/music_result.h"

ModulePlayer::ModulePlayer() : context_(xmp_create_context()) {}

ModulePlayer::~ModulePlayer() {
  stop();
  if (loaded_) xmp_release_module(context_);
  xmp_free_context(context_);
}

int32_t ModulePlayer::load(std::vector<uint8_t> bytes) {
  // A failing sync scan is returned before the library sees the bytes; the scan fills
  // song_map_.syncs.
  int32_t result = strip_xm_syncs(bytes, song_map_.syncs);
  if (result != kMusicOk) return result;
  if (xmp_load_module_from_memory(context_, bytes.data(), static_cast<long>(bytes.size())) != 0)
    return kMusicNotAModule;
  loaded_ = true;
  xmp_module_info info{};
  xmp_get_module_info(context_, &info);
  order_count_ = info.mod->len;
  // One bucket per pattern and row below 256; each sync value keeps only its low byte.
  syncs_by_row_.assign(256 * 256, {});
  for (const SyncCell& c : song_map_.syncs)
    syncs_by_row_[c.pattern * 256 + c.row].push_back(static_cast<uint8_t>(c.value));
  module_bytes_ = std::move(bytes);
  song_scanned_ = false;
  return kMusicOk;
}

const SongMap& ModulePlayer::song_map() {
  if (!song_scanned_ && loaded_) scan_song();
  song_scanned_ = true;
  return song_map_;
}

// The player knows where each position starts from its scan at load; one tick of each,
// every channel muted, reads it out (on a context of its own: the scan leaves traces in
// the one that plays).
void ModulePlayer::scan_song() {
  song_map_.positions.clear();
  const xmp_context scan = xmp_create_context();
  if (xmp_load_module_from_memory(scan, module_bytes_.data(), static_cast<long>(module_bytes_.size())) == 0) {
    if (xmp_start_player(scan, 8000, XMP_FORMAT_MONO) == 0) {
      for (int32_t channel = 0; channel < XMP_MAX_CHANNELS; ++channel) xmp_channel_mute(scan, channel, 1);
      xmp_frame_info fi{};
      for (int32_t position = 0; position < order_count_; ++position) {
        xmp_set_position(scan, position);
        xmp_play_frame(scan);
        xmp_get_frame_info(scan, &fi);
        // fi.time is in milliseconds, so 1500 becomes 1.5 seconds; the song's length is the total
        // time of the last frame read, or 0 when there are no positions.
        song_map_.positions.push_back({fi.time / 1000.0, fi.pattern, fi.num_rows});
      }
      song_map_.seconds = fi.total_time / 1000.0;
      xmp_end_player(scan);
    }
    xmp_release_module(scan);
  }
  xmp_free_context(scan);
  module_bytes_ = {};
}

int32_t ModulePlayer::start(int32_t rate, bool stereo, int32_t first_position) {
  if (!loaded_) return kMusicNotPlaying;
  stop();
  tail_.store(head_.load());
  samples_rendered_.store(0);
  channels_ = stereo ? 2 : 1;
  if (xmp_start_player(context_, rate, stereo ? 0 : XMP_FORMAT_MONO) != 0)
    return kMusicAudioDeviceFailure;
  if (first_position > 0) xmp_set_position(context_, first_position);
  // Assigning and then clearing keeps a second's worth of samples as capacity, so
  // next_player_tick's assign on the producer normally needs no new memory.
  pending_.assign(static_cast<size_t>(rate) * channels_.load(), 0);  // room for the longest tick
  pending_.clear();
  pending_at_ = 0;
  ended_ = false;
  playing_.store(true);
  return kMusicOk;
}

void ModulePlayer::stop() {
  if (playing_.exchange(false)) xmp_end_player(context_);
}

void ModulePlayer::push(const RowStart& r) {
  const uint32_t head = head_.load(std::memory_order_relaxed);
  // Unsigned differences stay right across wrap-around: with head 3 and tail 4294967295 the ring
  // holds 4.
  if (head - tail_.load(std::memory_order_acquire) >= kQueueSize) return;  // nobody listens
  queue_[head % kQueueSize] = r;
  head_.store(head + 1, std::memory_order_release);
}

void ModulePlayer::next_player_tick() {
  pending_.clear();
  pending_at_ = 0;
  xmp_frame_info fi{};
  const int status = xmp_play_frame(context_);
  xmp_get_frame_info(context_, &fi);
  if (status != 0 || fi.loop_count > 0) {
    // The order list has ended: the song counts as having reached the position after
    // its last one, and stays silent.
    ended_ = true;
    // Its position is order_count_, the count music_order_count reports as the end.
    RowStart end{samples_rendered_.load(), order_count_, 0, 0, {}};
    push(end);
    return;
  }
  // Frame 0 is a row's first tick; pending_ is empty here, so samples_rendered_ is the first frame
  // of this tick's sound.
  if (fi.frame == 0) {
    RowStart r{samples_rendered_.load(), fi.pos, fi.row, 0, {}};
    if (fi.pattern >= 0 && fi.pattern < 256 && fi.row >= 0 && fi.row < 256) {
      for (uint8_t v : syncs_by_row_[fi.pattern * 256 + fi.row])
        if (r.sync_count < 64) r.sync_values[r.sync_count++] = v;
    }
    push(r);
  }
  const auto* samples = static_cast<const int16_t*>(fi.buffer);
  pending_.assign(samples, samples + fi.buffer_size / 2);
}

void ModulePlayer::render(int16_t* out, int32_t frames, int32_t channels) {
  int32_t wanted = frames * channels;
  while (wanted > 0) {
    // Silence fills the rest of the buffer and still advances the frame count, so heard samples
    // keep moving.
    if (!playing_.load() || ended_ || channels != channels_.load()) {
      std::memset(out, 0, static_cast<size_t>(wanted) * sizeof(int16_t));
      samples_rendered_.fetch_add(wanted / channels);
      return;
    }
    if (pending_at_ >= pending_.size()) {
      next_player_tick();
      continue;
    }
    // Copies at most what is left of the tick: with 1024 samples wanted and 300 pending, 300 go
    // now and the next tick supplies the rest.
    const int32_t n = std::min<int32_t>(wanted, static_cast<int32_t>(pending_.size() - pending_at_));
    std::memcpy(out, pending_.data() + pending_at_, static_cast<size_t>(n) * sizeof(int16_t));
    out += n;
    wanted -= n;
    pending_at_ += n;
    samples_rendered_.fetch_add(n / channels);
  }
}
