#pragma once
// Every setting the show reads, once: its long option and config-file name, its
// environment variable, what it accepts and what it does. The usage text, the option
// and config-file readers and the environment's all go through this table.
#include <cstdint>
#include <string>

#include "machine/platform_settings.h"

// The effects the show can start at: 1..kStartEffects.
constexpr int32_t kStartEffects = 16;

struct SettingTableRow {
  const char* name;      // "--NAME" on the command line, "NAME = value" in the config file
  const char* variable;  // MODE13_...
  const char* hint;      // the value in the usage text: "N", "WxH", "DIR"; "" for a switch
  const char* accepts;   // what a value may be, for the line that refuses one
  const char* meaning;   // one line of the usage text
  // Stores `value` into `s`; false when it is not one it accepts.
  bool (*read)(const std::string& value, PlatformSettings& s);
};

extern const SettingTableRow setting_table[];
extern const int setting_table_size;

// The row called `name` (without "--"), or nullptr.
const SettingTableRow* setting_named(const std::string& name);
// A switch (0 or 1): given alone on the command line, it means 1.
bool is_switch(const SettingTableRow& row);
// "  --NAME HINT  (MODE13_...)\n      meaning\n" for every row.
std::string settings_usage();
