#pragma once
// What the inspector overlay shows: the show's state at one moment, as plain values. The
// show fills it; the window and the capture draw it over the picture at their own size.
#include <cstdint>
#include <string>
#include <vector>

struct HeardSync {
  int32_t value;     // the W command's value
  int32_t position;  // the row it sat on
  int32_t row;
  int32_t tick;      // frame_counter when it was heard
  int32_t flags;     // the sync flags it raised: bit 0 sync_hit, bit 1 flag 2, ... bit 4 flag 5
};

struct InspectorView {
  int32_t effect = 0;  // 1..16, 0 before the first
  int32_t effect_count = 16;
  std::string effect_name;  // "swirl tunnel"
  int32_t position = 0, row = 0, pattern = 0;
  int32_t tick = 0;           // frame_counter
  double seconds = 0;         // song time heard now
  double effect_seconds_left = 0;
  double show_seconds_left = 0;
  int32_t frames_drawn = 0;
  int32_t frames_after_several_ticks = 0;  // frames that needed catch-up
  int64_t pictures_shown = 0;
  bool paused = false;
  bool muted = false;
  int32_t volume_percent = 100;
  std::vector<HeardSync> recent_syncs;  // oldest first, at most kRecentSyncs

  // The timeline strip: the whole song in seconds.
  double song_seconds = 0;
  std::vector<double> effect_starts;  // one per effect
  std::vector<double> sync_marks;     // every W of the song
};

constexpr int32_t kRecentSyncs = 8;

// Draws the overlay into a width x height picture of 0xAARRGGBB pixels (alpha 0 where the
// picture below shows through), text in the console font at a size legible in that
// frame, the timeline strip along the bottom and a line with the viewer's keys.
void draw_inspector(const InspectorView& view, uint32_t* argb, int32_t width, int32_t height);

// One overlay pixel `over` (its alpha in the top byte) over an opaque picture pixel
// `under`, channel by channel: the three lower bytes may hold RGB in either order, as
// long as both pixels hold them alike. The result is opaque.
uint32_t blend_overlay_pixel(uint32_t over, uint32_t under);

// "1:05" for 65.3 seconds.
std::string minutes_seconds(double seconds);

// The text lines of the top left panel, top to bottom: the effect, the song position,
// the clock, the time left, the frame counts, the paused/muted/volume state when any
// applies, and the syncs heard last, newest first.
std::vector<std::string> inspector_lines(const InspectorView& view);

// The short note a viewer key leaves over the picture, as the state is after it:
// "paused", "playing", "muted", "unmuted", "volume 60%"; empty for the other keys.
enum class ViewerAction;
struct ViewerState;
std::string viewer_note(ViewerAction action, const ViewerState& state);

// Where draw_inspector puts things in a width x height frame.
struct InspectorLayout {
  int32_t scale;        // each font pixel is a scale x scale square
  int32_t text_x;       // top left of the first character of the first line
  int32_t text_y;
  int32_t cell_width;   // one character
  int32_t line_height;  // one text line
  int32_t strip_x;      // the timeline strip's panel
  int32_t strip_y;
  int32_t strip_width;
  int32_t strip_height;
  int32_t song_x;       // the column of second 0; the song spans song_width columns
  int32_t song_width;
};
InspectorLayout inspector_layout(int32_t width, int32_t height);
