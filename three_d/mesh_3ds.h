#pragma once
// Reads the vertex positions and triangles of one triangle object from a 3D Studio
// mesh file. Only the chunks on the path to those two lists are looked into; every
// other chunk is skipped whole.
#include <cstdint>
#include <cstdio>

#include "three_d/mesh.h"

// Fills vertices[first_vertex .. +vertex_count) (x, y, z only) and
// faces[first_face .. +face_count) (indices plus index_offset); entries the file does
// not supply are zero. A file that cannot be opened, or whose faces name a vertex at
// or beyond vertex_count (mesh_3ds_face_fault below), ends the program with status 255
// and a one-line message.
void load_3ds_mesh(const char* path, int32_t first_vertex, int32_t vertex_count, MeshVertex* vertices,
                   int32_t index_offset, int32_t first_face, int32_t face_count, MeshFace* faces);

// Called for each corner of a face that names a vertex at or beyond vertex_count. The
// default prints the one-line message and ends the program with status 255; a handler
// that returns (the fuzz targets') lets the load go on with the face kept as read.
extern void (*mesh_3ds_face_fault)(const char* path, int32_t face, int32_t vertex, int32_t vertex_count);

// Walks the chunks from the stream's position up to file offset `end`. A chunk whose
// length does not cover its own 6-byte header ends the walk of that level; one whose
// length runs past `end` ends at `end`.
void walk_chunks(FILE* stream, int64_t end);

struct ChunkKind {
  uint16_t id;
  const char* name;
  void (*handler)(FILE* stream, int64_t end);  // null: the sub-chunks are walked
};

extern const ChunkKind chunk_table[7];

// Row of chunk_table for `id`, or -1.
int32_t find_chunk_kind(uint16_t id);

// The handlers; each is given the file offset at which its chunk ends. They work on
// the scratch lists of the load_3ds_mesh call in progress.
void read_object_block(FILE* stream, int64_t end);
void read_vertex_list(FILE* stream, int64_t end);
void read_face_list(FILE* stream, int64_t end);
void read_mapping_list(FILE* stream, int64_t end);
void skip_object_name(FILE* stream);
