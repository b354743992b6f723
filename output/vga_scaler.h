#pragma once
// The 320x200 page in its 4:3 place as a VGA monitor shows it, at any size: each output
// pixel the average of the source pixels it covers, each by the share of it it covers
// (what scaling up by whole numbers and smoothing down comes to). Two passes: the page's
// rows widened once, then every output row a blend of the few widened rows it covers.
#include <cstdint>
#include <vector>

class VgaScaler {
 public:
  // The size of the picture to make (its place in the window or frame, without bars).
  void resize(int32_t width, int32_t height);
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // `page` through the colour table `argb` into width x height ARGB pixels, rows
  // `pitch_bytes` apart.
  void scale(const uint8_t* page, const uint32_t* argb, uint32_t* out, int32_t pitch_bytes);

 private:
  struct Tap {
    int32_t source;
    uint32_t weight;  // in 256ths; the taps of one output pixel add up to 256
  };
  static std::vector<std::vector<Tap>> area_taps(int32_t source_size, int32_t size);

  int32_t width_ = 0, height_ = 0;
  std::vector<std::vector<Tap>> columns_, rows_;
  std::vector<uint8_t> widened_;  // 200 rows of width_ pixels, 4 bytes each
};
