#pragma once
// Plays effects in-process on the offline backend, with a song of the test's own and the
// show's assets loaded from the generated default data set; what each shown frame held
// and the per-tick passes behind it; models of the sync flags and the palette to replay
// a run against; assets of the test's own in place of the show's.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "three_d/mesh.h"
#include "tools/song/xm_writer.h"

// Loads every asset from the default data set (once per process).
void load_default_assets();

// The song.

// A W command put in by the test: {position, row, value}.
struct SyncMark {
  int32_t position, row, value;
};
// A song of `positions` positions of 64 rows at speed 6, 125 BPM, as the show's is, with
// the test's W commands.
XmModule song_with_marks(int32_t positions, const std::vector<SyncMark>& marks);
// Patterns from `position` on get `rows` rows, to keep long runs short.
void shorten_positions(XmModule& song, int32_t position, int32_t rows);

// The run.

// When a frame was shown: frame_counter, and the song position and row of the latest poll
// (the values the frame's per-tick passes read).
struct FrameMoment {
  int32_t tick, position, row;
};
FrameMoment frame_moment();

struct ShownFrame : FrameMoment {
  std::vector<uint8_t> video;  // 64000 palette indices
  std::vector<uint8_t> dac;    // 768 components, 0..63
};

using FrameWatch = std::function<void(const uint8_t* video, const uint8_t* dac)>;

class EffectRun {
 public:
  // Starts `song` at `first_position` on a fresh offline backend (ticks_per_frame > 1:
  // every frame costs that many ticks). Frames are kept when `keep_frames`.
  EffectRun(const XmModule& song, int32_t first_position, const std::string& name, bool keep_frames = true,
            int32_t ticks_per_frame = 1);
  ~EffectRun();
  EffectRun(const EffectRun&) = delete;
  EffectRun& operator=(const EffectRun&) = delete;

  // Calls `watch` for every frame shown from now on, in place of keeping it.
  void watch(FrameWatch watch);

  std::vector<ShownFrame> frames;
  int32_t start_tick = 0;  // frame_counter when the music started

 private:
  static void on_frame(const uint8_t* video, const uint8_t* dac, int64_t tick);
  bool keep_frames_;
  FrameWatch watch_;
};

// Passes of the per-tick body before frame f: the ticks that passed while frame f - 1 was
// presented, and at least one (the first frame's catch-up finds no tick passed).
int32_t passes_before_frame(const EffectRun& run, size_t f);
// For every frame, the passes run up to and including its catch-up, from the effect's start.
std::vector<int32_t> tick_passes(const EffectRun& run);
// The catch-up of every frame but the first two replayed `ticks_per_frame` ticks.
void expect_steady_clock(const EffectRun& run, int32_t ticks_per_frame);
// From a clear shown palette, one step at set-up and one per tick: each component of frame
// k is min(target, 1 + passes), checked until the fade is complete.
void expect_fade_in(const EffectRun& run, const uint8_t* palette);

// The sync flags.

// Whether the catch-up of a frame has seen the W command of `mark`: a sync raised while a
// row starts is seen by the next catch-up, which runs after the poll that reports that
// row, and a frame records the poll its catch-up ran with.
bool mark_seen_by(const SyncMark& mark, const FrameMoment& frame);
// The W value whose flag the first pass of frame f finds raised: the row holding the mark
// has just started (0 when none).
int32_t mark_found(const EffectRun& run, size_t f, const std::vector<SyncMark>& marks);
// Sets every sync flag, so a test sees which ones an effect clears and which it keeps.
void raise_all_sync_flags();
// The flags as {sync_hit, sync_flag2, ..., sync_flag5}.
std::array<int32_t, 5> sync_flags();

// The palette.

// Target and shown palettes and what was last sent to the colour table, components
// interleaved as the table holds them.
struct PaletteModel {
  std::array<int32_t, 768> target{};
  std::array<int32_t, 768> shown{};
  std::array<int32_t, 768> sent{};

  void set_target(const uint8_t* palette);
  void clear_target();
  void step_in();  // shown rises toward the target, and is sent
  void step();     // shown moves one toward the target, and is sent
  void brighten(int32_t amount);
  bool shows(const std::vector<uint8_t>& dac) const;
};

// Whether all 768 components of a colour table are 0.
bool all_black(const uint8_t* dac);
// The grey ramp: palette entry i is i >> 2 in all three components.
std::vector<uint8_t> grey_ramp();

// Assets of the test's own.

// Points an asset pointer at a buffer of the test's own for the scope, then back.
template <class T>
class AssetSwap {
 public:
  AssetSwap(T& global, T replacement) : global_(global), saved_(global) { global = replacement; }
  ~AssetSwap() { global_ = saved_; }
  AssetSwap(const AssetSwap&) = delete;
  AssetSwap& operator=(const AssetSwap&) = delete;

 private:
  T& global_;
  T saved_;
};

// A buffer owned by the test that a global asset pointer points at, and back at the end.
class OwnAsset {
 public:
  OwnAsset(uint8_t*& slot, size_t size, uint8_t fill = 0) : OwnAsset(slot, std::vector<uint8_t>(size, fill)) {}
  OwnAsset(uint8_t*& slot, std::vector<uint8_t> bytes) : data_(std::move(bytes)), swap_(slot, data_.data()) {}
  uint8_t& operator[](size_t i) { return data_[i]; }
  uint8_t* data() { return data_.data(); }

 private:
  std::vector<uint8_t> data_;
  AssetSwap<uint8_t*> swap_;
};

// A square of side 120 about the origin in the plane z = 0, its two faces turned to the
// viewer (counter-clockwise on the screen) or away from it, and a fifth vertex at the
// origin that no face uses: its projection is the centre and depth of the object.
// Normals point at the viewer, so every corner maps texel (127, 127).
struct SquareMesh {
  static constexpr int32_t kOrigin = 4;
  MeshVertex vertices[5] = {{-60, -60, 0, 0, 0}, {60, -60, 0, 0, 0}, {60, 60, 0, 0, 0}, {-60, 60, 0, 0, 0}, {0, 0, 0, 0, 0}};
  MeshVertex normals[5] = {{0, 0, 64, 0, 0}, {0, 0, 64, 0, 0}, {0, 0, 64, 0, 0}, {0, 0, 64, 0, 0}, {0, 0, 64, 0, 0}};
  ProjectedVertex projected[5] = {};
  MeshVertex rotated_normals[5] = {};
  MeshFace faces[2];

  explicit SquareMesh(bool facing_viewer = true);
  Mesh mesh() { return Mesh{vertices, projected, normals, rotated_normals, faces, 5, 2}; }
};

// What the page shows.

// The pixels of a page equal to one colour: their count and bounding box (right and
// bottom exclusive).
struct ColourArea {
  int32_t count = 0, left = 320, top = 200, right = 0, bottom = 0;
};
ColourArea colour_area(const uint8_t* page, uint8_t colour);

// A float advanced n times by a fixed step the way the effects do it.
float advanced_float(float start, double step, uint32_t n);
