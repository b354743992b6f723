#include "tools/capture/inspector_frame.h"

#include <algorithm>

#include "platform/screen_size.h"
#include "platform/vga_fit.h"

// Whole pixels scaled up and the result averaged down come to each output pixel
// averaging the source pixels it covers, each by the share of it that it covers.
std::vector<std::vector<InspectorFrame::Tap>> InspectorFrame::area_taps(int32_t source_size, int32_t size) {
  std::vector<std::vector<Tap>> taps(size);
  const double step = static_cast<double>(source_size) / size;
  for (int32_t i = 0; i < size; ++i) {
    const double from = i * step, to = (i + 1) * step;
    for (auto s = static_cast<int32_t>(from); s < source_size && s < to; ++s) {
      const double covered = std::min<double>(to, s + 1) - std::max<double>(from, s);
      if (covered > 1e-9) taps[i].push_back({s, static_cast<float>(covered / step)});
    }
  }
  return taps;
}

InspectorFrame::InspectorFrame(int32_t width, int32_t height)
    : width_(width), height_(height), overlay_(static_cast<size_t>(width) * height),
      frame_(static_cast<size_t>(width) * height * 3) {
  const VgaFit fit = fit_vga_picture(width, height);
  x_ = fit.x;
  y_ = fit.y;
  columns_ = area_taps(kScreenWidth, fit.width);
  rows_ = area_taps(kScreenHeight, fit.height);
}

void InspectorFrame::compose(const uint8_t* rgb, const InspectorView* view) {
  std::fill(frame_.begin(), frame_.end(), 0);
  for (size_t y = 0; y < rows_.size(); ++y) {
    uint8_t* out = &frame_[((y_ + y) * width_ + x_) * 3];
    for (size_t x = 0; x < columns_.size(); ++x, out += 3) {
      float sum[3] = {0, 0, 0};
      for (const Tap& row : rows_[y])
        for (const Tap& column : columns_[x]) {
          const uint8_t* in = rgb + (static_cast<size_t>(row.source) * kScreenWidth + column.source) * 3;
          const float w = row.weight * column.weight;
          for (int c = 0; c < 3; ++c) sum[c] += w * in[c];
        }
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::min(255.0f, sum[c] + 0.5f));
    }
  }
  if (!view) return;
  draw_inspector(*view, overlay_.data(), width_, height_);
  for (size_t i = 0; i < overlay_.size(); ++i) {
    const uint32_t alpha = overlay_[i] >> 24;
    if (alpha == 0) continue;
    for (int c = 0; c < 3; ++c) {
      const uint32_t over = (overlay_[i] >> (16 - 8 * c)) & 0xFF;
      uint8_t& under = frame_[i * 3 + c];
      under = static_cast<uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
    }
  }
}
