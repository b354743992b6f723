// The input as a 3D Studio file, read into each of the show's five mesh slots (the
// vertex and face counts it gives them), then the vertex normals of what was read.
#include <cstdlib>
#include <vector>

#include "control/mesh_slots.h"
#include "fuzz/fuzz_support.h"
#include "three_d/mesh.h"
#include "three_d/mesh_3ds.h"

namespace {

bool face_fault_seen = false;

// The show would end here; the fuzz run notes it and lets the load go on.
void note_face_fault(const char*, int32_t, int32_t, int32_t) { face_fault_seen = true; }

bool in_range(int32_t index, int32_t count) { return index >= 0 && index < count; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mesh_3ds_face_fault = note_face_fault;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* name = input_as_file(data, size);
  for (int32_t slot = 0; slot < 5; ++slot) {
    const int32_t vertex_count = mesh_counts[2 * slot];
    const int32_t face_count = mesh_counts[2 * slot + 1];
    std::vector<MeshVertex> vertices(static_cast<size_t>(vertex_count), MeshVertex{});
    std::vector<MeshVertex> normals(static_cast<size_t>(vertex_count), MeshVertex{});
    std::vector<MeshFace> faces(static_cast<size_t>(face_count), MeshFace{});
    face_fault_seen = false;
    load_3ds_mesh(name, 0, vertex_count, vertices.data(), 0, 0, face_count, faces.data());
    if (!face_fault_seen) {
      for (const MeshFace& f : faces)
        FUZZ_CHECK(in_range(f.a, vertex_count) && in_range(f.b, vertex_count) && in_range(f.c, vertex_count));
    }
    compute_vertex_normals(vertices.data(), vertex_count, faces.data(), face_count, normals.data());
    for (const MeshVertex& n : normals)
      FUZZ_CHECK(std::abs(n.x) <= 64 && std::abs(n.y) <= 64 && std::abs(n.z) <= 64);
  }
  return 0;
}
