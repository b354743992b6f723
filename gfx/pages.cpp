#include "gfx/pages.h"

uint8_t page1[kScreenBytes];
uint8_t page2[kScreenBytes];

void smear_page(uint8_t* p) {
  for (int32_t i = 63678; i >= 321; --i) {
    const int32_t a = (p[i - 320] + p[i - 1] + p[i + 1] + p[i + 320]) >> 2;
    p[i] = static_cast<uint8_t>(a > 3 ? a - 3 : 0);
  }
}
