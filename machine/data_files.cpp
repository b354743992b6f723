#include "machine/data_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "machine/console.h"
#include "machine/settings.h"

static const char kModuleName[] = "raw5.xm";

static std::string joined(const std::string& dir, const std::string& name) {
  if (dir.empty() || name[0] == '/') return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

static bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The build defines where the installed set lives (the web page's build does not).
#if defined(MODE13_DATA_FROM_BINDIR) && defined(MODE13_INSTALLED_DATA_DIR) && defined(MODE13_BUILD_DIR)
#define MODE13_HAS_INSTALLED_DATA 1
#include <filesystem>

// The folder that holds the running program, with its trailing '/' ("" when unknown).
static std::string program_folder() {
  std::error_code fault;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", fault);
  return fault ? "" : program.parent_path().string() + "/";
}
#endif

// The installed data sets, in the order they are tried: the one beside the program (an
// installation moved to another prefix keeps finding its files), then the one under the
// prefix the program was built for. A program run from its build folder uses neither:
// there it is pointed at build/data, and an empty folder must stay empty to it.
static std::vector<std::string> installed_data_folders() {
  std::vector<std::string> folders;
#ifdef MODE13_HAS_INSTALLED_DATA
  const std::string program = program_folder();
  if (program == std::string(MODE13_BUILD_DIR) + "/") return folders;
  if (!program.empty())
    folders.push_back(std::filesystem::path(program + MODE13_DATA_FROM_BINDIR).lexically_normal().string());
  if (std::find(folders.begin(), folders.end(), MODE13_INSTALLED_DATA_DIR) == folders.end())
    folders.push_back(MODE13_INSTALLED_DATA_DIR);
#endif
  return folders;
}

std::string data_folder() {
  const std::string& dir = platform_settings().data_dir;
  if (!dir.empty() || exists(kModuleName)) return dir;
  for (const std::string& folder : installed_data_folders())
    if (exists(joined(folder, kModuleName))) return folder;
  return "";
}

std::string data_file_path(const char* name) { return joined(data_folder(), name); }

std::FILE* open_data_file(const char* name) {
  std::FILE* file = std::fopen(data_file_path(name).c_str(), "rb");
  struct stat status {};
  if (file && ::fstat(::fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);  // a folder opens, but reads as nothing
    errno = EISDIR;
    return nullptr;
  }
  return file;
}

static std::string current_folder() {
  char cwd[PATH_MAX];
  return ::getcwd(cwd, sizeof cwd) ? cwd : ".";
}

static std::string folder_advice = "run mode13 in the folder that holds the show's files, or set MODE13_DATA=DIR";

void set_data_folder_advice(const char* advice) { folder_advice = advice; }

// The path of the named file, whole (from the current folder when relative).
static std::string absolute_data_file_path(const char* name) {
  std::string path = data_file_path(name);
  return path[0] == '/' ? path : current_folder() + "/" + path;
}

void explain_missing_data_file(const char* name) {
  const std::string path = absolute_data_file_path(name);
  const size_t slash = path.rfind('/');
  std::string searched = path.substr(0, std::max<size_t>(slash, 1));
  // Without MODE13_DATA, a current folder without the module sent the search on to the
  // installed sets that are there; the line names those too.
  if (platform_settings().data_dir.empty() && data_folder().empty() && !exists(kModuleName))
    for (const std::string& folder : installed_data_folders())
      if (exists(folder)) searched += " nor in " + folder;
  const std::string line = "mode13: no " + path.substr(slash + 1) + " in " + searched + "; " + folder_advice + "\n";
  console_print_note(line.c_str());
}

bool explain_unreadable_data_file(const char* name, int error) {
  const std::string path = absolute_data_file_path(name);
  if (error == ENOENT || error == ENOTDIR) return false;
  const std::string line = "mode13: cannot read " + path + ": " + std::strerror(error) + "\n";
  console_print_error(line.c_str());
  return true;
}

void refuse_oversized_data_file(const char* name, const char* kind, size_t most) {
  const std::string line = "mode13: " + absolute_data_file_path(name) + " holds more than " +
                           std::to_string(most >> 20) + " MiB, too much for " + kind + "\n";
  console_print_error(line.c_str());
}
