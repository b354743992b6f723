/*
 * Builds a 3D Studio mesh file in memory with all numbers little-endian. The vertex and face lists
 * are encoded first, and the chunks are then wrapped from the inside out, so each chunk's length
 * is known from its finished content before its header is written.
 */
#include "tools/data/tds_writer.h"

#include <cstring>

// Low byte first.
static void put_u16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

static void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}

// A chunk wrapped around its already encoded content.
static std::vector<uint8_t> chunk(uint16_t id, const std::vector<uint8_t>& content) {
  std::vector<uint8_t> out;
  put_u16(out, id);
  // The length counts the 2-byte id and 4-byte length as well: 10 bytes of content give 16.
  put_u32(out, static_cast<uint32_t>(content.size() + 6));
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

std::vector<uint8_t> encode_3ds(const std::string& object_name, const TriMesh& mesh) {
  std::vector<uint8_t> vertex_list;
  // Counts are stored in 16 bits. Each coordinate is written as its raw float bits through memcpy.
  put_u16(vertex_list, static_cast<uint32_t>(mesh.vertices.size()));
  for (const auto& v : mesh.vertices)
    for (float c : v) {
      uint32_t bits;
      std::memcpy(&bits, &c, 4);
      put_u32(vertex_list, bits);
    }
  std::vector<uint8_t> face_list;
  put_u16(face_list, static_cast<uint32_t>(mesh.faces.size()));
  for (const auto& f : mesh.faces) {
    for (uint16_t i : f) put_u16(face_list, i);
    put_u16(face_list, 7);  // all three edges visible
  }
  std::vector<uint8_t> tri_mesh = chunk(0x4110, vertex_list);
  const std::vector<uint8_t> faces = chunk(0x4120, face_list);
  tri_mesh.insert(tri_mesh.end(), faces.begin(), faces.end());

  // The object name is written with a terminating zero, just before its tri-mesh chunk.
  std::vector<uint8_t> block(object_name.begin(), object_name.end());
  block.push_back(0);
  const std::vector<uint8_t> tri = chunk(0x4100, tri_mesh);
  block.insert(block.end(), tri.begin(), tri.end());
  return chunk(0x4D4D, chunk(0x3D3D, chunk(0x4000, block)));
}
