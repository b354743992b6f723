/*
 * Shows a tumbling mesh over a tunnel, both textured with tex_kuvva, under a logo. Set-up sizes
 * the sort buffers for mesh_hieno and clears the two sync flags it reads. Tick fades and flashes
 * the palette and advances the tumble and tunnel offsets. Draw projects and sorts the mesh, then
 * fills page1 with the tunnel. It draws the visible faces over the tunnel, adds the logo on top
 * and, on sync_flag4, a shaken second logo and the lightning.
 */
#include "effects/object_in_tunnel.h"

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/effect_opening.h"
#include "effects/lightning_strip.h"
#include "gfx/blit.h"
#include "gfx/lines.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/crt_rand.h"
#include "machine/display.h"
#include "three_d/faces.h"
#include "three_d/mesh_frame.h"
#include "three_d/wrap_math.h"

namespace {
constexpr int32_t kDepthOffset = 300;
constexpr int32_t kLogoWidth = 244;
constexpr int32_t kLogoHeight = 52;
constexpr int32_t kLogoX = 10;
constexpr int32_t kLogoY = 12;
}  // namespace

void object_in_tunnel_set_up(ObjectInTunnelState& state) {
  state = ObjectInTunnelState{};
  size_sort_buffers(mesh_hieno, state.depth_keys, state.face_order);
  open_on_black(pal_kuvva);
  sync_flag4 = 0;
  sync_flag2 = 0;
}

void object_in_tunnel_tick(ObjectInTunnelState& state) {
  step_shown_toward_target();
  if (sync_flag2 == 1) {
    sync_flag2 = 0;
    brighten_shown(25);
  }
  // Clearing the target in the last rows of position 13 lets the stepping palette fade to black
  // before the effect ends.
  if (song_position == 13 && song_row > 48) clear_target_palette();
  // Adding 32768 is half a step in 16.16, so the angle (tumble >> 16) & 255 moves one step every
  // two ticks.
  state.tumble = wrap_add(state.tumble, 32768);
  state.flow_offset += 3;
  state.spin_offset += 1;
}

void object_in_tunnel_draw(ObjectInTunnelState& state) {
  const Mesh& mesh = mesh_hieno;
  const int32_t visible = project_and_sort_mesh(mesh, (state.tumble >> 16) & 255, 0, 0, kDepthOffset, 160, 100,
                                                state.depth_keys.data(), state.face_order.data());

  // Each pixel's tunnel texel comes from its precomputed angle and depth maps plus the offsets,
  // wrapped to 0..255. For example, angle 10 with spin_offset 250 gives row 4.
  for (int32_t o = 0; o < kScreenBytes; ++o) {
    const int32_t row = (state.spin_offset + polar3_angle[o]) & 255;
    const int32_t column = (state.flow_offset + polar3_depth[o]) & 255;
    page1[o] = tex_kuvva[row * 256 + column];
  }
  // visible is the count of front-facing faces that project_and_sort_mesh left in face_order.
  draw_sorted_faces(mesh.faces, mesh.projected, state.face_order.data(), visible, tex_kuvva, page1);
  blit_keyed(kLogoX, kLogoY, kLogoWidth, kLogoHeight, pic_oldskool, page1);

  if (sync_flag4 == 1) {
    sync_flag4 = 0;
    // The second logo lands 0..4 pixels right and down of the first, so the two copies overlap as
    // a shake.
    const int32_t y = kLogoY + crt::rand() % 5;
    const int32_t x = kLogoX + crt::rand() % 5;
    blit_keyed(x, y, kLogoWidth, kLogoHeight, pic_oldskool, page1);
    draw_lightning_strip(page1);
  }
}
