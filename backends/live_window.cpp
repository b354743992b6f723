/*
 * Opens an SDL window and renderer, then shows either the emulated 320x200 page or the text-screen
 * picture inside a 4:3 rectangle with black bars. `show_page` and `show_text` choose `source_`,
 * and `redraw` runs `compose`, which sets `picture_` from `fit_vga_picture`. The page is scaled on
 * the processor into a texture of exactly that size. The text picture is first enlarged by whole
 * numbers into `scaled_` and then smoothed down into place. `draw_overlay` and `save_picture`
 * reuse the `picture_` rectangle that the latest `compose` left, so `open` must succeed before
 * anything is shown, and `close` releases every texture, the renderer and the window.
 */
#include "backends/live_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "backends/quiet_stderr.h"
#include "machine/console_font.h"
#include "machine/display.h"
#include "machine/settings.h"
#include "machine/text_screen.h"
#include "output/media_files.h"
#include "output/vga_fit.h"
#include "output/vga_scaler.h"
#include "viewer/overlay_text.h"
#include "viewer/viewer.h"

namespace {

// After this many milliseconds without a `pointer_moved` call, the next `hide_idle_pointer` call
// hides the pointer.
constexpr uint64_t kPointerIdleMilliseconds = 2000;

// A driver that draws nowhere: SDL falls back to it when no display answers.
bool draws_nowhere(const char* driver) {
  // A null driver name counts as drawing nowhere.
  if (!driver) return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // Any driver named anywhere in SDL_VIDEODRIVER is accepted, even offscreen or dummy.
  if (asked && std::strstr(asked, driver)) return false;  // asked for by name: the user knows
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// OpenGL drawn by the processor (no graphics card): SDL's own software renderer does the
// same work in a fraction of the time.
bool gl_is_software(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // Only OpenGL renderers are examined, and the six-character prefix compare also matches longer
  // names such as "opengles2".
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  // Without a glGetString entry point, the renderer is treated as hardware.
  const auto* name = get_string ? reinterpret_cast<const char*>(get_string(0x1F01)) : nullptr;  // GL_RENDERER
  return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                  std::strstr(name, "Software Rasterizer"));
}

}  // namespace

bool LiveWindow::open(const PlatformSettings& settings, std::string* error) {
  filter_ = settings.filter;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  {
    // Standard error is silenced only during video init, while SDL tries drivers.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      *error = SDL_GetError();
      return false;
    }
  }
  if (draws_nowhere(SDL_GetCurrentVideoDriver())) {
    *error = "no display answered";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // An explicit size wins; otherwise the scale multiplies 320x240, so a window_scale of 3 gives
  // 960x720.
  const int width = settings.window_width > 0 ? settings.window_width : 320 * settings.window_scale;
  const int height = settings.window_height > 0 ? settings.window_height : 240 * settings.window_scale;
  window_ = SDL_CreateWindow("mode13", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window_) {
    *error = SDL_GetError();
    return false;
  }
  const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer_ = SDL_CreateRenderer(window_, -1, vsync);
  // A software-rasterised GL renderer is dropped in favour of SDL's software one.
  if (renderer_ && gl_is_software(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    // Else SDL shows the software renderer's window surface through that same GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // Reached both when the first renderer failed and when it was dropped above.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
  if (renderer_) {
    page_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                              kScreenHeight);
    text_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              kTextPictureWidth, kTextPictureHeight);
  }
  // Also true when no renderer could be made, since both textures then stay null, and `close`
  // frees whatever was created.
  if (!page_ || !text_) {
    *error = SDL_GetError();
    close();
    return false;
  }
  // Nearest sampling keeps the whole-number enlargement in `compose` sharp.
  SDL_SetTextureScaleMode(text_, SDL_ScaleModeNearest);
  // Zero means "long ago", so fullscreen starts with the pointer hidden. The max with 1 keeps a
  // tick count of 0 from reading as that.
  pointer_moved_at_ = settings.fullscreen ? 0 : std::max<uint64_t>(SDL_GetTicks64(), 1);
  if (!console_font_loaded() && !load_default_console_font())
    std::fprintf(stderr, "mode13: no console font could be read; the text screen shows no letters\n");
  return true;
}

void LiveWindow::show_page(const uint8_t* video, const uint8_t* dac, bool present) {
  build_argb_table(dac, page_colours_);
  // The page is copied so `compose_page` can rescale it on later redraws without the caller's
  // buffer.
  std::memcpy(page_copy_, video, sizeof page_copy_);
  // `page_` itself is filled only by `compose_page`, at the picture's size.
  source_ = page_;
  source_width_ = kScreenWidth;
  source_height_ = kScreenHeight;
  if (present) redraw();
}

void LiveWindow::show_text(bool cursor_on) {
  void* pixels = nullptr;
  int pitch = 0;
  // If locking fails, the texture keeps its previous picture but still becomes the source.
  if (SDL_LockTexture(text_, nullptr, &pixels, &pitch) == 0) {
    // The pitch is in bytes, and four bytes per ARGB pixel gives pixels per row.
    render_text_screen(static_cast<uint32_t*>(pixels), pitch / 4, cursor_on);
    SDL_UnlockTexture(text_);
  }
  source_ = text_;
  source_width_ = kTextPictureWidth;
  source_height_ = kTextPictureHeight;
  redraw();
}

void LiveWindow::redraw() {
  // Nothing is drawn before `open` succeeds or before anything has been shown.
  if (!renderer_ || !source_) return;
  compose(true);
  SDL_RenderPresent(renderer_);
}

// The source scaled up by whole numbers (every pixel sharp, every row alike), then
// smoothed down into its 4:3 place.
void LiveWindow::compose(bool with_overlay) {
  int out_w = 0, out_h = 0;
  // The output size is in pixels and can differ from the window's size.
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const VgaFit fit = fit_vga_picture(out_w, out_h, source_width_, source_height_);
  picture_ = SDL_Rect{fit.x, fit.y, fit.width, fit.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (source_ == page_) {
    compose_page();
    if (with_overlay) draw_overlay();
    return;
  }
  // `scaled_` is rebuilt only when the source or either scale changes. If the fit gave scales 2
  // and 3, the 720x400 text would become 1440x1200.
  if (!scaled_ || scaled_from_ != source_ || fit.scale_x != scale_x_ || fit.scale_y != scale_y_) {
    if (scaled_) SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                source_width_ * fit.scale_x, source_height_ * fit.scale_y);
    SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    scale_x_ = fit.scale_x;
    scale_y_ = fit.scale_y;
    scaled_from_ = source_;
  }
  // The copy into `scaled_` uses the source's nearest sampling; the copy out uses `scaled_`'s
  // linear sampling.
  SDL_SetRenderTarget(renderer_, scaled_);
  SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, scaled_, nullptr, &picture_);
}

// The page scaled here, at the picture's own size, and copied into place pixel for pixel:
// the same smoothing as the capture's, at a fraction of what the renderer's stretch costs
// where it has no graphics card.
void LiveWindow::compose_page() {
  int width = 0, height = 0;
  SDL_QueryTexture(page_, nullptr, nullptr, &width, &height);
  // The first compose replaces the 320x200 texture made by `open`. `source_` is updated because it
  // pointed at the destroyed texture. If creation fails, both are null and `redraw` does nothing
  // while the page is the source.
  if (width != picture_.w || height != picture_.h) {
    SDL_DestroyTexture(page_);
    page_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, picture_.w,
                              picture_.h);
    source_ = page_;
    if (!page_) return;
  }
  // The current `filter_` is passed on each compose, so `set_filter` takes effect at the next
  // redraw.
  scaler_.resize(picture_.w, picture_.h, filter_);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(page_, nullptr, &pixels, &pitch) != 0) return;
  // The pitch is passed through in bytes.
  scaler_.scale(page_copy_, page_colours_, static_cast<uint32_t*>(pixels), pitch);
  SDL_UnlockTexture(page_);
  SDL_RenderCopy(renderer_, page_, nullptr, &picture_);
}

// The inspector over the whole window and the note over the picture, drawn at the
// window's own size so they stay sharp.
void LiveWindow::draw_overlay() {
  InspectorView view;
  const bool inspector = inspector_shown() && current_inspector_view(&view);
  // An expired note stays in `note_` but is simply not drawn.
  const bool note = !note_.empty() && SDL_GetTicks64() < note_until_;
  if (!inspector && !note) return;
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  int tex_w = 0, tex_h = 0;
  if (overlay_) SDL_QueryTexture(overlay_, nullptr, nullptr, &tex_w, &tex_h);
  // The overlay texture follows the output size and is recreated when the window is resized.
  if (!overlay_ || tex_w != out_w || tex_h != out_h) {
    if (overlay_) SDL_DestroyTexture(overlay_);
    overlay_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, out_w, out_h);
    if (!overlay_) return;
    SDL_SetTextureBlendMode(overlay_, SDL_BLENDMODE_BLEND);
  }
  overlay_pixels_.resize(static_cast<size_t>(out_w) * out_h);
  const OverlayCanvas canvas{overlay_pixels_.data(), out_w, out_h};
  if (inspector) draw_inspector(view, canvas.argb, out_w, out_h);
  else fill_box(canvas, 0, 0, out_w, out_h, 0);
  if (note) draw_note(canvas, picture_.x, picture_.y, picture_.w, picture_.h, note_);
  SDL_UpdateTexture(overlay_, nullptr, overlay_pixels_.data(), out_w * 4);
  SDL_RenderCopy(renderer_, overlay_, nullptr, nullptr);
}

void LiveWindow::set_title(const std::string& title) {
  // An unchanged title skips the SDL call.
  if (!window_ || title == title_) return;
  title_ = title;
  SDL_SetWindowTitle(window_, title.c_str());
}

bool LiveWindow::fullscreen() const {
  // SDL's desktop-fullscreen flag includes the plain fullscreen bit, so either kind of fullscreen
  // reads as true.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void LiveWindow::toggle_fullscreen() {
  const bool was_full = fullscreen();
  // Once `use_fullscreen_refresh` has chosen a mode, later toggles return to that real mode
  // instead of desktop fullscreen.
  const Uint32 full = fullscreen_in_mode_ ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, was_full ? 0 : full);
  if (!was_full) pointer_moved_at_ = 0;  // the pointer goes at once
}

double LiveWindow::refresh_hz() const {
  if (!window_) return 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode mode{};
  // Zero stands for an unknown rate.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 0;
  return mode.refresh_rate;
}

bool LiveWindow::use_fullscreen_refresh(int32_t hz) {
  if (!window_ || hz <= 0) return false;
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode desktop{};
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &desktop) != 0) return false;
  // Multiples are tried in order, so for 70 Hz that is 70, then 140, then 210. A closest mode
  // within 1 Hz is accepted, for example 139 for 140.
  for (int32_t times = 1; times <= 3; ++times) {
    SDL_DisplayMode wanted = desktop, closest{};
    wanted.refresh_rate = hz * times;
    if (!SDL_GetClosestDisplayMode(display, &wanted, &closest) || std::abs(closest.refresh_rate - hz * times) > 1)
      continue;
    // SDL fills in the rate asked for where a mode states none: only a listed rate counts.
    bool listed = false;
    for (int i = 0, count = SDL_GetNumDisplayModes(display); i < count && !listed; ++i) {
      SDL_DisplayMode mode{};
      listed = SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w == closest.w && mode.h == closest.h &&
               mode.refresh_rate == closest.refresh_rate;
    }
    // A mode that cannot be set moves on to the next multiple, leaving the window as it was.
    if (!listed || SDL_SetWindowDisplayMode(window_, &closest) != 0 ||
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0)
      continue;
    fullscreen_in_mode_ = true;
    pointer_moved_at_ = 0;
    return true;
  }
  return false;
}

void LiveWindow::show_note(const std::string& text, uint64_t milliseconds) {
  note_ = text;
  note_until_ = SDL_GetTicks64() + milliseconds;
}

void LiveWindow::pointer_moved() {
  // Since now equals the stored time, the call below shows the pointer again.
  pointer_moved_at_ = SDL_GetTicks64();
  hide_idle_pointer();
}

void LiveWindow::hide_idle_pointer() {
  if (!window_) return;
  const uint64_t now = SDL_GetTicks64();
  // `pointer_hidden_` caches the state so that SDL_ShowCursor runs only on a change; hiding
  // happens only when this is called again after the idle time.
  const bool idle = pointer_moved_at_ == 0 || now - pointer_moved_at_ >= kPointerIdleMilliseconds;
  if (idle == pointer_hidden_) return;
  pointer_hidden_ = idle;
  SDL_ShowCursor(idle ? SDL_DISABLE : SDL_ENABLE);
}

bool LiveWindow::save_picture(const std::string& path, bool as_shown) {
  if (!renderer_ || !source_) return false;
  // `compose` draws into the back buffer and updates `picture_`, which fixes the region and size
  // read below.
  compose(as_shown);
  // RGB24 takes three bytes per pixel, with rows packed at `picture_.w` * 3.
  std::vector<uint8_t> rgb(static_cast<size_t>(picture_.w) * picture_.h * 3);
  const bool read =
      SDL_RenderReadPixels(renderer_, &picture_, SDL_PIXELFORMAT_RGB24, rgb.data(), picture_.w * 3) == 0;
  // The back buffer is redrawn with the overlay before presenting, so the window does not briefly
  // lose it.
  if (!as_shown) compose(true);  // the window goes on showing what it showed
  SDL_RenderPresent(renderer_);
  // The PNG is written only when the pixel read succeeded.
  return read && write_png_rgb(path, rgb.data(), picture_.w, picture_.h);
}

void LiveWindow::close() {
  // `source_` and `scaled_from_` only alias these textures, so just these four are destroyed.
  for (SDL_Texture* t : {page_, text_, scaled_, overlay_})
    if (t) SDL_DestroyTexture(t);
  page_ = text_ = scaled_ = source_ = scaled_from_ = overlay_ = nullptr;
  title_.clear();
  note_.clear();
  // A pointer hidden by this window is shown again.
  if (pointer_hidden_) SDL_ShowCursor(SDL_ENABLE);
  pointer_hidden_ = false;
  fullscreen_in_mode_ = false;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}
