/*
 * Finds the config file and turns each of its NAME = VALUE lines into an AskedSetting holding the
 * setting's table row, the trimmed value and a "path:line: text" label for later messages. Blank
 * and # lines are skipped; a line without '=' or with an unknown name goes to refuse_setting.
 */
#include "machine/config_file.h"

#include <cstdlib>
#include <fstream>

#include "machine/setting_table.h"

std::string config_file_path() {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME counts only when it begins with '/'; an empty or relative value falls through
  // to HOME.
  if (config_home && *config_home == '/') return std::string(config_home) + "/mode13/mode13.conf";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/mode13/mode13.conf";
  return "";
}

// Strips spaces, tabs and '\r' at both ends, so CRLF files read like LF ones; an all-blank line
// gives "".
static std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<AskedSetting> read_config_file(const std::string& path) {
  std::vector<AskedSetting> asked;
  std::ifstream file(path);
  std::string line;
  // A file that cannot be opened fails the first getline, so the result is an empty list.
  for (int number = 1; std::getline(file, line); ++number) {
    const std::string text = trimmed(line);
    if (text.empty() || text[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    const size_t equals = text.find('=');
    if (equals == std::string::npos) refuse_setting(where + "\"" + text + "\": expected NAME = VALUE");
    const std::string name = trimmed(text.substr(0, equals));
    const SettingTableRow* row = setting_named(name);
    if (!row) refuse_setting(where + "unknown setting \"" + name + "\" (mode13 --help lists them)");
    // The value is everything after the first '=', so "x = 1=2" gives name "x" and value "1=2".
    asked.push_back({row, trimmed(text.substr(equals + 1)), where + text});
  }
  return asked;
}
