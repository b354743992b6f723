#pragma once
// A study video's frame: the 320x200 picture scaled into the output frame as the capture
// scales it (whole pixels up, smoothed down to the 4:3 picture, black bars), with the
// inspector overlay drawn over it at the output size.
#include <cstdint>
#include <vector>

#include "platform/inspector_view.h"

class InspectorFrame {
 public:
  InspectorFrame(int32_t width, int32_t height);
  // `rgb` is the 320x200 picture; the frame is width x height RGB. No view, no overlay
  // (the viewer's Tab can hide it).
  void compose(const uint8_t* rgb, const InspectorView* view);
  const std::vector<uint8_t>& frame() const { return frame_; }

 private:
  // For each output column (or row), the source pixels it covers and how much of each.
  struct Tap {
    int32_t source;
    float weight;
  };
  static std::vector<std::vector<Tap>> area_taps(int32_t source_size, int32_t size);

  int32_t width_, height_;
  int32_t x_, y_;
  std::vector<std::vector<Tap>> columns_, rows_;
  std::vector<uint32_t> overlay_;
  std::vector<uint8_t> frame_;
};
