#pragma once
// What --help and --version print.
#include <string>

// The options, every setting with its variable (from machine/setting_table.h), the
// config file, the viewer's keys and the photosensitivity note.
std::string usage_text();
// "mode13 VERSION\n", the version from the build (CMake's project()).
std::string version_line();
