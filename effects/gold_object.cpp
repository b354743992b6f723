/*
 * Runs the gold-object effect: a textured mesh_t turning and drifting over img_sexy, opened over
 * black with pal_sexy. A sync on either of the first two flags flashes the palette and throws the
 * object close, after which it eases back. Tick and draw share the angles, the distance and the
 * drift time held in GoldObjectState.
 */
#include "effects/gold_object.h"

#include <cmath>
#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/effect_opening.h"
#include "effects/float_step.h"
#include "effects/grid_points.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"
#include "three_d/mesh_frame.h"

constexpr int32_t kRestingDistance = 300;
constexpr int32_t kThrownDistance = 150;
constexpr int32_t kEndPosition = 22;

void gold_object_set_up(GoldObjectState& s) {
  s = GoldObjectState{};
  size_sort_buffers(mesh_t, s.depth_keys, s.face_order);
  open_on_black(pal_sexy);
  // Clears stale flags from earlier effects, which would otherwise throw the object on the first
  // tick.
  sync_hit = 0;
  sync_flag2 = 0;
}

void gold_object_tick(GoldObjectState& s) {
  step_shown_toward_target();
  // Only the low byte of x_turn is used, so x turns one step per tick. y_turn gains about a
  // quarter step per tick and z_turn half a step.
  s.x_turn = static_cast<uint16_t>(s.x_turn + 1);
  s.y_turn += 16784;
  s.z_turn += 32768;
  add_float_step(s.drift_time, 0.03432);
  // After a throw the distance climbs 2 per tick from 150 back to 300, taking 75 ticks.
  if (sync_hit || sync_flag2) {
    sync_hit = 0;
    sync_flag2 = 0;
    brighten_shown(20);
    s.object_distance = kThrownDistance;
  }
  if (s.object_distance < kRestingDistance) s.object_distance += 2;
  // Fades out from row 41 of position 21, before the effect ends at 22.
  if (song_position == kEndPosition - 1 && song_row > 40) clear_target_palette();
}

void gold_object_draw(GoldObjectState& s) {
  const double t = s.drift_time;
  const int32_t centre_x = static_cast<int32_t>(std::ceil(160.0 + 35.0 * std::sin(t)));
  const int32_t centre_y = static_cast<int32_t>(std::ceil(100.0 + 15.0 * std::cos(2.0 * t)));
  std::memcpy(page1, img_sexy, kScreenBytes);
  draw_mapped_mesh(mesh_t, s.x_turn & 255, (s.y_turn >> 16) & 255, (s.z_turn >> 16) & 255, s.object_distance,
                   centre_x, centre_y, s.depth_keys.data(), s.face_order.data(), tex_gold1, page1);
}
