#pragma once
// The size of the graphics screen, mode 0x13: one byte per pixel, rows of 320.
#include <cstdint>

constexpr int32_t kScreenWidth = 320;
constexpr int32_t kScreenHeight = 200;
constexpr int32_t kScreenBytes = kScreenWidth * kScreenHeight;
