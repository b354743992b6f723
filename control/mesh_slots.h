#pragma once
// The show's five meshes: vertex count and face count of each, in load order: juttu1,
// hieno, uhvo, laatikko, t.
#include <cstdint>

inline constexpr int32_t mesh_counts[10] = {440, 848, 576, 1120, 644, 848, 160, 240, 130, 256};
