#pragma once
// The two work pages every effect draws into, and the feedback smoothing.
#include <cstdint>

#include "machine/screen_size.h"

extern uint8_t page1[kScreenBytes];
extern uint8_t page2[kScreenBytes];

// Smooths and darkens a page in place: each pixel of offsets 321..63678, walked
// downward, becomes the mean of its four neighbours minus 3, not below 0.
void smear_page(uint8_t* page);
