#include "output/vga_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "machine/screen_size.h"

// The crt look, after the VGA monitors of the time: a 14-inch tube with a fine shadow mask
// (a dot pitch of about 0.28 mm, some three colour triads to a page pixel), scanned at
// 70 Hz with 400 lines, each page row drawn twice. On such a tube the lines show as fine
// dark stripes that never go black, the beam's spot softens each pixel's edges a little
// along the line, bright parts fill the gaps, and there is little bloom. So, here:
// - 400 lines, each page row a bright line and then a darker one. Each output row is the
//   average of the lines it covers (area sampling): at whole multiples of 400 rows every
//   line is sharp; at other heights a row that straddles two lines takes both in part, so
//   no line is lost and what beat is left is mild.
// - The bright line is the row times kBrightLine 64ths (1.25), up to white; the dark line
//   is what is left of twice the row: 0.75 of it where the bright line is not at white,
//   and more where it is, the light the bright line cannot hold glowing into the gap
//   (at white, the lines merge). So each page row keeps its light: the picture's mean is
//   the smooth filter's.
// - The beam's spread: the row widened pixel for pixel, then softened by about [1 2 1]
//   along the line, an edge taking two output pixels.
// - The mask's triads are finer than a window can show, so it is drawn at the finest
//   period the output carries: three columns (red, green, blue), each lifting its own
//   colour on the bright line by kMaskDepth and lowering the other two by half that.
//   The dark line takes what is left, so it has the mask the other way round: the triads
//   of one line sit between those of the next, as a shadow mask's dots do, and the mean
//   is kept. It fades out toward the page's own width, where three columns would be a
//   whole page pixel.
namespace {
constexpr int32_t kScanlines = 2 * kScreenHeight;
constexpr int32_t kBrightLine = 80;  // in 64ths
constexpr double kMaskDepth = 0.1;
// Every gain of the bright line between the row and twice the row (see draw_scanlines).
static_assert(kBrightLine * (1 + kMaskDepth) <= 128 && kBrightLine * (1 - kMaskDepth / 2) >= 64);
}  // namespace

// The share of each source pixel an output pixel covers, in 256ths that add up to 256
// (the largest share takes what rounding leaves over).
VgaScaler::Taps VgaScaler::area_taps(int32_t source_size, int32_t size) {
  Taps taps(size);
  for (int32_t i = 0; i < size; ++i) {
    const int64_t from = static_cast<int64_t>(i) * source_size, to = from + source_size;  // in 1/size of a pixel
    uint32_t total = 0;
    for (int64_t s = from / size; s < source_size && s * size < to; ++s) {
      const int64_t covered = std::min<int64_t>(to, (s + 1) * size) - std::max<int64_t>(from, s * size);
      const auto weight = static_cast<uint32_t>((covered * 256 + source_size / 2) / source_size);
      if (weight > 0) taps[i].push_back({static_cast<int32_t>(s), weight});
      total += weight;
    }
    auto largest = std::max_element(taps[i].begin(), taps[i].end(),
                                    [](const Tap& a, const Tap& b) { return a.weight < b.weight; });
    largest->weight += 256 - total;
  }
  return taps;
}

// The source pixel each output pixel's centre falls in.
VgaScaler::Taps VgaScaler::nearest_taps(int32_t source_size, int32_t size) {
  Taps taps(size);
  for (int32_t i = 0; i < size; ++i)
    taps[i].push_back({static_cast<int32_t>((2 * int64_t{i} + 1) * source_size / (2 * int64_t{size})), 256});
  return taps;
}

void VgaScaler::resize(int32_t width, int32_t height, PictureFilter filter, PixelOrder order) {
  if (width == width_ && height == height_ && filter == filter_ && order == order_) return;
  width_ = width;
  height_ = height;
  filter_ = filter;
  order_ = order;
  // The crt widens pixel for pixel and softens after, but averages where it shrinks.
  const bool nearest_columns =
      filter == PictureFilter::kSharp || (filter == PictureFilter::kCrt && width >= kScreenWidth);
  const Taps columns = nearest_columns ? nearest_taps(kScreenWidth, width) : area_taps(kScreenWidth, width);
  column_first_.assign(1, 0);
  column_taps_.clear();
  for (const std::vector<Tap>& taps : columns) {
    column_taps_.insert(column_taps_.end(), taps.begin(), taps.end());
    column_first_.push_back(static_cast<int32_t>(column_taps_.size()));
  }
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  sum_.assign(row_bytes, 0);
  beam_row_.clear();
  bright_gain_.clear();
  if (filter != PictureFilter::kCrt) {
    rows_ = filter == PictureFilter::kSharp ? nearest_taps(kScreenHeight, height) : area_taps(kScreenHeight, height);
    kept_rows_ = kScreenHeight;
  } else {
    rows_ = area_taps(kScanlines, height);
    // The lines are kept in a ring, long enough for the lines of any one output row and
    // the two drawn after them (each output row is blended as soon as its lines are
    // drawn, while they are in the cache).
    int32_t span = 1;
    for (const std::vector<Tap>& taps : rows_) span = std::max(span, taps.back().source - taps.front().source + 1);
    kept_rows_ = std::min(span + 2, kScanlines);
    set_up_crt();
  }
  widened_.assign(kept_rows_ * row_bytes, 0);
}

// The row the crt draws its lines from, and the gain of every byte of a bright line: the
// line's level times the mask's on that column and colour; the top byte (alpha) kept.
void VgaScaler::set_up_crt() {
  const size_t row_bytes = static_cast<size_t>(width_) * 4;
  beam_row_.assign(row_bytes + 8, 0);
  bright_gain_.assign(row_bytes, 64);
  softened_.assign(row_bytes, 0);
  const double depth = kMaskDepth * std::clamp((width_ / static_cast<double>(kScreenWidth) - 1) / 2, 0.0, 1.0);
  for (int32_t x = 0; x < width_; ++x)
    for (int32_t c = 0; c < 3; ++c) {  // red, green, blue on columns x % 3 == 0, 1, 2
      const int32_t colour = order_ == PixelOrder::kArgb ? 2 - c : c;  // byte c's: 0 red, 1 green, 2 blue
      const double mask = x % 3 == colour ? 1 + depth : 1 - depth / 2;
      bright_gain_[static_cast<size_t>(x) * 4 + c] = static_cast<uint8_t>(std::lround(kBrightLine * mask));
    }
}

// One page row through the colour table into width_ pixels, each the sum of its taps.
// The four bytes of a pixel are summed two at a time, in the halves of a 32-bit word:
// as the weights add up to 256, no half's sum reaches the other.
void VgaScaler::widen_row(const uint8_t* source, const uint32_t* argb, uint32_t* widened) const {
  uint32_t colours[kScreenWidth];
  for (int32_t s = 0; s < kScreenWidth; ++s) colours[s] = argb[source[s]];
  const Tap* taps = column_taps_.data();
  for (int32_t x = 0; x < width_; ++x) {
    const int32_t first = column_first_[x], last = column_first_[x + 1];
    if (last - first == 1) {
      widened[x] = colours[taps[first].source];
      continue;
    }
    uint32_t low = 0x00800080, high = 0x00800080;  // each half's sum starts at its rounding
    if (last - first == 2) {  // the most common blend, unrolled
      const uint32_t a = colours[taps[first].source], b = colours[taps[first + 1].source];
      const uint32_t wa = taps[first].weight, wb = taps[first + 1].weight;
      low += (a & 0x00FF00FF) * wa + (b & 0x00FF00FF) * wb;
      high += (a >> 8 & 0x00FF00FF) * wa + (b >> 8 & 0x00FF00FF) * wb;
      widened[x] = (low >> 8 & 0x00FF00FF) | (high & 0xFF00FF00);
      continue;
    }
    for (int32_t t = first; t < last; ++t) {
      const uint32_t pixel = colours[taps[t].source];
      low += (pixel & 0x00FF00FF) * taps[t].weight;
      high += (pixel >> 8 & 0x00FF00FF) * taps[t].weight;
    }
    widened[x] = (low >> 8 & 0x00FF00FF) | (high & 0xFF00FF00);
  }
}

// The crt's 400 lines, row by row: the page row widened, softened by about [1 2 1] (two
// rounded averages), and drawn as its bright line and its dark line, the two adding up
// to twice the row. The output rows are blended as soon as their lines are drawn. The
// bright line's sums stay in 16 bits, signed, so that its clamp to 255 is one
// instruction (its gain is at most 1.4 times 64); the dark line is exact in bytes (it is
// between 0 and 255 as the bright line is between the row and twice the row).
void VgaScaler::draw_scanlines(const uint8_t* page, const uint32_t* argb, uint32_t* out, int32_t pitch_bytes) {
  const size_t row_bytes = static_cast<size_t>(width_) * 4;
  auto* widened = reinterpret_cast<uint32_t*>(beam_row_.data());  // a pixel more at either end
  const uint8_t* middle = beam_row_.data() + 4;
  const uint8_t* bright_gain = bright_gain_.data();
  uint8_t* softened = softened_.data();
  int32_t output_row = 0;
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    widen_row(page + y * kScreenWidth, argb, widened + 1);
    widened[0] = widened[1];
    widened[width_ + 1] = widened[width_];
    uint8_t* bright = kept_row(2 * y);
    uint8_t* dark = kept_row(2 * y + 1);
    // Two passes, each simple enough for the compiler to vectorise (in the web page too).
    for (size_t i = 0; i < row_bytes; ++i) {
      const auto sides = static_cast<uint8_t>((middle[i - 4] + middle[i + 4] + 1) >> 1);
      softened[i] = static_cast<uint8_t>((sides + middle[i] + 1) >> 1);
    }
    for (size_t i = 0; i < row_bytes; ++i) {
      const uint8_t value = softened[i];
      const auto level = static_cast<int16_t>(static_cast<int16_t>(value * bright_gain[i] + 32) >> 6);
      const auto lit = static_cast<uint8_t>(std::min<int16_t>(level, 255));
      bright[i] = lit;
      dark[i] = static_cast<uint8_t>(2 * value - lit);
    }
    for (; output_row < height_ && rows_[output_row].back().source <= 2 * y + 1; ++output_row)
      blend_row(output_row, out, pitch_bytes);
  }
}

// Output row y: the widened rows its taps name, blended. 255 times the 256 the weights
// add up to, and the rounding, fit in 16 bits.
void VgaScaler::blend_row(int32_t y, uint32_t* out, int32_t pitch_bytes) {
  const size_t row_bytes = static_cast<size_t>(width_) * 4;
  uint8_t* line = reinterpret_cast<uint8_t*>(out) + static_cast<size_t>(y) * pitch_bytes;
  const std::vector<Tap>& taps = rows_[y];
  if (taps.size() == 1) {
    std::memcpy(line, kept_row(taps[0].source), row_bytes);
    return;
  }
  if (taps.size() == 2) {  // the most common blend, in one pass
    const uint8_t* a = kept_row(taps[0].source);
    const uint8_t* b = kept_row(taps[1].source);
    const auto wa = static_cast<uint16_t>(taps[0].weight), wb = static_cast<uint16_t>(taps[1].weight);
    for (size_t i = 0; i < row_bytes; ++i) line[i] = static_cast<uint8_t>((a[i] * wa + b[i] * wb + 128) >> 8);
    return;
  }
  uint16_t* sum = sum_.data();
  std::fill(sum, sum + row_bytes, uint16_t{128});
  for (const Tap& tap : taps) {
    const uint8_t* widened = kept_row(tap.source);
    const auto weight = static_cast<uint16_t>(tap.weight);
    for (size_t i = 0; i < row_bytes; ++i) sum[i] = static_cast<uint16_t>(sum[i] + widened[i] * weight);
  }
  for (size_t i = 0; i < row_bytes; ++i) line[i] = static_cast<uint8_t>(sum[i] >> 8);
}

void VgaScaler::scale(const uint8_t* page, const uint32_t* argb, uint32_t* out, int32_t pitch_bytes) {
  if (filter_ == PictureFilter::kCrt) {
    draw_scanlines(page, argb, out, pitch_bytes);
    return;
  }
  for (int32_t y = 0; y < kScreenHeight; ++y)
    widen_row(page + y * kScreenWidth, argb, reinterpret_cast<uint32_t*>(kept_row(y)));
  for (int32_t y = 0; y < height_; ++y) blend_row(y, out, pitch_bytes);
}
