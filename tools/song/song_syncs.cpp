#include <cstdint>

#include "tools/song/song_score.h"

namespace {

struct SyncMark {
  int32_t position;
  int32_t row;
  uint8_t value;
};

// Sync marks on the accents, in the positions of the picture that answers them. Row 0 of
// an effect's first position still belongs to the previous effect (it sees the position
// change only after that row has started), so marks meant for an effect start later.
constexpr SyncMark kMarks[] = {
    // 2-3: 1 lays the overlay over the object, 2 takes it away; 2 comes last.
    {2, 16, 1}, {2, 32, 2}, {2, 48, 1}, {2, 56, 2},
    {3, 0, 1}, {3, 16, 2}, {3, 32, 1}, {3, 40, 2}, {3, 48, 1}, {3, 60, 2},
    // 4-6: eight credits bands on the chord changes, overlays, snare flashes, fade-out.
    {4, 16, 1}, {4, 32, 1}, {4, 48, 1},
    {5, 0, 1}, {5, 4, 4}, {5, 16, 1}, {5, 32, 1}, {5, 48, 1},
    {6, 0, 1}, {6, 12, 2}, {6, 28, 2}, {6, 32, 5}, {6, 44, 2}, {6, 52, 2}, {6, 56, 3},
    // 7-12: 1 straightens the swirl on the downbeats, 2 flashes on fills (lightning below).
    {7, 32, 1}, {7, 60, 2},
    {8, 0, 1}, {8, 32, 1}, {8, 60, 2},
    {9, 0, 1}, {9, 32, 1}, {9, 60, 2},
    {10, 0, 1}, {10, 32, 1}, {10, 60, 2},
    {11, 0, 1}, {11, 32, 1}, {11, 60, 2},
    {12, 0, 1}, {12, 32, 1}, {12, 40, 2}, {12, 56, 3},
    // 13: the bridge's stabs, none after row 44 so that no flag outlives the effect.
    {13, 6, 4}, {13, 16, 2}, {13, 22, 4}, {13, 32, 2}, {13, 38, 4}, {13, 44, 2},
    // 17-18: a flash at least every 14 rows: single hits, doubles two rows apart (the
    // second lands on the first's glow and shines brighter) and runs of three.
    {17, 4, 2}, {17, 12, 2}, {17, 26, 2}, {17, 28, 2}, {17, 36, 2}, {17, 44, 2}, {17, 56, 2}, {17, 58, 2}, {17, 60, 2},
    {18, 4, 2}, {18, 16, 2}, {18, 26, 2}, {18, 28, 2}, {18, 40, 2}, {18, 52, 2}, {18, 56, 2}, {18, 58, 2}, {18, 60, 2},
    // 20-21: downbeats (1), kicks on beat three (17), snares of the fill (18).
    {20, 8, 17}, {20, 16, 1}, {20, 24, 17}, {20, 32, 1}, {20, 40, 17}, {20, 48, 1}, {20, 56, 17},
    {21, 0, 1}, {21, 8, 17}, {21, 16, 1}, {21, 24, 17}, {21, 32, 1}, {21, 40, 17}, {21, 48, 1}, {21, 60, 18},
    // 22: each hit turns the slide.
    {22, 8, 17}, {22, 16, 1}, {22, 28, 18}, {22, 32, 1}, {22, 40, 17}, {22, 48, 1},
    // 23-25: zooms on downbeats and backbeats; the last on the hit that opens position 25,
    // while the picture fades to black (the rest of 25 is dark, the breakdown).
    {23, 16, 1}, {23, 28, 18}, {23, 32, 1}, {23, 44, 18}, {23, 48, 1}, {23, 60, 18},
    {24, 0, 1}, {24, 12, 18}, {24, 16, 1}, {24, 28, 18}, {24, 32, 1}, {24, 44, 18}, {24, 48, 1}, {24, 60, 18},
    {25, 0, 1},
    // 26-27: chord changes.
    {26, 16, 1}, {26, 24, 18}, {26, 32, 1}, {26, 48, 1}, {26, 56, 18},
    {27, 0, 1}, {27, 16, 1}, {27, 24, 18}, {27, 32, 1}, {27, 48, 1},
    // 28-29: the build-up's snares, denser with the roll.
    {28, 4, 18}, {28, 12, 18}, {28, 20, 18}, {28, 28, 18}, {28, 36, 18}, {28, 44, 18}, {28, 52, 18}, {28, 60, 18},
    {29, 0, 18}, {29, 8, 18}, {29, 16, 18}, {29, 20, 18}, {29, 24, 18}, {29, 28, 18},
    {29, 32, 18}, {29, 36, 18}, {29, 40, 18}, {29, 44, 18}, {29, 48, 18}, {29, 52, 18}, {29, 56, 18},
    // 30-33: a flash on every backbeat while the picture slides in; after its turn
    // (position 31, row 14) each 2 also uncovers a band, the five within three bars.
    {30, 4, 2}, {30, 12, 2}, {30, 20, 2}, {30, 28, 2}, {30, 36, 2}, {30, 44, 2}, {30, 52, 2}, {30, 60, 2},
    {31, 4, 2}, {31, 12, 2}, {31, 20, 2}, {31, 28, 2}, {31, 36, 2}, {31, 44, 2}, {31, 52, 2}, {31, 60, 2},
    {32, 4, 2}, {32, 12, 2}, {32, 20, 2}, {32, 28, 2}, {32, 36, 2}, {32, 44, 2}, {32, 52, 2}, {32, 60, 2},
    {33, 4, 2}, {33, 12, 2}, {33, 20, 2}, {33, 28, 2}, {33, 36, 2}, {33, 44, 2}, {33, 52, 2}, {33, 60, 2},
    // 34-36: one greeting per hit, every half bar, then flashes on the last fill.
    {34, 8, 17}, {34, 16, 1}, {34, 24, 17}, {34, 32, 1}, {34, 40, 17}, {34, 48, 1}, {34, 56, 17},
    {35, 0, 1}, {35, 8, 17}, {35, 16, 1}, {35, 24, 17}, {35, 32, 1}, {35, 40, 17}, {35, 48, 1}, {35, 56, 17},
    {36, 0, 1}, {36, 8, 17}, {36, 16, 1}, {36, 24, 17}, {36, 32, 1}, {36, 40, 17}, {36, 48, 1},
    {36, 52, 18}, {36, 56, 18}, {36, 60, 18},
};

// Effect 4's lightning is a thin line shown for one frame: it flickers (4) on the three
// rows of a snare crack, with a flash (2, in another channel) on the first.
struct Lightning {
  int32_t position, row;
};
constexpr Lightning kLightning[] = {{9, 16}, {10, 40}, {11, 16}};

void mark(std::vector<XmPattern>& patterns, int32_t position, int32_t row, int32_t channel, uint8_t value) {
  XmCell& c = patterns[static_cast<size_t>(position)].at(row, channel);
  c.effect = 32;
  c.param = value;
}

}  // namespace

void place_sync_marks(std::vector<XmPattern>& patterns) {
  for (const SyncMark& m : kMarks) mark(patterns, m.position, m.row, kChSync, m.value);
  for (const Lightning& l : kLightning) {
    for (int32_t row = l.row; row < l.row + 3; ++row) mark(patterns, l.position, row, kChSync, 4);
    mark(patterns, l.position, l.row, kChFx, 2);
  }
}
