/*
 * Finds a projected mesh's front faces, sorts them by summed depth and paints them farthest first.
 * cull_and_key_faces fills depth_keys and face_order in step; sort_faces_by_depth must be called
 * on both arrays over 0..visible-1 before draw_sorted_faces reads face_order. Only
 * cull_and_key_faces checks vertex indices, so draw_sorted_faces relies on getting its face_order.
 */
#include "three_d/faces.h"

#include "three_d/triangle.h"
#include "three_d/wrap_math.h"

static bool corner_in_range(int32_t corner, int32_t vertex_count) {
  return corner >= 0 && corner < vertex_count;
}

int32_t cull_and_key_faces(const MeshFace* faces, int32_t face_count, const ProjectedVertex* projected,
                           int32_t vertex_count, int32_t* depth_keys, int32_t* face_order) {
  int32_t visible = 0;
  for (int32_t k = 0; k < face_count; ++k) {
    const MeshFace& f = faces[k];
    if (!corner_in_range(f.a, vertex_count) || !corner_in_range(f.b, vertex_count) ||
        !corner_in_range(f.c, vertex_count))
      continue;
    const ProjectedVertex& a = projected[f.a];
    const ProjectedVertex& b = projected[f.b];
    const ProjectedVertex& c = projected[f.c];
    // The sign gives the winding. For example, a=(0,0), b=(10,0), c=(0,10) gives 0*0 - (-10)*10 =
    // 100 and the face is dropped; swapping b and c gives 10*(-10) - 0 = -100 and it is kept. The
    // wrap_ helpers carry out each step.
    const int32_t cross = wrap_sub(wrap_mul(wrap_sub(c.x, a.x), wrap_sub(a.y, b.y)),
                                   wrap_mul(wrap_sub(a.x, b.x), wrap_sub(c.y, a.y)));
    // A zero cross product means a zero-area face, and it is dropped as well.
    if (cross >= 0) continue;
    depth_keys[visible] = wrap_add(wrap_add(a.z, b.z), c.z);
    face_order[visible] = k;
    ++visible;
  }
  return visible;
}

void sort_faces_by_depth(int32_t* keys, int32_t* payload, int32_t low, int32_t high) {
  while (low < high) {
    int32_t i = low, j = high;
    // The scans stop at keys equal to the pivot. Equal keys are therefore exchanged too, and both
    // scans always stop inside the range.
    const int32_t pivot = keys[(low + high) / 2];
    while (i <= j) {
      while (keys[i] < pivot) ++i;
      while (pivot < keys[j]) --j;
      if (i <= j) {
        const int32_t p = payload[i];
        payload[i] = payload[j];
        payload[j] = p;
        const int32_t k = keys[i];
        keys[i] = keys[j];
        keys[j] = k;
        ++i;
        --j;
      }
    }
    // The left part is sorted by recursion. The right part, i..high, becomes the next pass of the
    // while loop.
    if (low < j) sort_faces_by_depth(keys, payload, low, j);
    low = i;
  }
}

void draw_sorted_faces(const MeshFace* faces, const ProjectedVertex* projected, const int32_t* face_order,
                       int32_t visible, const uint8_t* texture, uint8_t* target) {
  // The keys are in ascending order, so walking from the top index down draws the largest sum
  // first. Nearer faces are then painted over it, and visible 0 draws nothing.
  for (int32_t n = visible - 1; n >= 0; --n) {
    const MeshFace& f = faces[face_order[n]];
    const ProjectedVertex& a = projected[f.a];
    const ProjectedVertex& b = projected[f.b];
    const ProjectedVertex& c = projected[f.c];
    if (a.z <= 5 || b.z <= 5 || c.z <= 5) continue;
    fill_textured_triangle(a.x, a.y, a.u, a.v, b.x, b.y, b.u, b.v, c.x, c.y, c.u, c.v, texture, target);
  }
}
