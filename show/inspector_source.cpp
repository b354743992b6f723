/*
 * Builds the inspector's picture of the show. The song timeline, with each effect's start and
 * every W in seconds, is computed once per song map and cached in statics. The live values
 * (effect, position, row, tick, frame counts, recent syncs, time left) are read fresh on each
 * call; with no song map only those live values are filled.
 */
#include "show/inspector_source.h"

#include "control/frame_clock.h"
#include "machine/display.h"
#include "music/music_kit.h"
#include "show/effect_sequence.h"

namespace {

// The timeline's fixed part: where each effect starts and every W sits in song time.
void add_timeline(const SongMap& map, InspectorView* view) {
  view->song_seconds = map.seconds;
  for (int32_t n = 1; n <= kEffectCount; ++n)
    view->effect_starts.push_back(song_seconds_at(map, first_position_of_effect(n), 0));
  // A W is marked at each position that plays its pattern, so a pattern played three times gives
  // three marks.
  for (const SyncCell& cell : map.syncs)
    for (int32_t p = 0; p < static_cast<int32_t>(map.positions.size()); ++p)
      if (map.positions[p].pattern == cell.pattern) view->sync_marks.push_back(song_seconds_at(map, p, cell.row));
}

}  // namespace

InspectorView show_inspector_view() {
  static InspectorView timeline;
  static const SongMap* timeline_of = nullptr;
  const SongMap* map = music_song_map();
  // The timeline is rebuilt only when music_song_map returns a different pointer than the one
  // cached.
  if (map && map != timeline_of) {
    timeline = InspectorView{};
    add_timeline(*map, &timeline);
    timeline_of = map;
  }
  InspectorView view = map ? timeline : InspectorView{};
  const int32_t effect = current_effect();
  view.effect = effect;
  view.effect_count = kEffectCount;
  if (effect > 0) view.effect_name = effect_title(effect);
  view.position = song_position;
  view.row = song_row;
  view.tick = frame_counter.load();
  view.frames_drawn = frames_drawn;
  view.frames_after_several_ticks = frames_after_several_ticks;
  view.pictures_shown = pages_shown;
  view.recent_syncs = recent_syncs();
  if (map) {
    // Guarded so a position outside the map's list leaves the pattern at its default.
    if (song_position >= 0 && song_position < static_cast<int32_t>(map->positions.size()))
      view.pattern = map->positions[song_position].pattern;
    view.seconds = song_seconds_at(*map, song_position, song_row);
    // Time left is the song time at the end position's row 0 minus the time now.
    if (effect > 0) view.effect_seconds_left = song_seconds_at(*map, end_position_of_effect(effect), 0) - view.seconds;
    view.show_seconds_left = song_seconds_at(*map, end_position_of_effect(kEffectCount), 0) - view.seconds;
  }
  return view;
}
