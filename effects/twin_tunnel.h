#pragma once
// A texture mapped as a tunnel around two centres wandering on Lissajous paths; the
// depths and angles of the two are ANDed together, and every texel is darkened by the
// combined depth. Fills song position 19 and returns at 20.
#include <cstdint>
#include <vector>

struct TwinTunnelState {
  int32_t n = 0;    // ticks; scrolls the texture along the depth
  float t = 0.0f;   // drives the two centres
  std::vector<int32_t> depth_grid;
  std::vector<int32_t> angle_grid;
};

void twin_tunnel_set_up(TwinTunnelState& state);
void twin_tunnel_tick(TwinTunnelState& state);
// Fills both grids for the centres at time t.
void twin_tunnel_fill_grids(TwinTunnelState& state);
// Draws the frame into page1, without waiting.
void twin_tunnel_draw(TwinTunnelState& state);
