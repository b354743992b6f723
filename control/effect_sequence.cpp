#include "control/effect_sequence.h"

#include <cstdlib>
#include <cstring>

#include "control/frame_clock.h"
#include "effects/gold_object.h"
#include "effects/object_on_rings.h"
#include "effects/polar_ripple.h"
#include "effects/ripple_refraction.h"
#include "gfx/pages.h"
#include "platform/display.h"
#include "platform/offline.h"

const EffectSlot effect_sequence[kEffectCount] = {
    {"effect_logo_feedback_zoom", nullptr, 2, 0},
    {"effect_object_over_zoomer", nullptr, 4, 0},
    {"effect_squares_and_credits", nullptr, 7, 0},
    {"effect_swirl_tunnel", nullptr, 13, 0},
    {"effect_object_in_tunnel", nullptr, 14, 0},
    {"effect_box_over_ripples", nullptr, 17, 0},
    {"effect_rising_picture", nullptr, 19, 0},
    {"effect_twin_tunnel", nullptr, 20, 0},
    {"effect_gold_object", effect_gold_object, 22, 0},
    {"effect_ripple_refraction", effect_ripple_refraction, 23, 0},
    {"effect_polar_ripple", effect_polar_ripple, 26, 0},
    {"effect_object_on_rings", effect_object_on_rings, 28, 2},
    {"effect_star_trails", nullptr, 30, 0},
    {"effect_stepwise_reveal", nullptr, 34, 4},
    {"effect_greetings", nullptr, 37, 0},
    {"effect_glow_logo", nullptr, 39, 0},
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
    if (slot.routine) {
      slot.routine();
    } else {
      run_placeholder_effect(slot);
    }
    if (effect_hook) effect_hook(number, false);
  }
}
