#include "machine/data_files.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "machine/console.h"
#include "machine/settings.h"

std::string data_file_path(const char* name) {
  const std::string& dir = platform_settings().data_dir;
  if (dir.empty() || name[0] == '/') return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::FILE* open_data_file(const char* name) { return std::fopen(data_file_path(name).c_str(), "rb"); }

void explain_missing_data_file(const char* name) {
  std::string path = data_file_path(name);
  if (path[0] != '/') {
    char cwd[PATH_MAX];
    path = std::string(::getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + path;
  }
  const size_t slash = path.rfind('/');
  const std::string line = "mode13: no " + path.substr(slash + 1) + " in " + path.substr(0, std::max<size_t>(slash, 1)) +
                           "; run mode13 in the folder that holds the show's files, or set MODE13_DATA=DIR\n";
  console_print_note(line.c_str());
}
