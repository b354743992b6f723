#include "show/data_watch.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "machine/console.h"
#include "machine/data_files.h"
#include "machine/settings.h"
#include "machine/ticks.h"
#include "output/show_record.h"
#include "show/data_check.h"
#include "show/effect_sequence.h"
#include "viewer/viewer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::duration kLookEvery = std::chrono::milliseconds(250);

// What a look sees of a file: enough to tell a save, in place or by a rename over it.
struct FileState {
  bool there = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified_ns = 0;
  bool operator==(const FileState&) const = default;
};

FileState file_state(const std::string& name) {
  struct stat s {};
  if (stat(data_file_path(name.c_str()).c_str(), &s) != 0) return {};
  return {true, s.st_dev, s.st_ino, s.st_size, int64_t{s.st_mtim.tv_sec} * 1'000'000'000 + s.st_mtim.tv_nsec};
}

struct WatchedFile {
  std::string name;
  FileState known;     // as last checked (or at the start)
  FileState seen;      // changed from `known` at the last look
  bool settling = false;
};

std::vector<WatchedFile> files;
std::vector<std::string> checked;  // passed, not yet read again
Clock::time_point next_look;

// A file that has settled after a change: checked, then taken or refused.
bool check_changed_file(const std::string& name) {
  const std::vector<std::string> faults = data_file_faults(data_folder(), name);
  if (!faults.empty()) {
    const std::string reason = faults_text(faults);
    std::fprintf(stderr, "mode13: %s is refused, the show keeps the one it had: %s\n", name.c_str(), reason.c_str());
    std::fflush(stderr);
    record_line("refused %s frame_counter %d\n", name.c_str(), frame_counter.load());
    post_viewer_message(name + " is refused: " + reason + "\nThe show keeps the one it had.");
    return false;
  }
  if (std::find(checked.begin(), checked.end(), name) == checked.end()) checked.push_back(name);
  const int32_t effect = current_effect();
  std::fprintf(stderr, "mode13: %s changed: read again, effect %d (%s) starts over\n", name.c_str(), effect,
               effect_title(effect).c_str());
  std::fflush(stderr);
  post_viewer_message(name + " read again: " + effect_title(effect) + " starts over");
  return true;
}

}  // namespace

bool start_data_watch() {
  const PlatformSettings& settings = platform_settings();
  files.clear();
  checked.clear();
  if (settings.watch && settings.offline)
    console_print_error("mode13: --watch acts in the window; the offline show reads its files once\n");
  if (!settings.watch || settings.offline) return false;
  for (const std::string& name : show_file_names()) files.push_back({name, file_state(name), {}, false});
  next_look = Clock::now() + kLookEvery;
  return true;
}

void look_at_data_files() {
  if (Clock::now() < next_look) return;
  next_look = Clock::now() + kLookEvery;
  bool restart = false;
  for (WatchedFile& file : files) {
    const FileState now = file_state(file.name);
    if (now == file.known) {
      file.settling = false;
    } else if (!file.settling || now != file.seen) {
      file.seen = now;  // still being written, perhaps: checked once it stays so for a look
      file.settling = true;
    } else {
      file.known = now;
      file.settling = false;
      restart = check_changed_file(file.name) || restart;
    }
  }
  if (restart) ask_effect_jump({ViewerAction::kEffect, current_effect()});
}

std::vector<std::string> take_checked_files() { return std::exchange(checked, {}); }
