#pragma once
// The makers of the default data set: each adds its pictures (or the meshes) and the
// palettes they are seen through. The pictures by theme, in the order the show meets them.
#include "tools/data/data_set.h"

void add_opening_pictures(DataSet& set);   // effects 1 and 2
void add_glow_pictures(DataSet& set);      // effects 3 and 15
void add_tunnel_pictures(DataSet& set);    // effects 4 to 6
void add_scene_pictures(DataSet& set);     // effects 7 to 11
void add_closing_pictures(DataSet& set);   // effects 12 to 16 and the unseen textures
void add_meshes(DataSet& set);
