/*
 * Holds the play order of the sixteen effects and runs them one after another from a chosen
 * effect. Effects are numbered from 1, and effect n is row n - 1 of the table. A routine returns
 * only when its effect is over, so the loop's order alone sets the show's order. The optional hook
 * is called just before and just after each routine, and each start is recorded with the song
 * position and frame counter at that moment.
 */
#include "control/effect_sequence.h"

#include <cstdlib>

#include "control/frame_clock.h"
#include "effects/box_over_ripples.h"
#include "effects/glow_logo.h"
#include "effects/gold_object.h"
#include "effects/greetings.h"
#include "effects/logo_feedback_zoom.h"
#include "effects/object_in_tunnel.h"
#include "effects/object_on_rings.h"
#include "effects/object_over_zoomer.h"
#include "effects/polar_ripple.h"
#include "effects/ripple_refraction.h"
#include "effects/rising_picture.h"
#include "effects/squares_and_credits.h"
#include "effects/star_trails.h"
#include "effects/stepwise_reveal.h"
#include "effects/swirl_tunnel.h"
#include "effects/twin_tunnel.h"
#include "platform/offline.h"

// Where the last field is nonzero, it agrees with the previous row's end. For example,
// polar_ripple ends at 26 and object_on_rings has 2, so it ends at 28. Likewise star_trails ends
// at 30 and stepwise_reveal has 4, so it ends at 34.
const EffectSlot effect_sequence[kEffectCount] = {
    {"effect_logo_feedback_zoom", effect_logo_feedback_zoom, 2, 0},
    {"effect_object_over_zoomer", effect_object_over_zoomer, 4, 0},
    {"effect_squares_and_credits", effect_squares_and_credits, 7, 0},
    {"effect_swirl_tunnel", effect_swirl_tunnel, 13, 0},
    {"effect_object_in_tunnel", effect_object_in_tunnel, 14, 0},
    {"effect_box_over_ripples", effect_box_over_ripples, 17, 0},
    {"effect_rising_picture", effect_rising_picture, 19, 0},
    {"effect_twin_tunnel", effect_twin_tunnel, 20, 0},
    {"effect_gold_object", effect_gold_object, 22, 0},
    {"effect_ripple_refraction", effect_ripple_refraction, 23, 0},
    {"effect_polar_ripple", effect_polar_ripple, 26, 0},
    {"effect_object_on_rings", effect_object_on_rings, 28, 2},
    {"effect_star_trails", effect_star_trails, 30, 0},
    {"effect_stepwise_reveal", effect_stepwise_reveal, 34, 4},
    {"effect_greetings", effect_greetings, 37, 0},
    {"effect_glow_logo", effect_glow_logo, 39, 0},
};

// Null means no hook is called. Passing nullptr to set_effect_hook removes a hook set earlier.
static EffectHook effect_hook = nullptr;

void set_effect_hook(EffectHook hook) { effect_hook = hook; }

int32_t start_effect_from_environment() {
  const char* value = std::getenv("MODE13_START_EFFECT");
  // An unset or empty variable starts at effect 1. So does text that atoi reads as 0 (anything not
  // starting with a number) and any number outside 1..kEffectCount: "5" gives 5, while "20" and
  // "abc" both give 1.
  if (!value || !*value) return 1;
  const int32_t number = std::atoi(value);
  return number >= 1 && number <= kEffectCount ? number : 1;
}

int32_t first_position_of_effect(int32_t number) {
  // An effect starts where the one before it ends, which is row number - 2. For example, effect 3
  // starts at effect_sequence[1].end_position, which is 4. Effect 1, and any number below it,
  // starts at 0.
  return number <= 1 ? 0 : effect_sequence[number - 2].end_position;
}

void run_effect_sequence(int32_t first_effect) {
  // Polled once here, so the first recorded line shows the current position; later lines show
  // whatever the previous effect last polled.
  poll_music_state();
  for (int32_t number = first_effect; number <= kEffectCount; ++number) {
    const EffectSlot& slot = effect_sequence[number - 1];
    record_line("effect %d position %d frame_counter %d\n", number, song_position, frame_counter.load());
    if (effect_hook) effect_hook(number, true);
    slot.routine();
    if (effect_hook) effect_hook(number, false);
  }
}
