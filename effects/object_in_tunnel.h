#pragma once
// An environment-mapped object tumbling end over end in front of a turning, flowing
// tunnel, under a logo that shakes with a lightning line on a sync. Fills song
// position 13 and returns at 14.
#include <cstdint>
#include <vector>

struct ObjectInTunnelState {
  int32_t tumble = 0;       // 16.16 angle about the horizontal axis
  int32_t spin_offset = 0;  // turns the tunnel: added to the angle map (texture row)
  int32_t flow_offset = 0;  // streams the tunnel: added to the depth map (texture column)
  std::vector<int32_t> depth_keys;
  std::vector<int32_t> face_order;
};

void object_in_tunnel_set_up(ObjectInTunnelState& state);
void object_in_tunnel_tick(ObjectInTunnelState& state);
// Draws the frame into page1, without waiting.
void object_in_tunnel_draw(ObjectInTunnelState& state);
