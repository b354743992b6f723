/*
 * Gives each fuzz input a file name for the readers and reports failed checks. On its first call,
 * input_as_file creates a temporary file under TMPDIR, or /tmp if that is unset or empty, and
 * arranges its removal at exit. Every later call rewrites the same file, so all inputs share one
 * name. Any failing system call prints an error and aborts.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string temporary_name;
// A descriptor of -1 means the file is not yet open.
int temporary_fd = -1;

void remove_temporary() { unlink(temporary_name.c_str()); }

void open_temporary() {
  const char* dir = std::getenv("TMPDIR");
  std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/mode13-fuzz-XXXXXX";
  // mkstemp replaces the XXXXXX in the pattern itself, so the pattern then holds the real name.
  temporary_fd = mkstemp(pattern.data());
  if (temporary_fd < 0) {
    std::perror("mkstemp");
    std::abort();
  }
  temporary_name = pattern;
  // Registered once, after the name is known.
  std::atexit(remove_temporary);
}

}  // namespace

const char* input_as_file(const uint8_t* data, size_t size) {
  if (temporary_fd < 0) open_temporary();
  size_t written = 0;
  while (written < size) {
    // pwrite writes at an explicit offset, so no seek is needed, and the loop finishes short
    // writes.
    const ssize_t n = pwrite(temporary_fd, data + written, size - written, static_cast<off_t>(written));
    // A result of 0 also aborts, so a write that makes no progress cannot loop forever.
    if (n <= 0) {
      std::perror("pwrite");
      std::abort();
    }
    written += static_cast<size_t>(n);
  }
  // Cuts off the tail left by a longer earlier input; a size of 0 leaves an empty file.
  if (ftruncate(temporary_fd, static_cast<off_t>(size)) != 0) {
    std::perror("ftruncate");
    std::abort();
  }
  return temporary_name.c_str();
}

void fuzz_check_failed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}
