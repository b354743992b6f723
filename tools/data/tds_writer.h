#pragma once
// 3D Studio mesh files holding one triangle object: main chunk 0x4D4D, object mesh
// 0x3D3D, object block 0x4000 (named), tri-mesh 0x4100 with its vertex list 0x4110 and
// face list 0x4120. Chunk lengths count their 6-byte headers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TriMesh {
  std::vector<std::array<float, 3>> vertices;
  std::vector<std::array<uint16_t, 3>> faces;
};

std::vector<uint8_t> encode_3ds(const std::string& object_name, const TriMesh& mesh);
