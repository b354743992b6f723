#pragma once
// The seam under the emulated machine: what it asks of a backend (backends/): `live` (a
// window, a tick thread, an audio device), `offline` (a virtual clock that moves in whole
// ticks, everything recorded) or `web` (a canvas and Web Audio). The machine, the music
// kit and the backends use it; the show's code above them does not.
#include <cstdint>

class ModulePlayer;

struct AudioSettings {
  int32_t device = -1;  // index into the device list, -1 any, -2 silent output
  int32_t rate = 44100;
  bool stereo = true;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void set_mode(int32_t mode) = 0;
  // A page was copied to video memory: shown no sooner than a tick after the last one.
  virtual void present() = 0;
  virtual void forget_last_copy() = 0;  // the next present waits for no tick
  virtual void text_changed() = 0;  // the text screen changed (shown in text mode)
  virtual void wait_vertical_retrace() = 0;
  virtual void wait_next_tick() = 0;
  virtual void sleep_one_second() = 0;
  virtual void sleep_pumping(double seconds) = 0;  // events keep being handled meanwhile
  virtual void pump() = 0;  // events, keys, audible music state
  // A key pressed in the window while no keyboard handler is installed: 27 for Esc and
  // for closing the window, another code for any other key, -1 when none is waiting.
  virtual int32_t take_key() = 0;
  virtual bool has_window() = 0;
  virtual void hold_text_screen(int32_t seconds) = 0;
  virtual bool measure_refresh(double* period) = 0;
  virtual void start_ticks(double period, void (*callback)()) = 0;
  virtual void stop_ticks() = 0;
  virtual int32_t open_audio(const AudioSettings& settings, ModulePlayer* player) = 0;
  // Around starting the player (again): the audio device takes no music meanwhile.
  virtual void hold_audio() = 0;
  virtual void release_audio() = 0;
  virtual void start_audio() = 0;  // the player has started: its samples are heard from now
  virtual int64_t heard_sample() = 0;  // -1 before the music is heard
  // How much of the music is heard in `half_ticks` half ticks between a row's release and
  // the moment the picture that answers it is seen, in sample frames, with what this
  // backend adds to it. Rows are released that much ahead of the ear, so that a picture
  // that answers a row is seen as the row is heard.
  virtual int64_t picture_delay_samples(int32_t half_ticks) = 0;
  virtual void close_audio() = 0;
  virtual void list_audio_devices(void (*each)(int32_t index, const char* name)) = 0;
  virtual void shutdown() = 0;  // closes everything; safe to call twice
};

Backend& backend();
