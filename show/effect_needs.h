#pragma once
// What the effects need of the data set beyond what the loaders read (control/assets.h
// says which file goes into which buffer, at what size; control/mesh_slots.h the meshes'
// slots): the pixel values and palette entries their code gives a meaning, the W commands
// they answer, and the song times their motions and fades take. Each row comes from the
// effect's own file (effects/NAME.cpp); `mode13-data --check` and docs/MAKING.md use them.
#include <cstdint>

// What an effect's code does with a picture's pixel values.
enum class PixelNeed {
  kSeeThrough,     // keyed, added or averaged in: 0 leaves the page alone, other values draw
  kHeights,        // a height field lit only where it is above 0
  kOnlyValues,     // only `values` do anything; any other value shows black
  kUpperHalf,      // seen through entries 128-255 of this file's palette: 0 (see-through) or 128-255
  kGreetingWords,  // cut into the greeting words at the rectangles of greeting_cuts
};

struct PictureNeed {
  const char* file;
  PixelNeed need;
  int32_t effect;       // 1..16, as show/effect_sequence.cpp numbers them
  int32_t load_shift;   // the loader shifts the pixels right by this much first
  const char* use;      // what the effect makes of the picture
  uint8_t values[4];    // kOnlyValues: the values that do something
};

// A palette entry an effect draws with: it must not be black.
struct ColourNeed {
  const char* file;
  int32_t index;
  int32_t effect;
  const char* use;
};

// A W command an effect answers: a W whose value raises any of `flags` (bit 0 sync_hit,
// bit 1 sync_flag2 ... bit 4 sync_flag5, as sync_flags_raised in control/frame_clock.h)
// heard in the effect's positions, at least `least` of them, counted from `after_ticks`
// ticks after the effect starts.
struct SyncNeed {
  int32_t effect;
  int32_t flags;
  int32_t least;
  int32_t after_ticks;
  const char* answer;  // "flashes"
};

// A motion or fade an effect starts at a row of the song: the row must be there, and
// `ticks` must pass between it and the start of `until_position` for it to finish.
struct TimeNeed {
  int32_t effect;
  int32_t position;
  int32_t row;
  int32_t until_position;
  int32_t ticks;
  const char* act;  // "fades to black"
};

// The effect that shows each mesh.
struct MeshUse {
  const char* file;
  int32_t effect;
};

extern const PictureNeed picture_needs[];
extern const int32_t picture_need_count;
extern const ColourNeed colour_needs[];
extern const int32_t colour_need_count;
extern const SyncNeed sync_needs[];
extern const int32_t sync_need_count;
extern const TimeNeed time_needs[];
extern const int32_t time_need_count;
extern const MeshUse mesh_uses[5];

// A fade steps every colour component one unit a tick: from full brightness to black
// takes this many ticks.
constexpr int32_t kFadeTicks = 63;
