#pragma once
// The config file: $XDG_CONFIG_HOME/mode13/mode13.conf (else ~/.config/mode13/mode13.conf),
// a "NAME = VALUE" line per setting, NAME as the long option without its "--"
// (machine/setting_table.h); blank lines and lines starting with # are skipped.
#include <string>
#include <vector>

#include "machine/settings.h"

// Where the config file is; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string config_file_path();
// Its settings; none when there is no such file. A line that is not a known NAME = VALUE
// is refused (refuse_setting); its values are checked when the settings are read.
std::vector<AskedSetting> read_config_file(const std::string& path);
