// The five meshes. Each is built from closed parts whose faces run the same way round, then
// every part is turned so that its faces' normals (B - A) x (C - A) point outward: with
// x right, y down and z away from the viewer, a face toward the viewer then has its
// corners counter-clockwise on the screen, which is what the culling keeps.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/data/makers.h"
#include "tools/data/raster.h"

namespace {

const float kPi = 3.14159265f;

struct Vec {
  float x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec unit(Vec a) { return a * (1.0f / std::sqrt(dot(a, a))); }

// Collects parts; coordinates are whole units, as the show's reader truncates them.
struct Builder {
  TriMesh mesh;
  size_t part_start = 0;

  uint16_t vertex(Vec p) {
    mesh.vertices.push_back({std::round(p.x), std::round(p.y), std::round(p.z)});
    return static_cast<uint16_t>(mesh.vertices.size() - 1);
  }
  void tri(uint16_t a, uint16_t b, uint16_t c) { mesh.faces.push_back({a, b, c}); }
  void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) { tri(a, b, c), tri(a, c, d); }
  Vec at(uint16_t i) const { return {mesh.vertices[i][0], mesh.vertices[i][1], mesh.vertices[i][2]}; }

  // Ends a part: flips all its faces if they enclose a negative volume.
  void end_part() {
    double volume = 0.0;
    for (size_t f = part_start; f < mesh.faces.size(); ++f) {
      const auto& face = mesh.faces[f];
      volume += dot(at(face[0]), cross(at(face[1]), at(face[2])));
    }
    if (volume < 0.0)
      for (size_t f = part_start; f < mesh.faces.size(); ++f) std::swap(mesh.faces[f][1], mesh.faces[f][2]);
    part_start = mesh.faces.size();
  }

  // A surface of revolution about `axis` through `centre`: poles at the profile's ends,
  // rings of `segments` vertices at the (radius, height) points between them.
  void lathe(Vec centre, float top, float bottom, const std::vector<std::array<float, 2>>& rings, int32_t segments) {
    const uint16_t north = vertex(centre + Vec{0, 0, top});
    std::vector<uint16_t> grid;
    for (const auto& ring : rings)
      for (int32_t j = 0; j < segments; ++j) {
        const float a = 2.0f * kPi * j / segments;
        grid.push_back(vertex(centre + Vec{ring[0] * std::cos(a), ring[0] * std::sin(a), ring[1]}));
      }
    const uint16_t south = vertex(centre + Vec{0, 0, bottom});
    const int32_t n = static_cast<int32_t>(rings.size());
    auto g = [&](int32_t k, int32_t j) { return grid[static_cast<size_t>(k * segments + (j % segments))]; };
    for (int32_t j = 0; j < segments; ++j) {
      tri(north, g(0, j), g(0, j + 1));
      for (int32_t k = 0; k + 1 < n; ++k) quad(g(k, j), g(k + 1, j), g(k + 1, j + 1), g(k, j + 1));
      tri(south, g(n - 1, j + 1), g(n - 1, j));
    }
    end_part();
  }

  void ball(Vec centre, float radius, int32_t rings, int32_t segments) {
    std::vector<std::array<float, 2>> profile;
    for (int32_t k = 1; k <= rings; ++k) {
      const float a = kPi * k / (rings + 1);
      profile.push_back({radius * std::sin(a), radius * std::cos(a)});
    }
    lathe(centre, radius, -radius, profile, segments);
  }

  // A tube of `sides` around a closed curve sampled at `steps` points.
  template <typename Curve>
  void tube(Curve curve, int32_t steps, int32_t sides, float radius) {
    const uint16_t first = static_cast<uint16_t>(mesh.vertices.size());
    for (int32_t i = 0; i < steps; ++i) {
      const float t = 2.0f * kPi * i / steps;
      const Vec p = curve(t);
      const Vec tangent = unit(curve(t + 0.001f) - curve(t - 0.001f));
      const Vec normal = unit(cross(tangent, Vec{0, 0, 1}));
      const Vec binormal = cross(tangent, normal);
      for (int32_t j = 0; j < sides; ++j) {
        const float a = 2.0f * kPi * j / sides;
        vertex(p + normal * (radius * std::cos(a)) + binormal * (radius * std::sin(a)));
      }
    }
    auto v = [&](int32_t i, int32_t j) { return static_cast<uint16_t>(first + (i % steps) * sides + (j % sides)); };
    for (int32_t i = 0; i < steps; ++i)
      for (int32_t j = 0; j < sides; ++j) quad(v(i, j), v(i + 1, j), v(i + 1, j + 1), v(i, j + 1));
    end_part();
  }

  // A shard: a tetrahedron, or a three-sided double pyramid, jittered by `seed`.
  void shard(Vec centre, float size, bool double_pyramid, uint32_t seed) {
    auto jitter = [&](int32_t k) {
      return Vec{hash01(k, 0, seed) - 0.5f, hash01(k, 1, seed) - 0.5f, hash01(k, 2, seed) - 0.5f} * (size * 0.5f);
    };
    const float spin = hash01(9, 9, seed) * 2.0f * kPi;
    uint16_t e[3];
    for (int32_t k = 0; k < 3; ++k) {
      const float a = spin + 2.0f * kPi * k / 3;
      e[k] = vertex(centre + Vec{size * std::cos(a), size * std::sin(a), 0} + jitter(k));
    }
    const uint16_t top = vertex(centre + Vec{0, 0, size * 1.1f} + jitter(3));
    tri(top, e[0], e[1]), tri(top, e[1], e[2]), tri(top, e[2], e[0]);
    if (double_pyramid) {
      const uint16_t bottom = vertex(centre + Vec{0, 0, -size * 1.1f} + jitter(4));
      tri(bottom, e[1], e[0]), tri(bottom, e[2], e[1]), tri(bottom, e[0], e[2]);
    } else {
      tri(e[0], e[2], e[1]);
    }
    end_part();
  }

  // A flat outline (counter-clockwise in x, y) extruded from z = -depth/2 to depth/2.
  void extrude(const std::vector<Vec>& outline, float depth);
};

// Ear clipping that prefers the roundest ear; the outline runs counter-clockwise.
std::vector<std::array<int32_t, 3>> triangulate(const std::vector<Vec>& p) {
  std::vector<int32_t> left(p.size());
  for (size_t i = 0; i < p.size(); ++i) left[i] = static_cast<int32_t>(i);
  auto area = [&](int32_t a, int32_t b, int32_t c) {
    return (p[b].x - p[a].x) * (p[c].y - p[a].y) - (p[b].y - p[a].y) * (p[c].x - p[a].x);
  };
  std::vector<std::array<int32_t, 3>> out;
  while (left.size() > 3) {
    float best_score = -1.0f;
    size_t best = 0;
    const size_t n = left.size();
    for (size_t i = 0; i < n; ++i) {
      const int32_t a = left[(i + n - 1) % n], b = left[i], c = left[(i + 1) % n];
      const float twice = area(a, b, c);
      if (twice <= 0.0f) continue;
      bool blocked = false;
      for (int32_t q : left) {
        if (q == a || q == b || q == c) continue;
        if (area(a, b, q) >= 0 && area(b, c, q) >= 0 && area(c, a, q) >= 0) blocked = true;
      }
      if (blocked) continue;
      auto len2 = [&](int32_t u, int32_t w) { Vec d = p[w] - p[u]; return dot(d, d); };
      const float score = twice / (len2(a, b) + len2(b, c) + len2(c, a));
      if (score > best_score) best_score = score, best = i;
    }
    if (best_score < 0.0f) {
      std::fprintf(stderr, "mode13-data: an outline cannot be triangulated\n");
      std::exit(1);
    }
    out.push_back({left[(best + n - 1) % n], left[best], left[(best + 1) % n]});
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
  }
  out.push_back({left[0], left[1], left[2]});
  return out;
}

void Builder::extrude(const std::vector<Vec>& outline, float depth) {
  const int32_t n = static_cast<int32_t>(outline.size());
  std::vector<Vec> rounded;
  for (const Vec& q : outline) rounded.push_back({std::round(q.x), std::round(q.y), 0});
  const uint16_t front = static_cast<uint16_t>(mesh.vertices.size());
  for (const Vec& q : rounded) vertex(q + Vec{0, 0, -depth / 2});
  const uint16_t back = static_cast<uint16_t>(mesh.vertices.size());
  for (const Vec& q : rounded) vertex(q + Vec{0, 0, depth / 2});
  for (const auto& t : triangulate(rounded)) {
    tri(static_cast<uint16_t>(front + t[0]), static_cast<uint16_t>(front + t[2]), static_cast<uint16_t>(front + t[1]));
    tri(static_cast<uint16_t>(back + t[0]), static_cast<uint16_t>(back + t[1]), static_cast<uint16_t>(back + t[2]));
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = (i + 1) % n;
    quad(static_cast<uint16_t>(front + i), static_cast<uint16_t>(front + j), static_cast<uint16_t>(back + j),
         static_cast<uint16_t>(back + i));
  }
  end_part();
}

// A ring with eight moons around it: torus 28 x 10 and balls of 3 x 6.
TriMesh ringed_moons() {
  Builder b;
  const float major = 55.0f, minor = 18.0f;
  b.tube([&](float t) { return Vec{major * std::cos(t), major * std::sin(t), 0}; }, 28, 10, minor);
  for (int32_t k = 0; k < 8; ++k) {
    const float a = 2.0f * kPi * (k + 0.5f) / 8;
    b.ball({92.0f * std::cos(a), 92.0f * std::sin(a), 0}, 13.0f, 3, 6);
  }
  return b.mesh;
}

// A trefoil knot tube, 52 x 8, with eight beads around it.
TriMesh knot_with_beads() {
  Builder b;
  const float s = 27.0f;
  b.tube([&](float t) {
    return Vec{s * (std::sin(t) + 2.0f * std::sin(2.0f * t)), s * (std::cos(t) - 2.0f * std::cos(2.0f * t)),
               -s * std::sin(3.0f * t)};
  }, 52, 8, 12.0f);
  for (int32_t k = 0; k < 8; ++k) {
    const float a = 2.0f * kPi * k / 8 + kPi / 6;
    b.ball({104.0f * std::cos(a), 104.0f * std::sin(a), 0}, 9.0f, 3, 6);
  }
  return b.mesh;
}

// A saucer (6 rings of 32) with a belt of 109 shards: 95 tetrahedra and 14 double pyramids.
TriMesh saucer_with_belt() {
  Builder b;
  b.lathe({0, 0, 0}, 34.0f, -22.0f, {{15, 32}, {26, 24}, {33, 13}, {92, 3}, {88, -7}, {42, -17}}, 32);
  for (int32_t k = 0; k < 109; ++k) {
    const float a = 2.0f * kPi * k / 109 + 0.2f * hash01(k, 0, 201);
    const float r = 124.0f + 34.0f * hash01(k, 1, 201);
    const float z = 12.0f * (hash01(k, 2, 201) - 0.5f);
    b.shard({r * std::cos(a), r * std::sin(a), z}, 7.0f + 4.0f * hash01(k, 3, 201), k % 8 == 3, 300u + k);
  }
  return b.mesh;
}

// A box with bevelled edges, `half_w` across in x and y and `half_h` in z, turned `twist`
// about z: each face has four corners of its own, so the averaged normals stay those of
// the face and it takes one colour from the map, with the shading confined to the narrow
// bevels. 24 vertices and 44 faces.
void bevelled_box(Builder& b, Vec centre, float half_w, float half_h, float bevel, float twist) {
  const float c = std::cos(twist), s = std::sin(twist);
  auto corner_on = [&](int32_t corner, int32_t axis) {
    float p[3];
    for (int32_t k = 0; k < 3; ++k) {
      const float half = k == 2 ? half_h : half_w;
      p[k] = ((corner >> k) & 1 ? 1.0f : -1.0f) * (k == axis ? half : half - bevel);
    }
    return Vec{p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2]};
  };
  uint16_t at[8][3];
  for (int32_t corner = 0; corner < 8; ++corner)
    for (int32_t axis = 0; axis < 3; ++axis) at[corner][axis] = b.vertex(centre + corner_on(corner, axis));
  // Convex, so each triangle can be turned to face away from the centre on its own.
  auto outward = [&](uint16_t p, uint16_t q, uint16_t r) {
    const Vec n = cross(b.at(q) - b.at(p), b.at(r) - b.at(p));
    if (dot(n, (b.at(p) + b.at(q) + b.at(r)) * (1.0f / 3.0f) - centre) < 0.0f) std::swap(q, r);
    b.tri(p, q, r);
  };
  auto with = [](int32_t corner, int32_t axis, int32_t bit) { return (corner & ~(1 << axis)) | (bit << axis); };
  for (int32_t axis = 0; axis < 3; ++axis) {
    const int32_t u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (int32_t side = 0; side < 2; ++side) {
      int32_t ring[4];
      const int32_t cycle[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int32_t k = 0; k < 4; ++k) ring[k] = with(with(side << axis, u, cycle[k][0]), v, cycle[k][1]);
      outward(at[ring[0]][axis], at[ring[1]][axis], at[ring[2]][axis]);
      outward(at[ring[0]][axis], at[ring[2]][axis], at[ring[3]][axis]);
      // The bevel along this face's edge in direction v, toward the neighbouring u face.
      for (int32_t edge = 0; edge < 2; ++edge) {
        const int32_t low = with(with(side << axis, u, edge), v, 0), high = with(low, v, 1);
        outward(at[low][axis], at[high][axis], at[high][u]);
        outward(at[low][axis], at[high][u], at[low][u]);
      }
    }
  }
  for (int32_t corner = 0; corner < 8; ++corner) outward(at[corner][0], at[corner][1], at[corner][2]);
  b.end_part();
}

// A twisted tower of four bevelled boxes stacked along the spin axis, the largest at the
// bottom of the screen. The table asks for 160 vertices and 240 faces, that is for twenty
// closed parts: the sixteen left over are tetrahedra a unit across sealed inside the boxes.
TriMesh box_tower() {
  Builder b;
  const float widths[4] = {40.0f, 48.0f, 56.0f, 64.0f}, heights[4] = {32.0f, 38.0f, 44.0f, 50.0f};
  float z = -97.0f;
  for (int32_t k = 0; k < 4; ++k) {
    const float half = heights[k] / 2.0f;
    const Vec centre{0.0f, 0.0f, z + half};
    bevelled_box(b, centre, widths[k] / 2.0f, half, 4.0f, 0.35f * float(k));
    for (int32_t t = 0; t < 4; ++t) {
      const Vec p = centre + Vec{float(t % 2) * 2.0f - 1.0f, float(t / 2) * 2.0f - 1.0f, 0.0f};
      const uint16_t o = b.vertex(p), x = b.vertex(p + Vec{1, 0, 0}), y = b.vertex(p + Vec{0, 1, 0}),
                     up = b.vertex(p + Vec{0, 0, 1});
      b.tri(o, y, x), b.tri(o, x, up), b.tri(o, up, y), b.tri(x, y, up);
      b.end_part();
    }
    z += heights[k] + 10.0f;
  }
  return b.mesh;
}

// A letter T with rounded corners: 65 outline points, extruded.
TriMesh letter_t() {
  const std::array<Vec, 8> corners = {{{-75, -75, 0}, {-75, -35, 0}, {-20, -35, 0}, {-20, 75, 0},
                                       {20, 75, 0}, {20, -35, 0}, {75, -35, 0}, {75, -75, 0}}};
  std::vector<Vec> outline;
  for (size_t c = 0; c < corners.size(); ++c) {
    const Vec prev = corners[(c + 7) % 8], here = corners[c], next = corners[(c + 1) % 8];
    const bool inner = c == 2 || c == 5;
    const float radius = inner ? 10.0f : 15.0f;
    const int32_t points = c == 0 ? 9 : 8;
    const Vec from = here + unit(prev - here) * radius, to = here + unit(next - here) * radius;
    for (int32_t j = 0; j < points; ++j) {
      const float t = float(j) / float(points - 1);
      outline.push_back(from * ((1 - t) * (1 - t)) + here * (2 * t * (1 - t)) + to * (t * t));
    }
  }
  float twice_area = 0.0f;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec& p = outline[i];
    const Vec& q = outline[(i + 1) % outline.size()];
    twice_area += p.x * q.y - q.x * p.y;
  }
  if (twice_area < 0.0f) std::reverse(outline.begin(), outline.end());
  Builder b;
  b.extrude(outline, 40.0f);
  return b.mesh;
}

}  // namespace

void add_meshes(DataSet& set) {
  set.meshes.push_back({"juttu1.3ds", ringed_moons()});
  set.meshes.push_back({"hieno.3ds", knot_with_beads()});
  set.meshes.push_back({"uhvo.3ds", saucer_with_belt()});
  set.meshes.push_back({"laatikko.3ds", box_tower()});
  set.meshes.push_back({"t.3ds", letter_t()});
}
