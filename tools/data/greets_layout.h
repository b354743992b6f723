#pragma once
// Where the show cuts its twenty greeting sprites out of "greets.pcx", and our words.
#include <array>
#include <cstdint>

struct GreetRect {
  int32_t x, y, w, h;
};

inline constexpr std::array<GreetRect, 20> kGreetRects = {{
    {0, 0, 51, 25},    {51, 0, 13, 20},   {64, 0, 39, 20},    {103, 0, 19, 20},  {122, 0, 27, 20},
    {149, 0, 72, 20},  {221, 0, 83, 21},  {0, 25, 98, 26},    {218, 47, 66, 15}, {93, 20, 98, 20},
    {191, 21, 126, 26}, {0, 51, 61, 20},  {61, 51, 67, 25},   {128, 46, 90, 26}, {0, 76, 68, 20},
    {68, 76, 122, 20}, {0, 96, 48, 25},   {146, 96, 131, 20}, {0, 121, 47, 20},  {92, 142, 109, 25},
}};

// In cut order; the show brings them on in its own order, which reads "Hugs & love to
// all sceners: coders, trackers, pixelers, ... and you!".
inline constexpr std::array<const char*, 20> kGreetWords = {{
    "Hugs", "&", "love", "to", "all", "sceners", "coders", "trackers", "voters", "pixelers",
    "and you!", "crews", "writers", "sysops", "traders", "organizers", "fans", "party hosts", "DJs",
    "our families",
}};
