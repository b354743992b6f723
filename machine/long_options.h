#pragma once
// The command line's long options: --help (or -h), --version, and a --NAME for every
// setting of machine/setting_table.h, as "--NAME VALUE" or "--NAME=VALUE" (a switch
// alone means 1). Other words are kept, in order, for the program's own options.
#include <string>
#include <vector>

#include "machine/settings.h"

struct LongOptions {
  bool help = false;
  bool version = false;
  std::vector<AskedSetting> settings;
  std::vector<std::string> words;  // the arguments that are not long options
  std::string error;               // the first option not known or missing its value; empty when none
};

LongOptions read_long_options(int argc, char** argv);
