#pragma once
// A textured tunnel whose mouth lies just below the screen, its walls twisted into a
// swirl that a sync straightens and that then winds up again; pictures rise and sink
// over it, and for three positions a small masked tunnel and a text lie on top.
#include <cstdint>
#include <vector>

struct SwirlTunnelState {
  float swirl = 0.0f;                 // 0 straight .. 1 fully wound
  int32_t picture_y = 200 * 65536;    // 16.16 row of the rising picture
  bool first_picture_on = true;
  bool second_picture_on = false;
  int32_t mask_level = 128;           // radius of the small tunnel's disc, 128..256
  bool mask_rising = true;
  int32_t tunnel_turn = 0;            // 16.16 texture column offset
  int32_t tunnel_flow = 0;            // 16.16 texture row offset
  std::vector<int32_t> u_grid;
  std::vector<int32_t> v_grid;
};

void swirl_tunnel_set_up(SwirlTunnelState& state);
void swirl_tunnel_tick(SwirlTunnelState& state);
// Fills the grids of the tunnel for the current swirl.
void compute_swirl_grid(float swirl, int32_t* u_grid, int32_t* v_grid);
// Draws the frame into page1, without waiting.
void swirl_tunnel_draw(SwirlTunnelState& state);
