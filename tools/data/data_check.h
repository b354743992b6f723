#pragma once
// `mode13-data --check DIR`: every file the show reads from DIR, checked against what the
// show needs from it (the loaders' table in control/assets.h, the mesh slots of
// control/mesh_slots.h, the effect table's end positions and the effects' needs in
// tools/data/effect_needs.h). A line a file, "ok NAME" or "NAME: what is wrong; what the
// show would do with it", then a summary line.
#include <cstdio>
#include <string>

// Writes the lines to `out`; 0 when the show will play as designed, 1 otherwise.
int check_data_set(const std::string& dir, std::FILE* out);
