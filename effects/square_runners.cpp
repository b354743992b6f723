/*
 * Ten points in model space form two squares of four corners plus one runner each. Each tick the
 * runners walk the edges, and every frame all points are rotated, pushed away by a pulsing depth
 * and projected. Only the two squares' eight edges are drawn as lines, and the runners are left to
 * the caller.
 */
#include "effects/square_runners.h"

#include <cmath>

#include "gfx/lines.h"
#include "three_d/transform.h"
#include "three_d/wrap_math.h"

// Points 0..3 form the upright square at z 300 and 5..8 the flat square at y 0. Runner A starts at
// corner (250, 250, 300) and runner B at (250, 0, 550).
const SquarePoint square_points_start[kSquarePointCount] = {
    {-250, -250, 300}, {250, -250, 300}, {250, 250, 300}, {-250, 250, 300}, {250, 250, 300},
    {-250, 0, 50},     {250, 0, 50},     {250, 0, 550},   {-250, 0, 550},   {250, 0, 550},
};

namespace {

// `along` is y for runner A and z for runner B; `low` and `high` its two edges.
void move_runner(int32_t& x, int32_t& along, uint8_t turned, uint8_t back) {
  // The two flags choose one of four moves: neither set, x falls; turned only, along falls; back
  // only, x rises; both set, along rises.
  if (!turned && !back) x -= 4;
  else if (turned && !back) along -= 4;
  else if (!turned) x += 4;
  else along += 4;
}

void turn_runner(int32_t x, int32_t along, int32_t low, int32_t high, uint8_t& turned, uint8_t& back) {
  // Runner A, starting at x = 250, y = 250, falls in x for 125 ticks to -250, which sets turned.
  // Its y then falls to -250, giving back with turned clear. x then rises to 250, setting turned
  // again, and y rises to 250, which clears both. One lap is 500 ticks.
  if (x <= -250 && !back) turned = 1;
  if (along <= low && turned) {
    back = 1;
    turned = 0;
  }
  if (x >= 250 && !turned) turned = 1;
  if (along >= high && turned && back) turned = back = 0;
}

}  // namespace

void move_square_runners(SquarePoint* points, SquareRunners& r) {
  SquarePoint& a = points[kRunnerA];
  SquarePoint& b = points[kRunnerB];
  move_runner(a.x, a.y, r.a_turned, r.a_back);
  move_runner(b.x, b.z, r.b_turned, r.b_back);
  turn_runner(a.x, a.y, -250, 250, r.a_turned, r.a_back);
  turn_runner(b.x, b.z, 50, 550, r.b_turned, r.b_back);
}

void project_square_points(const SquarePoint* points, int32_t turn_x, int32_t turn_z, float pulse_phase,
                           ScreenPoint* screen) {
  // The added depth swings between 500 and 1500 with the pulse.
  const int32_t swing = static_cast<int32_t>(std::ceil(1000.0 + 500.0 * std::sin(static_cast<double>(pulse_phase))));
  for (int32_t i = 0; i < kSquarePointCount; ++i) {
    const RotatedPoint r = rotate_point(points[i].x, points[i].y, points[i].z, turn_x, 0, turn_z);
    int32_t depth = wrap_add(swing, r.z);
    // A depth of 0 is forced to 1 so the divisions below never divide by zero.
    if (depth == 0) depth = 1;
    // Screen x is x * 256 / depth + 160. For example, x = 250 at depth 1000 gives 64 + 160 = 224.
    screen[i] = {wrap_add(div_trunc(wrap_mul(r.x, 256), depth), 160),
                 wrap_add(div_trunc(wrap_mul(r.y, 256), depth), 100), depth};
  }
}

void draw_square_edges(const ScreenPoint* s, uint8_t* page) {
  // The edges skip points 4 and 9, the runners, so each square's outline is the same four corners
  // whatever the runners do.
  static constexpr int32_t kEdges[8][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {5, 6}, {6, 7}, {7, 8}, {8, 5}};
  for (const auto& e : kEdges) draw_thick_line_add(s[e[0]].x, s[e[0]].y, s[e[1]].x, s[e[1]].y, 200, page);
}
