#include "show/effect_needs.h"

#include <iterator>

#include "effects/greetings.h"
#include "effects/squares_and_credits.h"
#include "effects/stepwise_reveal.h"

namespace {
constexpr int32_t kHit = 1, kFlag2 = 2, kFlag3 = 4, kFlag4 = 8, kFlag5 = 16;
// Bands and words each W reveals one more of (the first band of each table is none).
constexpr int32_t kCreditBands = static_cast<int32_t>(std::size(reveal_rows)) - 1;
constexpr int32_t kFunktekBands = static_cast<int32_t>(std::size(reveal_heights)) - 1;
}  // namespace

// The blits that draw a picture's non-zero pixels only (blit_keyed, blit_add_clamped,
// blit_average, rotozoom_screen_keyed with key 0), bump_light_table_masked, and
// select_colour_bank's mask values (gfx/picture_ops.cpp).
const PictureNeed picture_needs[] = {
    {"qol1.pcx", PixelNeed::kSeeThrough, 1, 0, "the logo rotozoomed into the feedback", {}},
    {"sequ.pcx", PixelNeed::kSeeThrough, 2, 0, "the overlay a W 1 lays over the object", {}},
    {"sha1.pcx", PixelNeed::kSeeThrough, 3, 0, "the overlay averaged in after a W 4 or W 5", {}},
    {"cred1.pcx", PixelNeed::kSeeThrough, 3, 0, "the credits laid over the squares", {}},
    {"valo-x.pcx", PixelNeed::kSeeThrough, 3, 0, "the glow added at the runners (effects 3 and 15)", {}},
    {"vurtxt.pcx", PixelNeed::kSeeThrough, 4, 0, "the text laid over the small tunnel", {}},
    {"zumpa21.pcx", PixelNeed::kSeeThrough, 4, 0, "the picture that rises over the tunnel", {}},
    {"zmp3.pcx", PixelNeed::kSeeThrough, 4, 0, "the second picture over the tunnel", {}},
    {"oldskool.pcx", PixelNeed::kSeeThrough, 5, 0, "the logo at the top left", {}},
    {"ximutek.pcx", PixelNeed::kSeeThrough, 6, 0, "the picture that scrolls up the left", {}},
    {"blueb1.pcx", PixelNeed::kSeeThrough, 7, 0, "the picture that rises over zumpa_ed.pcx", {}},
    {"skynat5.pcx", PixelNeed::kSeeThrough, 12, 0, "the picture averaged in as it rises", {}},
    {"taulup.pcx", PixelNeed::kSeeThrough, 13, 0, "the star added at every point", {}},
    {"agenta.pcx", PixelNeed::kSeeThrough, 13, 2, "the text that crosses the screen", {}},
    {"skynat2.pcx", PixelNeed::kSeeThrough, 14, 0, "the sky that slides down over funkade2.pcx", {}},
    {"skynat2.pcx", PixelNeed::kUpperHalf, 14, 0, "the sky that slides down over funkade2.pcx", {}},
    {"funktek.pcx", PixelNeed::kSeeThrough, 14, 0, "the picture revealed band by band", {}},
    {"greets.pcx", PixelNeed::kGreetingWords, 15, 0, "the greeting words", {}},
    {"daqol.pcx", PixelNeed::kHeights, 16, 0, "the height field the moving light shows", {}},
    {"suatana.pcx", PixelNeed::kOnlyValues, 13, 0, "the mask that picks the colour bank", {40, 96, 160, 224}},
};
const int32_t picture_need_count = static_cast<int32_t>(std::size(picture_needs));

// draw_lightning_strip draws with colour 255 (effects/lightning_strip.cpp).
const ColourNeed colour_needs[] = {
    {"zumpa21.pcx", 255, 4, "the lightning a W 4 draws"},
    {"kuvva.pcx", 255, 5, "the lightning a W 4 draws"},
};
const int32_t colour_need_count = static_cast<int32_t>(std::size(colour_needs));

// Each effect's tick (and object_over_zoomer's draw) reading the flags.
const SyncNeed sync_needs[] = {
    {2, kHit, 1, 0, "lays sequ.pcx over the object"},
    {2, kFlag2, 1, 0, "takes the overlay away"},
    {3, kHit, kCreditBands, 0, "reveals the next band of the credits"},
    {3, kFlag2, 1, 0, "flashes"},
    {3, kFlag3, 1, 0, "fades out"},
    {3, kFlag4, 1, 0, "lays sha1.pcx over, steady"},
    {3, kFlag5, 1, 0, "lays sha1.pcx over, jittering"},
    {4, kHit, 1, 0, "straightens the swirl"},
    {4, kFlag2, 1, 0, "flashes"},
    {4, kFlag3, 1, 0, "fades out"},
    {4, kFlag4, 1, 0, "draws the lightning"},
    {5, kFlag2, 1, 0, "flashes"},
    {5, kFlag4, 1, 0, "draws the lightning and shakes the logo"},
    {7, kFlag2, 1, 0, "flashes"},
    {9, kHit | kFlag2, 1, 0, "flashes and throws the object"},
    {10, kHit | kFlag2, 1, 0, "flashes, zooms and turns the ripples"},
    {11, kHit | kFlag2, 1, 0, "zooms the rings"},
    {12, kHit, 1, 0, "flashes and zooms the rings"},
    {13, kHit, 1, 0, "flashes"},
    {14, kFlag2, 1, 0, "flashes entries 128-255"},
    // The sky slides in for 650 ticks (slide_y from -650); W 2s after that reveal bands.
    {14, kFlag2, kFunktekBands, 650, "reveals the next band of funktek.pcx once the sky is in"},
    {15, kHit, kGreetingCount, 0, "shows the next greeting word"},
};
const int32_t sync_need_count = static_cast<int32_t>(std::size(sync_needs));

// The rows the effects test (song_position == P && song_row > R) and their motions'
// lengths (the states' starting values over their steps a tick). A fade to black is
// asked to get half way at least: cut off beyond that it reads as ended (the default
// song lets effect 1's fade take 50 of its 63 steps before the next effect's black).
constexpr int32_t kHalfFade = (kFadeTicks + 1) / 2;
const TimeNeed time_needs[] = {
    {1, 1, 49, 2, kHalfFade, "fades to black (half of it at least)"},
    {4, 7, 0, 9, 400, "raises zumpa21.pcx (200 rows, half a row a tick)"},
    {4, 8, 31, 9, 0, "swaps zumpa21.pcx for zmp3.pcx"},
    {5, 13, 49, 14, kHalfFade, "fades to black (half of it at least)"},
    {6, 14, 0, 17, 620, "scrolls ximutek.pcx by (520 ticks), then zooms out the background (100)"},
    {6, 16, 49, 17, kHalfFade, "fades to black (half of it at least)"},
    {7, 18, 0, 19, 200, "raises blueb1.pcx (200 rows, a row a tick)"},
    {8, 19, 48, 20, kHalfFade, "fades to black (half of it at least)"},
    {9, 21, 41, 22, kHalfFade, "fades to black (half of it at least)"},
    {10, 22, 41, 23, kHalfFade, "fades to black (half of it at least)"},
    {11, 25, 0, 26, kHalfFade, "fades to black (half of it at least)"},
    {12, 26, 0, 28, 500, "raises skynat5.pcx (500 rows, a row a tick)"},
    {13, 28, 0, 30, 938, "moves agenta.pcx across (938 columns, one a tick)"},
    {14, 30, 0, 34, 650, "slides skynat2.pcx in (650 rows, a row a tick)"},
    {16, 38, 41, 39, kHalfFade, "fades to black (half of it at least)"},
};
const int32_t time_need_count = static_cast<int32_t>(std::size(time_needs));

const MeshUse mesh_uses[5] = {
    {"juttu1.3ds", 2}, {"hieno.3ds", 5}, {"uhvo.3ds", 12}, {"laatikko.3ds", 6}, {"t.3ds", 9},
};
