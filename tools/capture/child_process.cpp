/*
 * Runs external programs from an argument list via fork and execvp, optionally with a pipe into
 * their standard input. Each started child needs finish_child, which closes the pipe so the child
 * sees end of input, then reaps it.
 */
#include "tools/capture/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

std::string find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  // With no PATH set, /usr/bin and /bin are searched.
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry means the current directory.
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

ChildProcess start_child(const std::vector<std::string>& argv, bool pipe_input) {
  ChildProcess child;
  int fds[2] = {-1, -1};
  // If the pipe cannot be made, the child comes back with pid -1 and no input.
  if (pipe_input && ::pipe(fds) != 0) return child;
  // Flushing stdio first keeps buffered output from being written twice, once by each process.
  std::fflush(nullptr);
  child.pid = ::fork();
  if (child.pid == 0) {
    if (pipe_input) {
      ::dup2(fds[0], STDIN_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  // The parent keeps only the write end. If fork failed, the write end is closed too, so no
  // descriptor leaks.
  if (pipe_input) {
    ::close(fds[0]);
    if (child.pid > 0) {
      child.input = ::fdopen(fds[1], "wb");
    } else {
      ::close(fds[1]);
    }
  }
  return child;
}

int finish_child(ChildProcess& child) {
  if (child.input) std::fclose(child.input);
  child.input = nullptr;
  if (child.pid <= 0) return -1;
  int status = 0;
  // waitpid is retried when a signal interrupts it.
  while (::waitpid(child.pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  child.pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run_child(const std::vector<std::string>& argv) {
  ChildProcess child = start_child(argv, false);
  return finish_child(child);
}
