#include "control/effect_sequence.h"

#include <cstdlib>
#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/box_over_ripples.h"
#include "effects/glow_logo.h"
#include "effects/greetings.h"
#include "effects/logo_feedback_zoom.h"
#include "effects/object_in_tunnel.h"
#include "effects/object_over_zoomer.h"
#include "effects/rising_picture.h"
#include "effects/squares_and_credits.h"
#include "effects/star_trails.h"
#include "effects/stepwise_reveal.h"
#include "effects/swirl_tunnel.h"
#include "effects/twin_tunnel.h"
#include "gfx/pages.h"
#include "platform/display.h"
#include "platform/offline.h"

const EffectSlot effect_sequence[kEffectCount] = {
    {"effect_logo_feedback_zoom", effect_logo_feedback_zoom, 2, 0},
    {"effect_object_over_zoomer", effect_object_over_zoomer, 4, 0},
    {"effect_squares_and_credits", effect_squares_and_credits, 7, 0},
    {"effect_swirl_tunnel", effect_swirl_tunnel, 13, 0},
    {"effect_object_in_tunnel", effect_object_in_tunnel, 14, 0},
    {"effect_box_over_ripples", effect_box_over_ripples, 17, 0},
    {"effect_rising_picture", effect_rising_picture, 19, 0},
    {"effect_twin_tunnel", effect_twin_tunnel, 20, 0},
    {"effect_gold_object", nullptr, 22, 0},
    {"effect_ripple_refraction", nullptr, 23, 0},
    {"effect_polar_ripple", nullptr, 26, 0},
    {"effect_object_on_rings", nullptr, 28, 2},
    {"effect_star_trails", effect_star_trails, 30, 0},
    {"effect_stepwise_reveal", effect_stepwise_reveal, 34, 4},
    {"effect_greetings", effect_greetings, 37, 0},
    {"effect_glow_logo", effect_glow_logo, 39, 0},
};

// Stands in for an effect that is not built yet: black frames until its end.
static void run_placeholder_effect(const EffectSlot& slot) {
  poll_music_state();
  const int32_t end = slot.relative_length > 0 ? song_position + slot.relative_length : slot.end_position;
  std::memset(page1, 0, kScreenBytes);
  start_frame_loop();
  do {
    catch_up_ticks([] {});
    wait_vertical_retrace();
    copy_page_to_screen(page1);
    poll_music_state();
  } while (song_position < end);
}

static EffectHook effect_hook = nullptr;

void set_effect_hook(EffectHook hook) { effect_hook = hook; }

int32_t start_effect_from_environment() {
  const char* value = std::getenv("MODE13_START_EFFECT");
  if (!value || !*value) return 1;
  const int32_t number = std::atoi(value);
  return number >= 1 && number <= kEffectCount ? number : 1;
}

int32_t first_position_of_effect(int32_t number) {
  return number <= 1 ? 0 : effect_sequence[number - 2].end_position;
}

void run_effect_sequence(int32_t first_effect) {
  poll_music_state();
  for (int32_t number = first_effect; number <= kEffectCount; ++number) {
    const EffectSlot& slot = effect_sequence[number - 1];
    record_line("effect %d position %d frame_counter %d\n", number, song_position, frame_counter.load());
    if (effect_hook) effect_hook(number, true);
    // Without the show's assets (a run that loaded none) every effect plays as the stand-in.
    if (slot.routine && img_funkade2 != nullptr) {
      slot.routine();
    } else {
      run_placeholder_effect(slot);
    }
    if (effect_hook) effect_hook(number, false);
  }
}
