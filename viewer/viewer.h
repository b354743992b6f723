#pragma once
// The viewer's controls over the running show, beyond the keys the show itself reads:
// pause and step, jumps between effects, the inspector overlay, the volume, the picture's
// filter. They come
// from keys in the window or from the MODE13_KEYS script, and act only while the show's
// effects run. The show takes the jumps; the backends do the rest.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/picture_filter.h"
#include "viewer/inspector_view.h"

enum class ViewerAction { kNone, kPause, kStep, kNextEffect, kPreviousEffect, kEffect, kInspector, kMute, kLouder, kQuieter, kFilter };

struct ViewerCommand {
  ViewerAction action = ViewerAction::kNone;
  int32_t effect = 0;  // for kEffect: 1..16 (Home: 1)
};

// Key names as the README and MODE13_KEYS spell them: "Space", "P", "Right", "PageDown",
// "PageUp", "Home", "1".."9", "0" (effect 10), "Shift+1".."Shift+6" (11..16), "Tab", "M",
// "+", "-". Case does not matter; an unknown name gives kNone.
ViewerCommand viewer_command_from_name(const std::string& name);

struct ScriptedKey {
  int64_t tick;
  ViewerCommand command;
  std::string name;
};
// "TICK:NAME,TICK:NAME,..." in any tick order, sorted by tick; false with `error` set
// when a part is not a tick and a known key name.
bool parse_key_script(const std::string& text, std::vector<ScriptedKey>* keys, std::string* error);

// Set by the show while its effects run.
void set_viewer_active(bool active);
bool viewer_active();

// Jumps: asked for by the keys, taken by the show's frame loop.
void ask_effect_jump(const ViewerCommand& command);
bool effect_jump_pending();
// The effect to go to (1..16) from `current`, or 0 when none was asked for, or the next
// past the last (the show goes on to its end); taken once.
int32_t take_effect_jump(int32_t current, int32_t effect_count);

// The overlay: shown or not, and where its contents come from.
bool inspector_shown();
void show_inspector(bool shown);
using InspectorSource = InspectorView (*)();
void set_inspector_source(InspectorSource source);
// The view now, with the platform's part (pause, volume) filled in; false without a source.
bool current_inspector_view(InspectorView* view);

// A message for the viewer over the picture, from the show (what --watch did with a
// file); the window takes it with its next events and shows it a while.
void post_viewer_message(const std::string& text);
// The message posted since the last call; empty when none was.
std::string take_viewer_message();

// Jumps and the overlay, the controls both backends share; false for the others.
bool apply_show_command(const ViewerCommand& command);
// The scripted keys (MODE13_KEYS) whose tick has come, once the show's effects run.
void press_scripted_keys(int64_t tick, void (*press)(const ViewerCommand& command));

// As at start-up, with the settings read now (a new backend in the same process).
void reset_viewer();
// Why the MODE13_KEYS script could not be read at the last reset; empty when it could.
const std::string& viewer_key_script_error();

// The title of the window or the page while the effects run: "mode13 - 4/16 swirl tunnel -
// 1:05 / 4:59", with " (paused)" while paused; "mode13" otherwise. Made twice a second, or
// at once when the pause or the show's start changes it: false when the title in `*title`
// stands, `*moment` keeping when it was made.
bool remake_viewer_title(int64_t* moment, std::string* title);

// What the live backend reports of its own controls.
struct ViewerState {
  bool paused = false;
  bool muted = false;
  int32_t volume_percent = 100;
  PictureFilter filter = PictureFilter::kSmooth;  // F: the next
};
ViewerState& viewer_state();
