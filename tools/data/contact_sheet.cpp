// The review sheet: every picture through the palette its effect shows it with, and each
// mesh drawn the way its effect draws it (rotated, culled, sorted, environment-mapped).
#include "tools/data/contact_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "output/media_files.h"
#include "tools/data/glyphs.h"

namespace {

// One cell of the sheet: a label, the size, the indexed pixels and the palette to show them
// through. palette points into set.palettes, so the DataSet must outlive the tiles.
struct Tile {
  std::string label;
  int32_t width, height;
  std::vector<uint8_t> pixels;
  const Palette* palette;
};

// Rotation angles are in 256ths of a full turn, since step below is pi/128. depth is added to z
// before projection.
struct MeshView {
  const char* file;
  const char* texture;
  const char* palette;
  int32_t ax, ay, az, depth;
};

// The effect's pipeline in floating point: normals, rotation, projection, culling by the
// screen winding, painter's order, and affine texture fill.
std::vector<uint8_t> render_mesh(const TriMesh& mesh, const PictureAsset& texture, const MeshView& view) {
  const size_t n = mesh.vertices.size();
  // Each vertex normal sums the unnormalised cross products of its faces, so larger faces weigh
  // more. The sum is normalised later.
  std::vector<std::array<double, 3>> normals(n, {0, 0, 0});
  for (const auto& f : mesh.faces) {
    const auto& a = mesh.vertices[f[0]];
    const auto& b = mesh.vertices[f[1]];
    const auto& c = mesh.vertices[f[2]];
    const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double cr[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    for (uint16_t i : f)
      for (int k = 0; k < 3; ++k) normals[i][k] += cr[k];
  }
  const double step = 3.14159265358979 / 128.0;
  // Rotates about y, then z, then x. The z step also negates y.
  auto rotate = [&](std::array<double, 3> p) {
    const double sy = std::sin(view.ay * step), cy = std::cos(view.ay * step);
    const double sz = std::sin(view.az * step), cz = std::cos(view.az * step);
    const double sx = std::sin(view.ax * step), cx = std::cos(view.ax * step);
    const double x1 = p[0] * cy - p[2] * sy, z1 = p[2] * cy + p[0] * sy;
    const double x2 = x1 * cz - p[1] * sz, y1 = -p[1] * cz - x1 * sz;
    return std::array<double, 3>{x2, -y1 * cx + z1 * sx, z1 * cx + y1 * sx};
  };
  struct Projected {
    double x, y, z, u, v;
  };
  std::vector<Projected> p(n);
  for (size_t i = 0; i < n; ++i) {
    const auto r = rotate({mesh.vertices[i][0], mesh.vertices[i][1], mesh.vertices[i][2]});
    const double len = std::max(1e-9, std::sqrt(normals[i][0] * normals[i][0] + normals[i][1] * normals[i][1] +
                                                normals[i][2] * normals[i][2]));
    // The normal is scaled to length 64 and rotated, and its screen x and y become texture
    // coordinates 2*n+127. A normal facing the viewer therefore samples texel (127, 127), which
    // gives the environment mapping.
    const auto nr = rotate({normals[i][0] / len * 64, normals[i][1] / len * 64, normals[i][2] / len * 64});
    const double z = r[2] + view.depth;
    // A perspective divide with focal length 256, centred on (160, 100) of the 320x200 page.
    p[i] = {r[0] * 256 / z + 160, r[1] * 256 / z + 100, z, 2 * nr[0] + 127, 2 * nr[1] + 127};
  }
  std::vector<size_t> visible;
  for (size_t f = 0; f < mesh.faces.size(); ++f) {
    const Projected &a = p[mesh.faces[f][0]], &b = p[mesh.faces[f][1]], &c = p[mesh.faces[f][2]];
    // Only faces with negative screen-space signed area are kept; the other winding faces away.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) visible.push_back(f);
  }
  auto key = [&](size_t f) { return p[mesh.faces[f][0]].z + p[mesh.faces[f][1]].z + p[mesh.faces[f][2]].z; };
  // Sorts by summed z, farthest first, so nearer faces overwrite them.
  std::sort(visible.begin(), visible.end(), [&](size_t a, size_t b) { return key(a) > key(b); });
  std::vector<uint8_t> page(64000, 0);
  for (size_t f : visible) {
    const Projected &a = p[mesh.faces[f][0]], &b = p[mesh.faces[f][1]], &c = p[mesh.faces[f][2]];
    const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    const int32_t x0 = std::max(0, int32_t(std::floor(std::min({a.x, b.x, c.x}))));
    const int32_t x1 = std::min(319, int32_t(std::ceil(std::max({a.x, b.x, c.x}))));
    const int32_t y0 = std::max(0, int32_t(std::floor(std::min({a.y, b.y, c.y}))));
    const int32_t y1 = std::min(199, int32_t(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        // Dividing each edge function by the same signed area makes all three weights non-negative
        // exactly inside the triangle, whatever its winding.
        const double wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
        const double wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
        const double wc = 1.0 - wa - wb;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        // Affine interpolation in screen space. & 255 wraps into a 256-wide texture, so the
        // texture needs at least 256x256 pixels.
        const int32_t u = int32_t(wa * a.u + wb * b.u + wc * c.u) & 255;
        const int32_t v = int32_t(wa * a.v + wb * b.v + wc * c.v) & 255;
        page[static_cast<size_t>(y * 320 + x)] = texture.pixels[static_cast<size_t>(v * 256 + u)];
      }
  }
  return page;
}

}  // namespace

bool write_contact_sheet(const DataSet& set, const std::string& png_path) {
  std::vector<Tile> tiles;
  for (const PictureAsset& p : set.pictures)
    tiles.push_back({p.file + "  (" + p.view + ")", p.width, p.height, p.pixels, &set.palettes.at(p.view)});
  // Fixed viewpoints per mesh file. A listed file that is absent from the set adds no tile.
  const MeshView views[] = {{"juttu1.3ds", "sp3.pcx", "pal_sp3", 45, 0, 30, 245},
                            {"hieno.3ds", "kuvva.pcx", "pal_kuvva", 40, 0, 0, 300},
                            {"uhvo.3ds", "sp3.pcx", "grey", 100, 0, 20, 390},
                            {"laatikko.3ds", "kuvva.pcx", "pal_kuvva", 82, 0, 20, 300},
                            {"t.3ds", "gold1.pcx", "pal_sexy", 20, 30, 10, 300}};
  for (const MeshView& view : views)
    for (const MeshAsset& m : set.meshes)
      if (m.file == view.file)
        tiles.push_back({m.file + "  (" + view.texture + ")", 320, 200, render_mesh(m.mesh, set.picture(view.texture), view),
                         &set.palettes.at(view.palette)});

  const int32_t sheet_w = 1340, gap = 10, label_h = 16;
  std::vector<std::array<int32_t, 2>> at;
  int32_t x = gap, y = gap, row_h = 0;
  std::vector<Field> labels;
  for (const Tile& t : tiles) {
    labels.push_back(render_text(Typeface::sans, t.label, 12));
    const int32_t cell_w = std::max(t.width, labels.back().w);
    // Greedy row packing: a cell that would cross sheet_w starts a new row below the tallest cell
    // so far. With 320-wide tiles, x runs 10, 340, 670, 1000, then 1330 + 330 > 1340 wraps, giving
    // four tiles a row.
    if (x + cell_w + gap > sheet_w) x = gap, y += row_h + gap, row_h = 0;
    at.push_back({x, y});
    x += cell_w + gap;
    // Each cell's height includes the 16-pixel label band above its picture.
    row_h = std::max(row_h, t.height + label_h);
  }
  const int32_t sheet_h = y + row_h + gap;
  // Sheet background is grey 48.
  std::vector<uint8_t> rgb(static_cast<size_t>(sheet_w) * sheet_h * 3, 48);
  for (size_t i = 0; i < tiles.size(); ++i) {
    const Tile& t = tiles[i];
    const Field& label = labels[i];
    for (int32_t ly = 0; ly < label.h; ++ly)
      for (int32_t lx = 0; lx < std::min(label.w, sheet_w - at[i][0]); ++lx) {
        uint8_t* d = &rgb[(static_cast<size_t>(at[i][1] + ly) * sheet_w + at[i][0] + lx) * 3];
        // Coverage 0..1 maps to grey 48..248.
        const uint8_t c = static_cast<uint8_t>(48 + label.at(lx, ly) * 200);
        d[0] = d[1] = d[2] = c;
      }
    std::vector<uint8_t> pic(static_cast<size_t>(t.width) * t.height * 3);
    indexed_to_rgb(t.pixels.data(), t.palette->rgb, pic.data(), t.width * t.height);
    for (int32_t py = 0; py < t.height; ++py)
      std::copy_n(&pic[static_cast<size_t>(py) * t.width * 3], t.width * 3,
                  &rgb[(static_cast<size_t>(at[i][1] + label_h + py) * sheet_w + at[i][0]) * 3]);
  }
  return write_png_rgb(png_path, rgb.data(), sheet_w, sheet_h);
}
