#pragma once
// The 320x200 page in its 4:3 place as a VGA monitor shows it, at any size, through one
// of three filters:
// - smooth (the default): each output pixel the average of the source pixels it covers,
//   each by the share of it it covers (what scaling up by whole numbers and smoothing
//   down comes to);
// - sharp: each output pixel the source pixel its centre falls in, so that at a whole
//   multiple of 320x200 every source pixel is one solid block;
// - crt: the page as the tube of the time drew it: 400 scanlines, a slight spread of the
//   beam along them, a fine shadow mask and a little glow (vga_scaler.cpp says how).
// Two passes: the page's rows widened once (for crt, into its 400 lines), then every
// output row a blend of the few widened rows it covers.
#include <cstdint>
#include <vector>

#include "machine/picture_filter.h"

// Where the colours sit in a 32-bit pixel: 0xAARRGGBB (the window's, the PNG writer's),
// or 0xAABBGGRR (a canvas's RGBA bytes).
enum class PixelOrder { kArgb, kAbgr };

class VgaScaler {
 public:
  // The size of the picture to make (its place in the window or frame, without bars), the
  // filter to make it with and the order of the colour table's pixels.
  void resize(int32_t width, int32_t height, PictureFilter filter = PictureFilter::kSmooth,
              PixelOrder order = PixelOrder::kArgb);
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  PictureFilter filter() const { return filter_; }
  // `page` through the colour table `argb` into width x height pixels in the table's
  // order (resize's), rows `pitch_bytes` apart. Each byte of a pixel is filtered alone but
  // for the crt's shadow mask, which falls on each colour by its place; the top byte
  // (alpha) stays as it is.
  void scale(const uint8_t* page, const uint32_t* argb, uint32_t* out, int32_t pitch_bytes);

 private:
  struct Tap {
    int32_t source;
    uint32_t weight;  // in 256ths; the taps of one output pixel add up to 256
  };
  using Taps = std::vector<std::vector<Tap>>;
  static Taps area_taps(int32_t source_size, int32_t size);
  static Taps nearest_taps(int32_t source_size, int32_t size);
  void set_up_crt();
  void widen_row(const uint8_t* source, const uint32_t* argb, uint32_t* widened) const;
  void draw_scanlines(const uint8_t* page, const uint32_t* argb, uint32_t* out, int32_t pitch_bytes);
  void blend_row(int32_t y, uint32_t* out, int32_t pitch_bytes);

  // Widened row (crt: line) `source`, in the ring of kept_rows_ of them.
  uint8_t* kept_row(int32_t source) {
    return &widened_[static_cast<size_t>(source % kept_rows_) * static_cast<size_t>(width_) * 4];
  }

  int32_t width_ = 0, height_ = 0;
  PictureFilter filter_ = PictureFilter::kSmooth;
  PixelOrder order_ = PixelOrder::kArgb;
  // Each output column's taps on a page row, one list after another: column x's are
  // column_taps_[column_first_[x] .. column_first_[x + 1]).
  std::vector<int32_t> column_first_;
  std::vector<Tap> column_taps_;
  Taps rows_;  // each output row's taps on the widened rows (crt: on its 400 lines)
  // The widened rows, width_ pixels of 4 bytes each: all 200 of the page, or the crt's
  // last few lines.
  int32_t kept_rows_ = 0;
  std::vector<uint8_t> widened_;
  std::vector<uint16_t> sum_;  // one output row's blend
  // crt: a page row widened, with a pixel more at either end; the same softened; the gain
  // of every byte of a bright line, in 64ths (the mask in it).
  std::vector<uint8_t> beam_row_;
  std::vector<uint8_t> softened_;
  std::vector<uint8_t> bright_gain_;
};
