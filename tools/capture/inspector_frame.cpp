/*
 * Builds one RGB frame for capture. The constructor sizes a scaler and a picture buffer to the 4:3
 * fit inside the output. compose scales the indexed page into that buffer and copies it into a
 * zeroed frame at the fit's offset. When a view is given, it then blends the inspector overlay,
 * drawn at full output size into a reused buffer, over the frame.
 */
#include "tools/capture/inspector_frame.h"

#include <algorithm>

#include "output/vga_fit.h"

InspectorFrame::InspectorFrame(int32_t width, int32_t height, PictureFilter filter)
    : width_(width), height_(height), overlay_(static_cast<size_t>(width) * height),
      frame_(static_cast<size_t>(width) * height * 3) {
  const VgaFit fit = fit_vga_picture(width, height);
  x_ = fit.x;
  y_ = fit.y;
  scaler_.resize(fit.width, fit.height, filter);
  picture_.resize(static_cast<size_t>(fit.width) * fit.height);
}

void InspectorFrame::compose(const uint8_t* page, const uint32_t* argb, const InspectorView* view) {
  scaler_.scale(page, argb, picture_.data(), scaler_.width() * 4);
  std::fill(frame_.begin(), frame_.end(), 0);
  for (int32_t y = 0; y < scaler_.height(); ++y) {
    const uint32_t* in = &picture_[static_cast<size_t>(y) * scaler_.width()];
    // x_ and y_ shift every scaled row into place, so the bars around the picture keep the zeros
    // from the fill above.
    uint8_t* out = &frame_[(static_cast<size_t>(y_ + y) * width_ + x_) * 3];
    for (int32_t x = 0; x < scaler_.width(); ++x, out += 3)
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(in[x] >> (16 - 8 * c));
  }
  if (!view) return;
  draw_inspector(*view, overlay_.data(), width_, height_);
  for (size_t i = 0; i < overlay_.size(); ++i) {
    // Overlay pixels with zero alpha leave the picture untouched.
    if (overlay_[i] >> 24 == 0) continue;
    uint8_t* rgb = &frame_[i * 3];
    const uint32_t blended = blend_overlay_pixel(overlay_[i], uint32_t{rgb[0]} << 16 | rgb[1] << 8 | rgb[2]);
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>(blended >> (16 - 8 * c));
  }
}
