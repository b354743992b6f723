/*
 * Keeps at most one record file open for the process; every write does nothing when none is open.
 * Opening a record closes the earlier one first, and a failed fopen leaves the record closed.
 */
#include "platform/show_record.h"

#include <cstdio>

#include "platform/display.h"
#include "platform/media_files.h"

static std::FILE* record_file = nullptr;

void open_show_record(const char* path) {
  close_show_record();
  record_file = std::fopen(path, "w");
}

void close_show_record() {
  if (record_file) std::fclose(record_file);
  record_file = nullptr;
}

bool show_record_open() { return record_file != nullptr; }

void record_line(const char* format, ...) {
  if (!record_file) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(record_file, format, args);
  va_end(args);
}

void record_frame(int64_t frame, int64_t tick) {
  if (!record_file) return;
  // The checksum is chained: video memory is hashed first, and its result is the starting value
  // for the colour table's hash, so a change in either changes the crc.
  const uint32_t crc = fnv1a(dac_table, sizeof dac_table, fnv1a(video_memory, kScreenBytes));
  record_line("frame %lld tick %lld crc %08x\n", static_cast<long long>(frame), static_cast<long long>(tick), crc);
}
