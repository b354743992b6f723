#pragma once
// Starting other programs with an argument list (never through a shell), with a pipe to
// their standard input when asked.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

struct ChildProcess {
  pid_t pid = -1;
  std::FILE* input = nullptr;  // the child's standard input, when piped
};

// The full path of an executable found on PATH, or "" when there is none.
std::string find_on_path(const std::string& name);
ChildProcess start_child(const std::vector<std::string>& argv, bool pipe_input);
// Closes the pipe, waits, and returns the exit status (-1 when it did not exit).
int finish_child(ChildProcess& child);
int run_child(const std::vector<std::string>& argv);
