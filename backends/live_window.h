#pragma once
// The window of the live backend: the emulated display's picture (the 320x200 page
// through the colour table, or the 80x25 text screen) at the 4:3 shape of a VGA screen,
// sharp, with black bars where the window is of another shape.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "machine/screen_size.h"
#include "output/vga_scaler.h"
#include "viewer/overlay_text.h"

struct PlatformSettings;

class LiveWindow {
 public:
  ~LiveWindow() { close(); }

  // False when no display can be opened; `error` says why.
  bool open(const PlatformSettings& settings, std::string* error);
  bool is_open() const { return window_ != nullptr; }
  // The page through the colour table; without `present`, kept for the next redraw
  // only: the display's refresh takes a later picture instead.
  void show_page(const uint8_t* video, const uint8_t* dac, bool present = true);
  void show_text(bool cursor_on);
  void redraw();  // the last picture again (the window was uncovered or resized)
  void toggle_fullscreen();
  void set_filter(PictureFilter filter) { filter_ = filter; }
  // The refresh of the display the window is on, in Hz (SDL gives whole numbers: 59.94 Hz
  // comes as 60 or 59); 0 where the display does not say.
  double refresh_hz() const;
  // Fullscreen in a mode of the desktop's size that refreshes at `hz` or twice or three
  // times that, where the display lists one (and so Alt+Enter from then on); false, the
  // window left as it was, where it lists none.
  bool use_fullscreen_refresh(int32_t hz);
  void set_title(const std::string& title);
  // The picture without the bars, at the size it has in the window, as PNG: as the window
  // shows it (the inspector and the note over it) or, without `as_shown`, the show's
  // picture alone.
  bool save_picture(const std::string& path, bool as_shown);
  // A short note over the picture for a moment ("paused", "volume 60%").
  void show_note(const std::string& text, uint64_t milliseconds = kNoteMilliseconds);
  // The pointer hides in fullscreen, and in the window a while after it last moved.
  void pointer_moved();
  void hide_idle_pointer();
  void close();

 private:
  void compose(bool with_overlay);
  void compose_page();
  void draw_overlay();
  bool fullscreen() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* page_ = nullptr;    // the page at the picture's size
  uint8_t page_copy_[kScreenBytes] = {};
  uint32_t page_colours_[256] = {};
  VgaScaler scaler_;
  PictureFilter filter_ = PictureFilter::kSmooth;
  SDL_Texture* text_ = nullptr;    // 720x400
  SDL_Texture* scaled_ = nullptr;  // the current source at whole-number scales
  SDL_Texture* source_ = nullptr;
  int32_t source_width_ = 0, source_height_ = 0;
  int32_t scale_x_ = 0, scale_y_ = 0;
  SDL_Texture* scaled_from_ = nullptr;
  SDL_Rect picture_{0, 0, 0, 0};
  SDL_Texture* overlay_ = nullptr;  // the inspector, at the window's size
  std::vector<uint32_t> overlay_pixels_;
  std::string title_;
  std::string note_;
  uint64_t note_until_ = 0;          // SDL_GetTicks64
  uint64_t pointer_moved_at_ = 0;    // SDL_GetTicks64; 0: long ago
  bool pointer_hidden_ = false;
  bool fullscreen_in_mode_ = false;  // fullscreen is the mode use_fullscreen_refresh chose
};
