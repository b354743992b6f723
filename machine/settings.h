#pragma once
// What the show is asked to do: the MODE13_* environment variables, over the config
// file's lines, under the command line's long options (each layer set by the program
// before the first read). Read once, at first use; a bad value anywhere is refused.
#include <string>
#include <vector>

#include "machine/platform_settings.h"

const PlatformSettings& platform_settings();
// Reads the layers again (tests and tools that set the environment after start-up).
// Like the first read, refuses a bad value: one line on standard error, status 2.
void reload_platform_settings();

// One value asked for by name, and where it was asked for ("--volume 120",
// "mode13.conf:3: volume = 120"), for the line that refuses it.
struct SettingTableRow;
struct AskedSetting {
  const SettingTableRow* setting;
  std::string value;
  std::string where;
};
// The config file's values (under the environment) and the command line's (over it).
void set_config_file_settings(const std::vector<AskedSetting>& asked);
void set_command_line_settings(const std::vector<AskedSetting>& asked);

// The line on standard error ("mode13: " and `message`), then exit status 2; for
// what is refused before anything opens.
[[noreturn]] void refuse_setting(const std::string& message);
