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

// The words in the order the show brings them on, one per hit, row by row on the screen:
// a burst of hellos ("<3" is drawn as a heart), then one greeting for each kind of people who keep the scene going.
inline constexpr std::array<const char*, 20> kGreetWords = {{
    "HELLO!", "<3", "HEY!", "YO", "HIYA", "HI PARTY!",              //
    "HI CODERS", "HI PIXEL ARTISTS", "CHEERS MUSICIANS",             //
    "HI SYSOPS", "HAIL TRACKER CODERS",                        //
    "THX ORGAS", "HI SWAPPERS", "HI LURKERS", "HI NEWCOMERS",       //
    "HI YOU!", "LOVE TO OLD-PC FIXERS", "HI MOM!",                   //
    "HUGS DEMO MAKERS", "SEE YOU NEXT PARTY!",
}};

// The screen rows the words fall into (first and last word, counted from 0) and the
// height of their capitals: one size a row, every row on one baseline.
struct GreetRow {
  int32_t first, last, cap_height;
};
inline constexpr std::array<GreetRow, 6> kGreetRows = {{
    {0, 5, 14}, {6, 8, 11}, {9, 10, 16}, {11, 14, 11}, {15, 17, 14}, {18, 19, 19},
}};
