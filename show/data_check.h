#pragma once
// A folder of the show's files checked against what the show needs from each, for
// `mode13-data --check DIR` and for --watch before it reads a changed file again: the
// loaders' table in control/assets.h, the mesh slots of control/mesh_slots.h, the effect
// table's end positions and the effects' needs in show/effect_needs.h. A line a file,
// "ok NAME" or "NAME: what is wrong; what the show would do with it", then a summary line.
#include <cstdio>
#include <string>
#include <vector>

// The names of the files the show reads, in the order the check lists them.
std::vector<std::string> show_file_names();

// What is wrong with the named file of DIR, each "what is wrong; what the show would do
// with it"; empty when the show will play it as designed.
std::vector<std::string> data_file_faults(const std::string& dir, const std::string& name);
// A file's faults in one line, as the check writes them: "A | B".
std::string faults_text(const std::vector<std::string>& faults);

// Writes the lines to `out`; 0 when the show will play as designed, 1 otherwise.
int check_data_set(const std::string& dir, std::FILE* out);
