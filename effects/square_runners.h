#pragma once
// The two tumbling squares of glowing lines with a light running around each: the ten
// points, the runners' walk along the edges, the projection and the eight edges.
#include <cstdint>

constexpr int32_t kSquarePointCount = 10;
constexpr int32_t kRunnerA = 4;  // runs on the upright square (x and y move)
constexpr int32_t kRunnerB = 9;  // runs on the flat square (x and z move)

struct SquarePoint {
  int32_t x, y, z;
};

struct ScreenPoint {
  int32_t x, y, depth;
};

struct SquareRunners {
  uint8_t a_turned, a_back, b_turned, b_back;
};

extern const SquarePoint square_points_start[kSquarePointCount];

// One tick: each runner moves 4 units along the coordinate its flags choose, then the
// flags of runner A and then of runner B turn it at the corners.
void move_square_runners(SquarePoint* points, SquareRunners& runners);

// Rotates each point (angle_y 0, angle_z turn_z, angle_x turn_x), sets it
// ceil(1000 + 500 sin pulse_phase) further away and projects it about (160, 100).
void project_square_points(const SquarePoint* points, int32_t turn_x, int32_t turn_z, float pulse_phase,
                           ScreenPoint* screen);

// The four edges of each square with draw_thick_line_add, colour 200.
void draw_square_edges(const ScreenPoint* screen, uint8_t* page);
