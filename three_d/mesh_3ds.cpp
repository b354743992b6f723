/*
 * Loads one mesh's positions and triangles by walking the file's chunk tree recursively.
 * walk_chunks reads each 6-byte header (a 16-bit id and a 32-bit length, little-endian), looks the
 * id up in chunk_table, and either hands the chunk to a reader or descends into its sub-chunks. It
 * then seeks to the chunk's end. The readers write into scratch lists that load_3ds_mesh points
 * file-scope globals at for one call, so loads must not overlap; the scratch contents are then
 * copied into the caller's arrays with the face indices shifted.
 */
#include "three_d/mesh_3ds.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "machine/console.h"
#include "machine/data_files.h"
#include "machine/program_exit.h"
#include "three_d/wrap_math.h"

// Only these seven ids are acted on, and any other id is skipped whole. The mappings list is read
// past without keeping anything.
const ChunkKind chunk_table[7] = {
    {0x4D4D, "Main", nullptr},
    {0x3D3D, "Object Mesh", nullptr},
    {0x4000, "Object Block", read_object_block},
    {0x4100, "Tri-Mesh", nullptr},
    {0x4110, "Vertex list", read_vertex_list},
    {0x4120, "Face list", read_face_list},
    {0x4140, "Mappings list", read_mapping_list},
};

static void print_face_fault_and_exit(const char* path, int32_t face, int32_t vertex, int32_t vertex_count) {
  console_printf("\n%s: face %d names vertex %d, beyond its %d vertices\n", path, face, vertex, vertex_count);
  exit_program(255);
}

void (*mesh_3ds_face_fault)(const char* path, int32_t face, int32_t vertex,
                            int32_t vertex_count) = print_face_fault_and_exit;

// The scratch lists of the load in progress; every list starts again at entry 0.
static MeshVertex* load_vertices = nullptr;
static MeshFace* load_faces = nullptr;
static int32_t load_vertex_capacity = 0;
static int32_t load_face_capacity = 0;
// The entry number within the list being read; read_face_list reports it as the face number.
static int32_t load_index = 0;
static const char* load_path = "";

// Real files nest five levels deep; the cap keeps a file of nothing but nested headers
// from exhausting the stack.
static constexpr int32_t kMaxChunkDepth = 32;
// Nesting level of walk_chunks, shared across the recursion; it is back at 0 once the outermost
// walk returns.
static int32_t walk_depth = 0;

static bool read_exactly(FILE* stream, uint8_t* bytes, size_t count) {
  return std::fread(bytes, 1, count, stream) == count;
}

// Little-endian whatever the host's byte order.
static uint16_t u16_at(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

static uint32_t u32_at(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The float truncated toward zero; values beyond the 32-bit range saturate, NaN is 0.
static int32_t truncated_coordinate(const uint8_t* p) {
  const uint32_t bits = u32_at(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  if (f != f) return 0;
  // 2147483648.0f is exactly 2^31, the first value that does not fit; -2^31 itself fits, so only
  // values below it saturate.
  if (f >= 2147483648.0f) return INT32_MAX;
  if (f < -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(f);
}

static bool read_list_count(FILE* stream, int32_t* count) {
  uint8_t bytes[2];
  if (!read_exactly(stream, bytes, 2)) return false;
  *count = u16_at(bytes);
  return true;
}

int32_t find_chunk_kind(uint16_t id) {
  for (int32_t row = 0; row < 7; ++row)
    if (chunk_table[row].id == id) return row;
  return -1;
}

void walk_chunks(FILE* stream, int64_t end) {
  // A walk past the cap reads nothing, and its caller still seeks to the chunk's end.
  if (walk_depth >= kMaxChunkDepth) return;
  ++walk_depth;
  while (std::ftell(stream) < end) {
    const int64_t start = std::ftell(stream);
    uint8_t header[6];
    if (!read_exactly(stream, header, 6)) break;
    const uint32_t length = u32_at(header + 2);
    // A length under 6 would put chunk_end before the next header, and the walk would go
    // backwards; the level stops instead.
    if (length < 6) break;
    // A chunk ends with its parent at the latest. Sub-chunks claiming more would each be
    // walked again by every level above them: work doubling with every such level.
    const int64_t chunk_end = std::min<int64_t>(start + length, end);
    const int32_t row = find_chunk_kind(u16_at(header));
    if (row >= 0) {
      if (chunk_table[row].handler)
        chunk_table[row].handler(stream, chunk_end);
      else
        walk_chunks(stream, chunk_end);
    }
    // Seeking to chunk_end, not trusting where the handler stopped, skips bytes it left unread and
    // undoes reading beyond the chunk.
    std::fseek(stream, static_cast<long>(chunk_end), SEEK_SET);
    if (std::ferror(stream)) break;
  }
  --walk_depth;
}

void skip_object_name(FILE* stream) {
  int c;
  // Reads through the name's terminating zero byte; at end of file it stops without one.
  do c = std::fgetc(stream);
  while (c != 0 && c != EOF);
}

void read_object_block(FILE* stream, int64_t end) {
  skip_object_name(stream);
  walk_chunks(stream, end);
}

void read_vertex_list(FILE* stream, int64_t) {
  int32_t count;
  if (!read_list_count(stream, &count)) return;
  // A second vertex list overwrites the first from entry 0.
  for (load_index = 0; load_index < count; ++load_index) {
    uint8_t entry[12];
    if (!read_exactly(stream, entry, 12)) return;
    if (load_index >= load_vertex_capacity) continue;  // surplus entries are dropped
    MeshVertex& v = load_vertices[load_index];
    v.x = truncated_coordinate(entry);
    v.y = truncated_coordinate(entry + 4);
    v.z = truncated_coordinate(entry + 8);
  }
}

void read_face_list(FILE* stream, int64_t end) {
  int32_t count;
  if (!read_list_count(stream, &count)) return;
  for (load_index = 0; load_index < count; ++load_index) {
    uint8_t entry[8];
    if (!read_exactly(stream, entry, 8)) return;
    if (load_index >= load_face_capacity) continue;  // surplus entries are dropped
    const int32_t corners[3] = {u16_at(entry), u16_at(entry + 2), u16_at(entry + 4)};
    for (int32_t corner : corners)
      if (corner >= load_vertex_capacity) mesh_3ds_face_fault(load_path, load_index, corner, load_vertex_capacity);
    load_faces[load_index] = MeshFace{corners[0], corners[1], corners[2]};
  }
  // Sub-chunks follow the face entries inside the same chunk and are walked from the current
  // position.
  walk_chunks(stream, end);
}

void read_mapping_list(FILE* stream, int64_t) {
  int32_t count;
  if (!read_list_count(stream, &count)) return;
  // Entries are read only to move past them.
  for (load_index = 0; load_index < count; ++load_index) {
    uint8_t entry[8];
    if (!read_exactly(stream, entry, 8)) return;
  }
}

void load_3ds_mesh(const char* path, int32_t first_vertex, int32_t vertex_count, MeshVertex* vertices,
                   int32_t index_offset, int32_t first_face, int32_t face_count, MeshFace* faces) {
  vertex_count = std::max(vertex_count, 0);
  face_count = std::max(face_count, 0);
  // Zero-filled, so entries the file never supplies come out as 0.
  std::vector<MeshVertex> scratch_vertices(static_cast<size_t>(vertex_count), MeshVertex{});
  std::vector<MeshFace> scratch_faces(static_cast<size_t>(face_count), MeshFace{});

  FILE* stream = open_data_file(path);
  if (!stream) {
    if (explain_unreadable_data_file(path, errno)) exit_program(255);
    console_printf("\ncan't open %s\n", path);
    explain_missing_data_file(path);
    exit_program(255);
  }
  load_vertices = scratch_vertices.data();
  load_faces = scratch_faces.data();
  load_vertex_capacity = vertex_count;
  load_face_capacity = face_count;
  load_path = path;

  std::fseek(stream, 0, SEEK_END);
  const int64_t size = std::ftell(stream);
  std::fseek(stream, 0, SEEK_SET);
  // Checked before any chunk is walked, so a file that is too large is refused unread.
  if (size > static_cast<int64_t>(kMostMeshBytes)) {
    refuse_oversized_data_file(path, "a mesh", kMostMeshBytes);
    exit_program(255);
  }
  walk_chunks(stream, size);
  std::fclose(stream);

  // With both capacities at 0, a reader called outside a load skips every entry instead of
  // writing.
  load_vertices = nullptr;
  load_faces = nullptr;
  load_vertex_capacity = load_face_capacity = 0;
  load_path = "";

  for (int32_t i = 0; i < vertex_count; ++i) {
    // first_vertex + i is not checked against the caller's array, which must hold first_vertex +
    // vertex_count entries. u and v of the targets are kept.
    MeshVertex& target = vertices[first_vertex + i];
    target.x = scratch_vertices[i].x;
    target.y = scratch_vertices[i].y;
    target.z = scratch_vertices[i].z;
  }
  for (int32_t i = 0; i < face_count; ++i) {
    const MeshFace& f = scratch_faces[i];
    // Example: an index_offset of 100 turns face (0, 1, 2) into (100, 101, 102).
    faces[first_face + i] = MeshFace{wrap_add(f.a, index_offset), wrap_add(f.b, index_offset),
                                     wrap_add(f.c, index_offset)};
  }
}
