/*
 * Spins mesh_juttu1 (tilt 45, depth offset 245, centred at 160, 120) over a rotozoomed window of
 * tex_sp3. Set-up blanks the screen and both pages, fades in pal_sp3 and clears sync_hit and
 * sync_flag2. Each frame the window is drawn into page2 and copied to page1, and the sorted faces
 * go on top. img_sequ covers the frame while sync_hit is 1.
 */
#include "effects/object_over_zoomer.h"

#include <cmath>
#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/float_step.h"
#include "gfx/blit.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "gfx/rotozoom.h"
#include "machine/display.h"
#include "three_d/faces.h"
#include "three_d/mesh_frame.h"
#include "three_d/transform.h"

namespace {
constexpr int32_t kTilt = 45;
constexpr int32_t kDepthOffset = 245;
}  // namespace

void object_over_zoomer_set_up(ObjectOverZoomerState& state) {
  state = ObjectOverZoomerState{};
  size_sort_buffers(mesh_juttu1, state.depth_keys, state.face_order);
  std::memset(video_memory, 0, kScreenBytes);
  std::memset(page1, 0, kScreenBytes);
  std::memset(page2, 0, kScreenBytes);
  fade_in_from_black(pal_sp3);
  sync_hit = 0;
  sync_flag2 = 0;
}

void object_over_zoomer_tick(ObjectOverZoomerState& state) {
  step_shown_toward_target();
  // Tick never clears sync_hit on its own: the overlay stays from a hit until a sync_flag2 clears
  // both flags.
  if (sync_flag2 == 1) {
    sync_flag2 = 0;
    sync_hit = 0;
  }
  add_float_step(state.zoom_phase, 0.04);
  // spin is a uint8_t, so it wraps from 255 to 0.
  ++state.spin;
}

void object_over_zoomer_draw(ObjectOverZoomerState& state) {
  const Mesh& mesh = mesh_juttu1;
  const int32_t visible = project_and_sort_mesh(mesh, kTilt, 0, state.spin, kDepthOffset, 160, 120,
                                                state.depth_keys.data(), state.face_order.data());

  const double phase = state.zoom_phase;
  // The zoom breathes between 1.0 and 2.0 at half the rate of the angle, which swings between -2
  // and 2.
  const float zoom = static_cast<float>(1.5 + 0.5 * std::sin(0.5 * phase));
  const float angle = static_cast<float>(2.0 * std::sin(phase));
  rotozoom_texture_rect(zoom, angle, page2, tex_sp3, 20, 180, 20, 300);
  // Page2 keeps only the window, and it is copied into page1 so the faces are drawn over it.
  std::memcpy(page1, page2, kScreenBytes);
  draw_sorted_faces(mesh.faces, mesh.projected, state.face_order.data(), visible, tex_sp3, page1);
  if (sync_hit == 1) blit_keyed(0, 0, kScreenWidth, kScreenHeight, img_sequ, page1);
}
