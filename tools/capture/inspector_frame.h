#pragma once
// A video frame drawn here: the page scaled into the output frame as the window scales it
// (its 4:3 place, black bars, its filter), with the inspector overlay drawn over it at the
// output size where the study video asks for it.
#include <cstdint>
#include <vector>

#include "output/vga_scaler.h"
#include "viewer/inspector_view.h"

class InspectorFrame {
 public:
  InspectorFrame(int32_t width, int32_t height, PictureFilter filter = PictureFilter::kSmooth);
  // `page` through the colour table `argb`; the frame is width x height RGB. No view, no
  // overlay (the viewer's Tab can hide it).
  void compose(const uint8_t* page, const uint32_t* argb, const InspectorView* view);
  const std::vector<uint8_t>& frame() const { return frame_; }

 private:
  int32_t width_, height_;
  int32_t x_, y_;
  VgaScaler scaler_;
  std::vector<uint32_t> picture_, overlay_;
  std::vector<uint8_t> frame_;
};
