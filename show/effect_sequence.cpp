/*
 * Holds the table of the sixteen effects and plays it. Each row binds a name, a run function built
 * from run_effect_frames with that effect's state and three parts, and the FrameRules it runs
 * under. run_effect_sequence walks the table from a given effect: it records each start, tells the
 * optional hook before and after each run_effect, and on a viewer jump calls start_at before going
 * on from the chosen number. first_position_of_effect and end_position_of_effect derive song
 * positions from the rows' end rules, chaining through earlier rows where a row counts from its
 * own start. effect_playing is what current_effect reports to the inspector.
 */
#include "show/effect_sequence.h"

#include <cstdlib>

#include "backends/offline.h"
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
#include "gfx/pages.h"
#include "machine/setting_table.h"
#include "machine/settings.h"
#include "music/music_kit.h"
#include "viewer/viewer.h"

// Each row: the routine's name; the effect's state and its set-up, per-tick and
// per-frame parts; then its frame rules: the song position it ends at (or, with
// end_from_start, how many positions after its first), the page shown, what a frame waits
// for before the copy, and whether the page is cleared after the copy.
const EffectSlot effect_sequence[kEffectCount] = {
    {.name = "effect_logo_feedback_zoom",
     .run = run_effect_frames<LogoFeedbackZoomState, logo_feedback_zoom_set_up, logo_feedback_zoom_tick, logo_feedback_zoom_draw>,
     .rules = {.end_position = 2, .shown_page = page2, .wait = FrameWait::kRetrace}},
    {.name = "effect_object_over_zoomer",
     .run = run_effect_frames<ObjectOverZoomerState, object_over_zoomer_set_up, object_over_zoomer_tick, object_over_zoomer_draw>,
     .rules = {.end_position = 4, .shown_page = page1, .wait = FrameWait::kRetrace, .clear_after_copy = true}},
    {.name = "effect_squares_and_credits",
     .run = run_effect_frames<SquaresAndCreditsState, squares_and_credits_set_up, squares_and_credits_tick, squares_and_credits_draw>,
     .rules = {.end_position = 7, .shown_page = page1, .wait = FrameWait::kRetrace, .clear_after_copy = true}},
    {.name = "effect_swirl_tunnel",
     .run = run_effect_frames<SwirlTunnelState, swirl_tunnel_set_up, swirl_tunnel_tick, swirl_tunnel_draw>,
     .rules = {.end_position = 13, .shown_page = page1, .wait = FrameWait::kNone}},
    {.name = "effect_object_in_tunnel",
     .run = run_effect_frames<ObjectInTunnelState, object_in_tunnel_set_up, object_in_tunnel_tick, object_in_tunnel_draw>,
     .rules = {.end_position = 14, .shown_page = page1, .wait = FrameWait::kRetrace}},
    {.name = "effect_box_over_ripples",
     .run = run_effect_frames<BoxOverRipplesState, box_over_ripples_set_up, box_over_ripples_tick, box_over_ripples_draw>,
     .rules = {.end_position = 17, .shown_page = page1, .wait = FrameWait::kRetrace}},
    {.name = "effect_rising_picture",
     .run = run_effect_frames<RisingPictureState, rising_picture_set_up, rising_picture_tick, rising_picture_draw>,
     .rules = {.end_position = 19, .shown_page = page1, .wait = FrameWait::kRetrace}},
    {.name = "effect_twin_tunnel",
     .run = run_effect_frames<TwinTunnelState, twin_tunnel_set_up, twin_tunnel_tick, twin_tunnel_draw>,
     .rules = {.end_position = 20, .shown_page = page1, .wait = FrameWait::kRetrace}},
    {.name = "effect_gold_object",
     .run = run_effect_frames<GoldObjectState, gold_object_set_up, gold_object_tick, gold_object_draw>,
     .rules = {.end_position = 22, .shown_page = page1, .wait = FrameWait::kRetrace}},
    {.name = "effect_ripple_refraction",
     .run = run_effect_frames<RippleRefractionState, ripple_refraction_set_up, ripple_refraction_tick, ripple_refraction_draw>,
     .rules = {.end_position = 23, .shown_page = page2, .wait = FrameWait::kRetrace}},
    {.name = "effect_polar_ripple",
     .run = run_effect_frames<PolarRippleState, polar_ripple_set_up, polar_ripple_tick, polar_ripple_draw>,
     .rules = {.end_position = 26, .shown_page = page1, .wait = FrameWait::kRetrace}},
    {.name = "effect_object_on_rings",
     .run = run_effect_frames<ObjectOnRingsState, object_on_rings_set_up, object_on_rings_tick, object_on_rings_draw>,
     .rules = {.end_position = 2, .end_from_start = true, .shown_page = page1, .wait = FrameWait::kRetrace}},
    {.name = "effect_star_trails",
     .run = run_effect_frames<StarTrailsState, star_trails_set_up, star_trails_tick, star_trails_draw>,
     .rules = {.end_position = 30, .shown_page = page2, .wait = FrameWait::kNone, .clear_after_copy = true}},
    {.name = "effect_stepwise_reveal",
     .run = run_effect_frames<StepwiseRevealState, stepwise_reveal_set_up, stepwise_reveal_tick, stepwise_reveal_draw>,
     .rules = {.end_position = 4, .end_from_start = true, .shown_page = page1, .wait = FrameWait::kNextTick, .answer_ticks = 1}},
    {.name = "effect_greetings",
     .run = run_effect_frames<GreetingsState, greetings_set_up, greetings_tick, greetings_draw>,
     .rules = {.end_position = 37, .shown_page = page2, .wait = FrameWait::kRetrace}},
    {.name = "effect_glow_logo",
     .run = run_effect_frames<GlowLogoState, glow_logo_set_up, glow_logo_tick, glow_logo_draw>,
     .rules = {.end_position = 39, .shown_page = page1, .wait = FrameWait::kRetrace}},
};

// Declared in show/effect_runner.h and defined here. While null, run_frames calls nothing between
// frames; run_show sets it to look_at_data_files only when the data watch starts.
void (*between_frames)() = nullptr;
// Set through set_effect_hook; while null, run_effect_sequence tells no one when effects start or
// return.
static EffectHook effect_hook = nullptr;
// Stays 0 until run_effect_sequence sets the first number, and is not reset when the sequence
// ends, so current_effect keeps giving the last effect played.
static int32_t effect_playing = 0;

int32_t current_effect() { return effect_playing; }

// Drops everything up to and including the first underscore and turns the remaining underscores
// into spaces, so "effect_swirl_tunnel" becomes "swirl tunnel". `number` must be 1..16 because it
// indexes the table directly.
std::string effect_title(int32_t number) {
  std::string name = effect_sequence[number - 1].name;
  // With no underscore, find gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  name = name.substr(name.find('_') + 1);
  for (char& c : name)
    if (c == '_') c = ' ';
  return name;
}

void set_effect_hook(EffectHook hook) { effect_hook = hook; }

int32_t start_effect_from_environment() {
  // Holds the settings' range of start effects equal to the table's size, so a build where the two
  // differ fails to compile instead of indexing past the table.
  static_assert(kStartEffects == kEffectCount, "MODE13_START_EFFECT's range is the effect table's");
  return platform_settings().start_effect;
}

// Effect 1 starts at position 0 and every other starts where the one before it returns, which
// holds only for a run in table order. Effect 13 returns at 30, so effect 14 (end_from_start, 4)
// starts at 30 and returns at 34.
int32_t first_position_of_effect(int32_t number) { return number <= 1 ? 0 : end_position_of_effect(number - 1); }

// A row with end_from_start adds its count to its own start, which recurses through the rows
// before it. Effect 12 starts at effect 11's end, 26, and returns at 26 + 2 = 28.
int32_t end_position_of_effect(int32_t number) {
  const FrameRules& rules = effect_sequence[number - 1].rules;
  return rules.end_from_start ? first_position_of_effect(number) + rules.end_position : rules.end_position;
}

void run_effect(int32_t number) {
  const EffectSlot& slot = effect_sequence[number - 1];
  // Set before the run so the whole effect answers syncs with its own delay: stepwise_reveal uses
  // 1 tick and every other row keeps the default 2.
  music_set_answer_ticks(slot.rules.answer_ticks);
  slot.run(slot.rules);
}

void run_effect_sequence(int32_t first_effect, void (*start_at)(int32_t effect)) {
  poll_music_state();
  set_viewer_active(true);
  // The counter moves inside the body: by one after a normal return, or to the jump's target,
  // which may be lower or the same effect again. The loop ends once the number passes
  // kEffectCount.
  for (int32_t number = first_effect; number <= kEffectCount;) {
    effect_playing = number;
    record_line("effect %d position %d frame_counter %d\n", number, song_position, frame_counter.load());
    // The hook hears both calls for every run, including a run cut short by a jump.
    if (effect_hook) effect_hook(number, true);
    run_effect(number);
    if (effect_hook) effect_hook(number, false);
    // A result of 0 means the viewer asked for no jump.
    const int32_t jump = take_effect_jump(number, kEffectCount);
    if (jump == 0) {
      ++number;
      continue;
    }
    record_line("jump to effect %d frame_counter %d\n", jump, frame_counter.load());
    // start_at puts the show back as a launch at `jump` would find it before that effect runs, so
    // a jump back does not inherit the pages, palettes or syncs left by later effects.
    start_at(jump);
    number = jump;
  }
  set_viewer_active(false);
}
