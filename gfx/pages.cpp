#include "gfx/pages.h"

#include <algorithm>
#include <cstddef>

uint8_t page1[kScreenBytes];
uint8_t page2[kScreenBytes];

// The walk runs downward, so each pixel sees new values right of and below it and old
// ones left of and above it: one long chain from pixel to pixel. The walk's value is
// carried as pixel + 3, which makes a step a single table look-up.
namespace {

// next[n + y]: the next value (pixel + 3) after the value y, where n is the sum of the
// pixel's three other neighbours. n <= 765, and y <= 258 (a start taken from a pixel
// that is not walked), keep the index below 1024.
struct StepTable {
  uint8_t next[1024] = {};
  constexpr StepTable() {
    for (int32_t i = 0; i < 1024; ++i) next[i] = static_cast<uint8_t>(std::max((i - 3) >> 2, 3));
  }
};
constexpr StepTable kStep;

constexpr int32_t kPieces = 8;
constexpr int32_t kPieceWidth = kScreenWidth / kPieces;

// Walks columns first down to last of a row, after the value y of the pixel walked
// just before, and writes them back. Returns the value at column last.
size_t walk_row(uint8_t* page, int32_t row, int32_t first, int32_t last, size_t y) {
  uint8_t* pixels = page + row * kScreenWidth;
  const uint8_t* above = pixels - kScreenWidth;
  const uint8_t* left = pixels - 1;
  const uint8_t* below = pixels + kScreenWidth;
  uint16_t neighbours[kScreenWidth];
  for (int32_t x = 0; x < kScreenWidth; ++x) neighbours[x] = static_cast<uint16_t>(above[x] + left[x] + below[x]);
  uint8_t walked[kScreenWidth];
  if (first != kScreenWidth - 1 || last != 0) {
    // Columns not walked go back as they were (+ 3 and - 3 modulo 256).
    for (int32_t x = 0; x < kScreenWidth; ++x) walked[x] = static_cast<uint8_t>(pixels[x] + 3);
    for (int32_t x = first; x >= last; --x) walked[x] = static_cast<uint8_t>(y = kStep.next[neighbours[x] + y]);
  } else {
    // A whole row goes as eight pieces side by side, so their chains overlap. The first
    // walked piece starts from y; each other one from a guess, the value below its true
    // start. Then each guessed piece is walked again from its true start until it meets
    // its first walk, from where on the two agree.
    const auto guess = [below](int32_t j) { return below[(j + 1) * kPieceWidth] + size_t{3}; };
    size_t piece_y[kPieces];
    for (int32_t j = 0; j + 1 < kPieces; ++j) piece_y[j] = guess(j);
    piece_y[kPieces - 1] = y;
    for (int32_t t = kPieceWidth - 1; t >= 0; --t) {
      for (int32_t j = 0; j < kPieces; ++j) {
        const int32_t x = j * kPieceWidth + t;
        piece_y[j] = kStep.next[neighbours[x] + piece_y[j]];
        walked[x] = static_cast<uint8_t>(piece_y[j]);
      }
    }
    for (int32_t j = kPieces - 2; j >= 0; --j) {
      size_t v = walked[(j + 1) * kPieceWidth];
      if (v == guess(j)) continue;
      for (int32_t x = (j + 1) * kPieceWidth - 1; x >= j * kPieceWidth; --x) {
        v = kStep.next[neighbours[x] + v];
        if (v == walked[x]) break;
        walked[x] = static_cast<uint8_t>(v);
      }
    }
  }
  for (int32_t x = 0; x < kScreenWidth; ++x) pixels[x] = static_cast<uint8_t>(walked[x] - 3);
  return walked[last];
}

}  // namespace

// Offsets 321..63678 are rows 1 to 198, less the first pixel of row 1 and the last of row 198.
void smear_page(uint8_t* p) {
  size_t y = walk_row(p, 198, 318, 0, p[198 * kScreenWidth + 319] + size_t{3});
  for (int32_t row = 197; row >= 2; --row) y = walk_row(p, row, 319, 0, y);
  walk_row(p, 1, 319, 1, y);
}
