/*
 * Holds the viewer's state for the whole process in file-scope variables: the active flag, a
 * pending effect jump, the inspector's visibility and source, the MODE13_KEYS script with its next
 * key, and a one-shot message. reset_viewer sets all of it again from platform_settings and parses
 * the key script. press_scripted_keys hands each scripted command to a callback once its tick
 * arrives. apply_show_command records jump and inspector commands, and take_effect_jump consumes a
 * pending jump once. remake_viewer_title rebuilds the window title from the current inspector view
 * only when its inputs change.
 */
#include "viewer/viewer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "machine/settings.h"
#include "machine/ticks.h"

namespace {

bool active = false;
bool jump_pending = false;
// Only the latest requested jump is kept; a second request before it is taken replaces the first.
ViewerCommand jump;
bool inspector = false;
InspectorSource source = nullptr;
// Sorted by tick once parsed; next_scripted_key indexes the next one not yet pressed.
std::vector<ScriptedKey> key_script;  // MODE13_KEYS, read at each reset
std::string key_script_error;
size_t next_scripted_key = 0;
// A single slot, so a newer post replaces one that has not been taken.
std::string message;  // posted, not yet taken

std::string lower(std::string text) {
  // The unsigned char cast keeps tolower defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Names ignore case. "0" selects effect 10 and "shift+1".."shift+6" select 11..16, e.g. "Shift+3"
// gives 13; any other name gives a default-constructed command.
ViewerCommand viewer_command_from_name(const std::string& name) {
  const std::string n = lower(name);
  if (n == "space" || n == "p") return {ViewerAction::kPause, 0};
  if (n == "right") return {ViewerAction::kStep, 0};
  if (n == "pagedown") return {ViewerAction::kNextEffect, 0};
  if (n == "pageup") return {ViewerAction::kPreviousEffect, 0};
  if (n == "home") return {ViewerAction::kEffect, 1};
  if (n == "tab") return {ViewerAction::kInspector, 0};
  if (n == "m") return {ViewerAction::kMute, 0};
  if (n == "f") return {ViewerAction::kFilter, 0};
  if (n == "+" || n == "plus") return {ViewerAction::kLouder, 0};
  if (n == "-" || n == "minus") return {ViewerAction::kQuieter, 0};
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return {ViewerAction::kEffect, n[0] == '0' ? 10 : n[0] - '0'};
  if (n.size() == 7 && n.rfind("shift+", 0) == 0 && n[6] >= '1' && n[6] <= '6') return {ViewerAction::kEffect, 10 + n[6] - '0'};
  return {};
}

// Comma-separated TICK:KEY entries, e.g. "70:space,35:3", parse and then sort stably by tick to
// 35:3, 70:space, so equal ticks keep their written order. Since the loop runs to at <= size,
// empty text or a trailing comma yields an empty entry, which is rejected.
bool parse_key_script(const std::string& text, std::vector<ScriptedKey>* keys, std::string* error) {
  keys->clear();
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = std::min(text.find(',', at), text.size());
    const std::string part = text.substr(at, end - at);
    const size_t colon = part.find(':');
    char* tick_end = nullptr;
    // A missing colon, or one at the start, gives tick -1. The number must end exactly at the
    // colon, so "12x:m" is rejected.
    const long long tick = colon == std::string::npos || colon == 0 ? -1 : std::strtoll(part.c_str(), &tick_end, 10);
    const std::string name = colon == std::string::npos ? "" : part.substr(colon + 1);
    const ViewerCommand command = viewer_command_from_name(name);
    if (tick < 0 || tick_end != part.c_str() + colon || command.action == ViewerAction::kNone) {
      *error = "\"" + part + "\" is not TICK:KEY";
      return false;
    }
    keys->push_back({tick, command, name});
    at = end + 1;
  }
  std::stable_sort(keys->begin(), keys->end(), [](const ScriptedKey& a, const ScriptedKey& b) { return a.tick < b.tick; });
  return true;
}

void set_viewer_active(bool on) { active = on; }
bool viewer_active() { return active; }

void ask_effect_jump(const ViewerCommand& command) {
  jump = command;
  jump_pending = true;
}

bool effect_jump_pending() { return jump_pending; }

// Returns 0 when nothing is pending. With 16 effects, "next" from 16 gives 0, "previous" from 0 or
// 1 gives 1, and a direct jump to 20 is clamped to 16.
int32_t take_effect_jump(int32_t current, int32_t effect_count) {
  if (!jump_pending) return 0;
  jump_pending = false;
  // Past the last effect the show goes on to its end (the closing line), as a player's
  // "next" past its last track; before the first, the first starts again, as "previous"
  // on a player's first track.
  if (jump.action == ViewerAction::kNextEffect) return current < effect_count ? current + 1 : 0;
  if (jump.action == ViewerAction::kPreviousEffect) return std::max(current - 1, 1);
  return std::clamp(jump.effect, 1, effect_count);
}

void post_viewer_message(const std::string& text) { message = text; }

// Each message is taken once; the slot is left empty.
std::string take_viewer_message() { return std::exchange(message, std::string()); }

// True only for the commands handled here; pause, mute, volume and the other keys are left to the
// caller.
bool apply_show_command(const ViewerCommand& command) {
  switch (command.action) {
    case ViewerAction::kNextEffect:
    case ViewerAction::kPreviousEffect:
    case ViewerAction::kEffect: ask_effect_jump(command); return true;
    case ViewerAction::kInspector: inspector = !inspector; return true;
    default: return false;
  }
}

// Scripted keys fire in tick order while the viewer is active; each fires once, since the index
// only moves forward until reset_viewer.
void press_scripted_keys(int64_t tick, void (*press)(const ViewerCommand& command)) {
  const std::vector<ScriptedKey>& keys = key_script;
  while (active && next_scripted_key < keys.size() && keys[next_scripted_key].tick <= tick)
    press(keys[next_scripted_key++].command);
}

void reset_viewer() {
  active = jump_pending = false;
  message.clear();
  inspector = platform_settings().inspector;
  next_scripted_key = 0;
  key_script.clear();
  key_script_error.clear();
  const std::string& script = platform_settings().key_script;
  if (!script.empty() && !parse_key_script(script, &key_script, &key_script_error))
    key_script_error = "MODE13_KEYS: " + key_script_error +
                       " (keys: Space P Right PageDown PageUp Home 1..9 0 Shift+1..Shift+6 Tab M + - F)";
  // Starts unpaused, with mute, volume and filter taken from the settings.
  viewer_state() = ViewerState{false, platform_settings().muted, platform_settings().volume_percent, platform_settings().filter};
}

const std::string& viewer_key_script_error() { return key_script_error; }

bool inspector_shown() { return inspector; }
void show_inspector(bool shown) { inspector = shown; }
void set_inspector_source(InspectorSource s) { source = s; }

bool current_inspector_view(InspectorView* view) {
  if (!source) return false;
  *view = source();
  // The source's own values are overwritten, so the overlay shows the viewer keys' current state.
  view->paused = viewer_state().paused;
  view->muted = viewer_state().muted;
  view->volume_percent = viewer_state().volume_percent;
  return true;
}

bool remake_viewer_title(int64_t* moment, std::string* title) {
  // Packs frame_counter / 35, the paused flag and the active flag into one key, so the title is
  // rebuilt only when one of them changes: frame_counter 70, paused and active gives 2*4 + 2 + 1 =
  // 11.
  const int64_t now = frame_counter.load() / 35 * 4 + viewer_state().paused * 2 + active;
  if (now == *moment) return false;
  *moment = now;
  *title = "mode13";
  InspectorView view;
  if (active && current_inspector_view(&view) && view.effect > 0) {
    *title += " - " + std::to_string(view.effect) + "/" + std::to_string(view.effect_count) + " " +
              view.effect_name + " - " + minutes_seconds(view.seconds) + " / " +
              minutes_seconds(view.seconds + view.show_seconds_left);
    if (view.paused) *title += " (paused)";
  }
  return true;
}

ViewerState& viewer_state() {
  // Created on first use and shared by every caller.
  static ViewerState state;
  return state;
}
