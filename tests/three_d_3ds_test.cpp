/*
 * Tests for load_3ds_mesh. Each test builds a chunked file byte by byte, where a chunk is a 16-bit
 * id, a 32-bit length that counts its own 6 header bytes, and a body. The file goes into a
 * per-test directory and is loaded into arrays with two guard entries on each side. The lists are
 * looked for along the path main chunk, object mesh, object block, tri mesh, and every other chunk
 * is stepped over by its length. Other tests cover truncating coordinates to integers, adding the
 * index offset to faces, zero fill, damaged lengths and names, deep and overlapping nesting, and
 * bad faces. Bad faces either end the program or go through mesh_3ds_face_fault. A final test
 * reads a file exported by assimp, when that tool is installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/test_support.h"
#include "three_d/mesh_3ds.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Vec3 = std::array<float, 3>;
using Face = std::array<uint16_t, 4>;  // a, b, c, flags

// Both helpers write low byte first (little-endian).
Bytes u16(uint32_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
Bytes u32(uint32_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                                static_cast<uint8_t>(v >> 24)}; }
// Copies the float's bits unchanged and stores them little-endian.
Bytes f32(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return u32(bits);
}
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end() + 1); }  // with its zero byte
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
// The length field covers the body plus the 6-byte header, so an empty body gives 6. An 8-byte
// body gives 14.
Bytes chunk(uint16_t id, const Bytes& body) { return cat({u16(id), u32(static_cast<uint32_t>(body.size() + 6)), body}); }

// A 16-bit count, then three floats per vertex: 12 bytes each. Four vertices make a 50-byte body
// and a 56-byte chunk.
Bytes vertex_list(const std::vector<Vec3>& vertices) {
  Bytes body = u16(static_cast<uint32_t>(vertices.size()));
  for (const Vec3& v : vertices) body = cat({body, f32(v[0]), f32(v[1]), f32(v[2])});
  return chunk(0x4110, body);
}
// Each face is four 16-bit values. The sub-chunks go after the faces inside the same chunk, so a
// reader has to step over them by the chunk's length.
Bytes face_list(const std::vector<Face>& faces, const Bytes& sub_chunks = {}) {
  Bytes body = u16(static_cast<uint32_t>(faces.size()));
  for (const Face& f : faces) body = cat({body, u16(f[0]), u16(f[1]), u16(f[2]), u16(f[3])});
  return chunk(0x4120, cat({body, sub_chunks}));
}
// Holds u, v float pairs. The expectations keep u and v at the 55 and 66 the arrays are filled
// with, so these pairs are not expected to reach the mesh.
Bytes mapping_list(int32_t n) {
  Bytes body = u16(n);
  for (int32_t i = 0; i < n; ++i) body = cat({body, f32(0.25f * i), f32(0.5f)});
  return chunk(0x4140, body);
}
Bytes tri_mesh(const Bytes& children) { return chunk(0x4100, children); }
// The object's name is zero-terminated and comes before its children, so a reader has to skip past
// the zero to reach them.
Bytes object_block(const std::string& name, const Bytes& children) { return chunk(0x4000, cat({text(name), children})); }
Bytes object_mesh(const Bytes& children) { return chunk(0x3D3D, children); }
Bytes main_chunk(const Bytes& children) { return chunk(0x4D4D, children); }
Bytes one_object(const Bytes& tri_mesh_children) {
  return main_chunk(object_mesh(object_block("obj", tri_mesh(tri_mesh_children))));
}

const std::vector<Vec3> kVertices = {{10.5f, -20.25f, 30}, {-40, 50.75f, 60}, {70, -80, 90.9f}, {15, 25, -35}};
// The fourth values (7, 0, 0xFFFF) are flags that the loaded faces drop.
const std::vector<Face> kFaces = {{0, 1, 2, 7}, {0, 2, 3, 0}, {1, 3, 2, 0xFFFF}};
const MeshVertex kLoadedVertices[4] = {
    {10, -20, 30, 55, 66}, {-40, 50, 60, 55, 66}, {70, -80, 90, 55, 66}, {15, 25, -35, 55, 66}};
const MeshFace kLoadedFaces[3] = {{0, 1, 2}, {0, 2, 3}, {1, 3, 2}};

struct Loaded {
  std::vector<MeshVertex> vertices;
  std::vector<MeshFace> faces;
};

class Load3dsTest : public ::testing::Test {
 protected:
  // The directory is named after the running test, so tests never read one another's files.
  std::string path_for(const std::string& name) {
    return fresh_test_dir(std::string("three_d_3ds_") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
           "/" + name;
  }
  // Loads into arrays two entries larger on each side than the counts, filled with
  // values the reader must not touch.
  Loaded load(const Bytes& file, int32_t vertex_count, int32_t face_count, int32_t index_offset = 0) {
    const std::string path = path_for("mesh.3ds");
    write_bytes(path, file);
    return load_path(path, vertex_count, face_count, index_offset);
  }
  Loaded load_path(const std::string& path, int32_t vertex_count, int32_t face_count, int32_t index_offset = 0) {
    // The -7 fill marks entries that were never written. u and v start at 55 and 66 and are
    // expected to stay that way.
    Loaded l{std::vector<MeshVertex>(vertex_count + 4, MeshVertex{-7, -7, -7, 55, 66}),
             std::vector<MeshFace>(face_count + 4, MeshFace{-7, -7, -7})};
    // Passes 2 as the first entry for both arrays, so entries 0 and 1 and the two past each count
    // stay as guards.
    load_3ds_mesh(path.c_str(), 2, vertex_count, l.vertices.data(), index_offset, 2, face_count, l.faces.data());
    for (int32_t i : {0, 1, vertex_count + 2, vertex_count + 3}) EXPECT_EQ(l.vertices[i].x, -7) << "vertex " << i;
    for (int32_t i : {0, 1, face_count + 2, face_count + 3}) EXPECT_EQ(l.faces[i].a, -7) << "face " << i;
    // Once the guards are checked, they are cut away, so indices below match the file's entries.
    l.vertices = std::vector<MeshVertex>(l.vertices.begin() + 2, l.vertices.end() - 2);
    l.faces = std::vector<MeshFace>(l.faces.begin() + 2, l.faces.end() - 2);
    return l;
  }
};

void expect_vertex(const MeshVertex& got, const MeshVertex& want, const std::string& where) {
  EXPECT_EQ(got.x, want.x) << where;
  EXPECT_EQ(got.y, want.y) << where;
  EXPECT_EQ(got.z, want.z) << where;
  EXPECT_EQ(got.u, want.u) << where;
  EXPECT_EQ(got.v, want.v) << where;
}

void expect_face(const MeshFace& got, const MeshFace& want, const std::string& where) {
  EXPECT_EQ(got.a, want.a) << where;
  EXPECT_EQ(got.b, want.b) << where;
  EXPECT_EQ(got.c, want.c) << where;
}

void expect_reference_mesh(const Loaded& l, const std::string& where) {
  for (int32_t i = 0; i < 4; ++i) expect_vertex(l.vertices[i], kLoadedVertices[i], where + " vertex " + std::to_string(i));
  for (int32_t i = 0; i < 3; ++i) expect_face(l.faces[i], kLoadedFaces[i], where + " face " + std::to_string(i));
}

// The counts run past the file's lists (5 vertices, 4 faces), and faces get 100 added: file face
// 2, {1,3,2}, loads as {101,103,102}. Entries the file does not fill come back as zero vertices
// and faces of {100,100,100}.
TEST_F(Load3dsTest, LoadsTheListsOfATriangleObjectAtTheGivenPlaces) {
  const Loaded l = load(one_object(cat({vertex_list(kVertices), face_list(kFaces)})), 5, 4, 100);
  for (int32_t i = 0; i < 4; ++i) expect_vertex(l.vertices[i], kLoadedVertices[i], "vertex " + std::to_string(i));
  expect_vertex(l.vertices[4], MeshVertex{0, 0, 0, 55, 66}, "vertex not in the file");
  expect_face(l.faces[0], MeshFace{100, 101, 102}, "face 0");
  expect_face(l.faces[2], MeshFace{101, 103, 102}, "face 2");
  expect_face(l.faces[3], MeshFace{100, 100, 100}, "face not in the file");
}

// With nothing to read, every vertex is zero and every face repeats the offset in all three
// corners.
TEST_F(Load3dsTest, EmptyFileGivesZeroVerticesAndFacesRepeatingTheOffset) {
  const Loaded l = load({}, 3, 2, 40);
  for (const MeshVertex& v : l.vertices) expect_vertex(v, MeshVertex{0, 0, 0, 55, 66}, "vertex");
  for (const MeshFace& f : l.faces) expect_face(f, MeshFace{40, 40, 40}, "face");
}

// Several decoys hold vertex lists {1,1,1}, {2,2,2} and so on, inside chunks off the path: an
// unknown wrapper and the keyframe block. Since later lists overwrite from entry 0, any decoy that
// was read would replace the reference vertices.
TEST_F(Load3dsTest, ChunksOffThePathAreSkippedWhole) {
  const Bytes lists = cat({vertex_list(kVertices), face_list(kFaces)});
  const Bytes decoy = vertex_list({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
  const Bytes material = chunk(0xAFFF, cat({chunk(0xA000, text("gold")), chunk(0xA020, Bytes(12, 0x41))}));
  const Bytes camera = chunk(0x4700, cat({f32(0), f32(0), f32(-300), f32(0), f32(0), f32(0), f32(0), f32(45)}));
  const Bytes keyframes =
      chunk(0xB000, cat({chunk(0xB00A, Bytes(10, 0)), chunk(0xB002, cat({chunk(0xB010, text("obj")), decoy}))}));
  struct Variant {
    const char* name;
    Bytes file;
  };
  const Variant variants[] = {
      {"plain", one_object(lists)},
      {"unknown wrapper holding a vertex list",
       one_object(cat({chunk(0x1234, decoy), vertex_list(kVertices), chunk(0x4160, Bytes(48, 0)),
                       face_list(kFaces), chunk(0x7777, decoy)}))},
      {"face list with material and smoothing groups",
       one_object(cat({vertex_list(kVertices),
                       face_list(kFaces, cat({chunk(0x4130, cat({text("gold"), u16(2), u16(0), u16(2)})),
                                              chunk(0x4150, Bytes(12, 1))}))}))},
      {"mapping list between the lists",
       one_object(cat({vertex_list(kVertices), mapping_list(4), face_list(kFaces)}))},
      {"long object name",
       main_chunk(object_mesh(object_block(std::string(5000, 'n'), tri_mesh(lists))))},
      {"as a modelling program writes it",
       main_chunk(cat({chunk(0x0002, u32(3)),
                       object_mesh(cat({chunk(0x3D3E, u32(3)), material, chunk(0x0100, f32(1)),
                                        object_block("Camera01", camera),
                                        object_block("Box01", tri_mesh(cat({vertex_list(kVertices), mapping_list(4),
                                                                              chunk(0x4160, Bytes(48, 0)),
                                                                              face_list(kFaces, chunk(0x4150, Bytes(12, 1)))}))),
                                        object_block("Light01", chunk(0x4600, Bytes(12, 0)))})),
                       keyframes}))},
  };
  // Each variant must give exactly the reference mesh.
  for (const Variant& v : variants) expect_reference_mesh(load(v.file, 4, 3), v.name);
}

// The only object holds a camera and no tri mesh, so nothing is written beyond the zero fill; with
// offset 0, faces come back as {0,0,0}.
TEST_F(Load3dsTest, FileWithOnlyACameraLoadsZeros) {
  const Bytes camera = chunk(0x4700, Bytes(32, 0));
  const Loaded l = load(main_chunk(object_mesh(object_block("Camera01", camera))), 2, 2);
  for (const MeshVertex& v : l.vertices) expect_vertex(v, MeshVertex{0, 0, 0, 55, 66}, "vertex");
  for (const MeshFace& f : l.faces) expect_face(f, MeshFace{0, 0, 0}, "face");
}

// Values are truncated toward zero: -0.9 becomes 0, -1.5 becomes -1, 2.99 becomes 2. 2147483520 is
// the largest float below 2^31, so it fits exactly. Values out of range clamp to INT32_MAX or
// INT32_MIN, and NaN gives 0.
TEST_F(Load3dsTest, CoordinatesAreTruncatedTowardZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Loaded l = load(one_object(vertex_list({{-0.9f, 0.9f, -1.5f}, {2.99f, -2147483648.0f, 2147483520.0f},
                                                {1e20f, -1e20f, nan}})),
                        3, 0);
  expect_vertex(l.vertices[0], MeshVertex{0, 0, -1, 55, 66}, "small");
  expect_vertex(l.vertices[1], MeshVertex{2, INT32_MIN, 2147483520, 55, 66}, "at the range ends");
  expect_vertex(l.vertices[2], MeshVertex{INT32_MAX, INT32_MIN, 0, 55, 66}, "out of range");
}

TEST_F(Load3dsTest, ChunkLengthBelowSixEndsTheWalkOfThatLevel) {
  for (uint32_t length = 0; length < 6; ++length) {
    // Lengths 0 to 5 are all too short to cover the chunk's own header.
    const Bytes bad = cat({u16(0x4120), u32(length), Bytes(16, 0)});
    const Bytes file = main_chunk(object_mesh(cat({
        object_block("a", tri_mesh(cat({vertex_list(kVertices), bad, face_list({{3, 3, 3, 0}})}))),
        object_block("b", tri_mesh(face_list(kFaces))),
    })));
    // Walking object "a"'s tri mesh stops at the bad header, so its face list {3,3,3} is never
    // read. The walk one level up still reaches object "b", whose faces then load.
    expect_reference_mesh(load(file, 4, 3), "length " + std::to_string(length));
  }
}

// With counts of 2, only the first two entries of each list are taken, and the sub-chunk after the
// faces is skipped.
TEST_F(Load3dsTest, ListsLongerThanTheCountKeepTheirFirstEntries) {
  // The third face names vertex 3, beyond the count, but is dropped before it is looked at.
  const Loaded l = load(one_object(cat({vertex_list(kVertices), face_list({{0, 1, 0, 0}, {1, 0, 1, 0}, {3, 3, 3, 0}},
                                                                       chunk(0x4150, Bytes(12, 9)))})),
                        2, 2);
  expect_vertex(l.vertices[0], kLoadedVertices[0], "vertex 0");
  expect_vertex(l.vertices[1], kLoadedVertices[1], "vertex 1");
  expect_face(l.faces[0], MeshFace{0, 1, 0}, "face 0");
  expect_face(l.faces[1], MeshFace{1, 0, 1}, "face 1");
}

// The second object writes its two vertices and one face starting from entry 0. Entries beyond
// those keep the first object's values.
TEST_F(Load3dsTest, LaterObjectsOverwriteFromEntryZero) {
  const Bytes file = main_chunk(object_mesh(cat({
      object_block("first", tri_mesh(cat({vertex_list(kVertices), face_list(kFaces)}))),
      object_block("second", tri_mesh(cat({vertex_list({{1, 2, 3}, {4, 5, 6}}), face_list({{1, 0, 1, 0}})}))),
  })));
  const Loaded l = load(file, 4, 3);
  expect_vertex(l.vertices[0], MeshVertex{1, 2, 3, 55, 66}, "vertex 0");
  expect_vertex(l.vertices[1], MeshVertex{4, 5, 6, 55, 66}, "vertex 1");
  expect_vertex(l.vertices[2], kLoadedVertices[2], "vertex 2");
  expect_face(l.faces[0], MeshFace{1, 0, 1}, "face 0");
  expect_face(l.faces[1], kLoadedFaces[1], "face 1");
}

// The face list comes first, so every cut keeps all three faces.
TEST_F(Load3dsTest, TruncatedFilesKeepWhatWasReadWhole) {
  const Bytes full = one_object(cat({face_list(kFaces), vertex_list(kVertices)}));
  // The vertex list comes last: its four entries are the file's last 48 bytes.
  const size_t vertex_entries = full.size() - 4 * 12;
  struct Cut {
    size_t size;
    int32_t vertices_read;
  };
  // A cut 30 bytes into the entries leaves two whole 12-byte vertices. A cut 5 bytes before them
  // lands in the list's header, so none are read. A cut that drops only the last byte leaves
  // three.
  for (const Cut& cut : {Cut{vertex_entries + 30, 2}, Cut{vertex_entries - 5, 0}, Cut{full.size() - 1, 3}}) {
    const Loaded l = load(Bytes(full.begin(), full.begin() + static_cast<long>(cut.size)), 4, 3);
    for (int32_t i = 0; i < 3; ++i) expect_face(l.faces[i], kLoadedFaces[i], "face " + std::to_string(i));
    for (int32_t i = 0; i < 4; ++i)
      expect_vertex(l.vertices[i], i < cut.vertices_read ? kLoadedVertices[i] : MeshVertex{0, 0, 0, 55, 66},
                    "cut at " + std::to_string(cut.size) + ", vertex " + std::to_string(i));
  }
}

TEST_F(Load3dsTest, ObjectNameRunningToTheEndOfTheFileEndsTheSkip) {
  Bytes file = one_object(cat({vertex_list(kVertices), face_list(kFaces)}));
  // The object block claims 1000 bytes, but its 40 'x' bytes have no zero, so the name runs off
  // the end of the file. The mesh read earlier must survive that.
  const Bytes unterminated = cat({u16(0x4000), u32(1000), Bytes(40, 'x')});
  file = cat({file, main_chunk(object_mesh(unterminated))});  // the name runs to the last byte
  expect_reference_mesh(load(file, 4, 3), "unterminated name");
}

// There are 200000 nested main chunks, each claiming everything after it. The vertex list at the
// bottom is expected to stay unread: the load gives up on that depth rather than recursing down to
// it.
TEST_F(Load3dsTest, DeeplyNestedChunksDoNotExhaustTheStack) {
  const Bytes list = vertex_list(kVertices);
  const int32_t levels = 200000;
  Bytes file;
  // The chunk at each level spans its own header, every header below it, and the list: 6 * (levels
  // - level) + list.size() bytes.
  for (int32_t level = 0; level < levels; ++level)
    for (const Bytes& part : {u16(0x4D4D), u32(static_cast<uint32_t>(6 * (levels - level) + list.size()))})
      file.insert(file.end(), part.begin(), part.end());
  file.insert(file.end(), list.begin(), list.end());
  const Loaded l = load(file, 4, 0);
  expect_vertex(l.vertices[0], MeshVertex{0, 0, 0, 55, 66}, "too deep to be read");
}

TEST_F(Load3dsTest, SubChunksClaimingToRunPastTheirParentEndWithIt) {
  // Pairs of a 12-byte Main chunk holding only the header of a Main chunk that claims to
  // reach the end of the file. Walked as claimed, each pair doubles the work of the load.
  const Bytes list = vertex_list(kVertices);
  const int32_t pairs = 64;
  // In pair p, the inner header starts at 12p + 6, so a length of size - (12p + 6) reaches exactly
  // to the end of the file. The outer chunk's 12 bytes hold only that header.
  const uint32_t size = static_cast<uint32_t>(12 * pairs + list.size());
  Bytes file;
  for (int32_t p = 0; p < pairs; ++p)
    file = cat({file, u16(0x4D4D), u32(12), u16(0x4D4D), u32(size - static_cast<uint32_t>(12 * p + 6))});
  file = cat({file, list});
  const Loaded l = load(file, 4, 0);
  // Cutting each inner chunk off where its parent ends keeps the walk linear, and it still reaches
  // the list at the end.
  for (int32_t i = 0; i < 4; ++i) expect_vertex(l.vertices[i], kLoadedVertices[i], "vertex " + std::to_string(i));
}

TEST_F(Load3dsTest, MissingFileEndsTheProgramWithStatus255) {
  const std::string path = path_for("missing.3ds");
  const std::string out = path_for("stdout.txt");
  MeshVertex vertices[1];
  MeshFace faces[1];
  // stdout is redirected inside the death test's child process, so the file captures what the
  // loader printed before it exited.
  EXPECT_EXIT(
      {
        std::freopen(out.c_str(), "w", stdout);
        load_3ds_mesh(path.c_str(), 0, 1, vertices, 0, 0, 1, faces);
      },
      ::testing::ExitedWithCode(255), "");
  // The message begins with a newline.
  EXPECT_EQ(read_text(out), "\ncan't open " + path + "\n");
}

TEST_F(Load3dsTest, FaceNamingAVertexBeyondTheCountIsRefused) {
  const std::string path = path_for("bad.3ds");
  const std::string out = path_for("stdout.txt");
  // Face 1 names vertex 4, but the indices of 4 vertices run from 0 to 3. The message gives the
  // face, the vertex and the count.
  write_bytes(path, one_object(cat({vertex_list(kVertices), face_list({{0, 1, 2, 0}, {0, 4, 1, 0}})})));
  MeshVertex vertices[4];
  MeshFace faces[2];
  EXPECT_EXIT(
      {
        std::freopen(out.c_str(), "w", stdout);
        load_3ds_mesh(path.c_str(), 0, 4, vertices, 0, 0, 2, faces);
      },
      ::testing::ExitedWithCode(255), "");
  EXPECT_EQ(read_text(out), "\n" + path + ": face 1 names vertex 4, beyond its 4 vertices\n");
}

TEST_F(Load3dsTest, AFaultHandlerThatReturnsLetsTheLoadGoOn) {
  // A captureless lambda converts to the handler's function pointer type, which is why the record
  // lives in a static.
  static std::vector<std::array<int32_t, 3>> reported;
  reported.clear();
  auto* const saved = mesh_3ds_face_fault;
  mesh_3ds_face_fault = [](const char*, int32_t face, int32_t vertex, int32_t count) {
    reported.push_back({face, vertex, count});
  };
  const Bytes faces = face_list({{0, 1, 2, 0}, {5, 1, 4, 0}, {3, 2, 1, 0}});
  const Loaded l = load(one_object(cat({vertex_list(kVertices), faces})), 4, 3);
  // The previous handler is put back, so later tests see the default behaviour again.
  mesh_3ds_face_fault = saved;
  // Face 1, {5,1,4}, reports both bad corners in order, each with count 4. The face is kept as
  // read, and loading continues with face 2.
  EXPECT_EQ(reported, (std::vector<std::array<int32_t, 3>>{{1, 5, 4}, {1, 4, 4}}));
  expect_face(l.faces[1], MeshFace{5, 1, 4}, "face kept as read");
  expect_face(l.faces[2], MeshFace{3, 2, 1}, "face after it");
}

// A file written by a real modelling tool: an OBJ of a few triangles converted with
// assimp. assimp drops unused vertices and numbers the rest by first use, so the
// triangles are compared as coordinate triples, each turned to start at its least corner.
using Triangle = std::array<std::array<int32_t, 3>, 3>;

// Rotates until the smallest corner comes first, comparing corners as whole arrays. Rotation keeps
// the winding, so a mirrored triangle still compares unequal.
Triangle starting_at_least_corner(Triangle t) {
  while (t[0] > t[1] || t[0] > t[2]) t = {t[1], t[2], t[0]};
  return t;
}

TEST_F(Load3dsTest, ReadsTheTrianglesOfAFileWrittenByAssimp) {
  // The test skips itself when the tool is absent, rather than failing.
  if (std::system("command -v assimp >/dev/null 2>&1") != 0) GTEST_SKIP() << "assimp not installed";
  const std::string dir = path_for("");
  const std::vector<std::array<float, 3>> obj_vertices = {
      {10, 20, 30}, {-40.7f, 50.2f, 60}, {70, -80, 90.99f}, {15, 25, -35}, {1, 2, 3}, {0, 0, 100}};
  const std::vector<std::array<int32_t, 3>> obj_faces = {{0, 1, 2}, {0, 2, 3}, {1, 3, 2}, {5, 3, 0}};
  std::string obj;
  for (const auto& v : obj_vertices)
    obj += "v " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + "\n";
  for (const auto& f : obj_faces)
    obj += "f " + std::to_string(f[0] + 1) + " " + std::to_string(f[1] + 1) + " " + std::to_string(f[2] + 1) + "\n";
  write_bytes(dir + "in.obj", Bytes(obj.begin(), obj.end()));
  ASSERT_EQ(std::system(("cd '" + dir + "' && assimp export in.obj out.3ds >assimp.log 2>&1").c_str()), 0)
      << read_text(dir + "assimp.log");

  // Room for 64 vertices is enough for whatever numbering the exporter picks. With offset 0, face
  // indices index l.vertices directly.
  const Loaded l = load_path(dir + "out.3ds", 64, 4);
  std::vector<Triangle> expected, loaded;
  for (const auto& f : obj_faces) {
    Triangle t;
    for (int32_t k = 0; k < 3; ++k)
      for (int32_t axis = 0; axis < 3; ++axis) t[k][axis] = static_cast<int32_t>(obj_vertices[f[k]][axis]);
    expected.push_back(starting_at_least_corner(t));
  }
  for (const MeshFace& f : l.faces) {
    Triangle t;
    const int32_t corners[3] = {f.a, f.b, f.c};
    for (int32_t k = 0; k < 3; ++k) t[k] = {l.vertices[corners[k]].x, l.vertices[corners[k]].y, l.vertices[corners[k]].z};
    loaded.push_back(starting_at_least_corner(t));
  }
  // Both lists are sorted, so face order in the file does not matter.
  std::sort(expected.begin(), expected.end());
  std::sort(loaded.begin(), loaded.end());
  EXPECT_EQ(loaded, expected);
}

}  // namespace
