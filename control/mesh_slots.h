#pragma once
// The show's five meshes, in load order: the file each is read from and the vertex and
// face counts its slot holds (the reader fills that many entries, no more).
#include <cstdint>

struct MeshSlot {
  const char* file;
  int32_t vertex_count;
  int32_t face_count;
};

inline constexpr MeshSlot mesh_slots[5] = {
    {"juttu1.3ds", 440, 848}, {"hieno.3ds", 576, 1120}, {"uhvo.3ds", 644, 848},
    {"laatikko.3ds", 160, 240}, {"t.3ds", 130, 256},
};

// The same counts as one list: vertex count and face count of each slot in turn.
inline constexpr int32_t mesh_counts[10] = {
    mesh_slots[0].vertex_count, mesh_slots[0].face_count, mesh_slots[1].vertex_count, mesh_slots[1].face_count,
    mesh_slots[2].vertex_count, mesh_slots[2].face_count, mesh_slots[3].vertex_count, mesh_slots[3].face_count,
    mesh_slots[4].vertex_count, mesh_slots[4].face_count,
};
