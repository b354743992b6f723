#include "machine/settings.h"

#include <cstdio>
#include <cstdlib>

#include "machine/setting_table.h"

static std::vector<AskedSetting> config_file_layer;
static std::vector<AskedSetting> command_line_layer;

void set_config_file_settings(const std::vector<AskedSetting>& asked) { config_file_layer = asked; }
void set_command_line_settings(const std::vector<AskedSetting>& asked) { command_line_layer = asked; }

void refuse_setting(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "mode13: %s\n", message.c_str());
  std::exit(2);
}

static void apply(const AskedSetting& asked, PlatformSettings& s) {
  if (!asked.setting->read(asked.value, s))
    refuse_setting(asked.where + ": expected " + asked.setting->accepts);
}

// Lowest first: the defaults, the config file, the environment (an empty variable counts
// as unset), the command line.
static PlatformSettings read_settings() {
  PlatformSettings s;
  for (const AskedSetting& asked : config_file_layer) apply(asked, s);
  for (int i = 0; i < setting_table_size; ++i) {
    const SettingTableRow& row = setting_table[i];
    const char* value = std::getenv(row.variable);
    if (value && *value) apply({&row, value, std::string(row.variable) + "=" + value}, s);
  }
  for (const AskedSetting& asked : command_line_layer) apply(asked, s);
  return s;
}

// Read at first use, so a program may set its environment before that.
static PlatformSettings& stored_settings() {
  static PlatformSettings settings = read_settings();
  return settings;
}

const PlatformSettings& platform_settings() { return stored_settings(); }

void reload_platform_settings() { stored_settings() = read_settings(); }
