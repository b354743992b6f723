/*
 * Keeps one process-wide record file and its path, for error messages. Opening closes any earlier
 * record first. Lines are appended printf-style only while a record is open. record_frame hashes
 * the video memory and colour table, then adds look_of_picture's brightness and colour checksum.
 * Open and close failures go to report_unwritable.
 */
#include "output/show_record.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "machine/display.h"
#include "output/media_files.h"

static std::FILE* record_file = nullptr;
static std::string record_path;

void open_show_record(const char* path) {
  close_show_record();
  record_path = path;
  record_file = std::fopen(path, "w");
  // A failed open leaves record_file null, so every later line is silently skipped.
  if (!record_file) report_unwritable("the record", record_path, errno);
}

void close_show_record() {
  if (!record_file) return;
  const bool closed = close_written_file(record_file);
  record_file = nullptr;
  if (!closed) report_unwritable("the record", record_path, errno);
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
  // The video memory hash seeds the hash of the colour table, so one checksum covers both.
  const uint32_t crc = fnv1a(dac_table, sizeof dac_table, fnv1a(video_memory, kScreenBytes));
  record_line("frame %lld tick %lld crc %08x\n", static_cast<long long>(frame), static_cast<long long>(tick), crc);
  const PictureLook look = look_of_picture(video_memory, dac_table);
  record_line("picture tick %lld brightness %.2f colours %08x\n", static_cast<long long>(tick), look.brightness,
              look.colours);
}

PictureLook look_of_picture(const uint8_t* pixels, const uint8_t* dac) {
  // Each index stands for the first index of its colour; each colour gets a label in the
  // order the picture first shows it. The labels and the colours in that order make the
  // checksum, so neither the indices nor the unused entries count.
  int same_as[256];
  uint32_t luma[256];
  for (int i = 0; i < 256; ++i) {
    const uint8_t* c = dac + 3 * i;
    int j = 0;
    while (std::memcmp(dac + 3 * j, c, 3) != 0) ++j;
    same_as[i] = j;
    // The largest value is 1000 × 63 = 63000 per pixel.
    luma[i] = 299u * c[0] + 587u * c[1] + 114u * c[2];  // 6-bit components, weights in thousandths
  }
  int label_of[256];
  std::fill(label_of, label_of + 256, -1);
  std::vector<uint8_t> labels(kScreenBytes), colours;
  uint64_t luma_sum = 0;
  for (int32_t i = 0; i < kScreenBytes; ++i) {
    int& label = label_of[same_as[pixels[i]]];
    if (label < 0) {
      // The label is the number of distinct colours seen so far; with at most 256 colours, it fits
      // in a byte.
      label = static_cast<int>(colours.size() / 3);
      colours.insert(colours.end(), dac + 3 * pixels[i], dac + 3 * pixels[i] + 3);
    }
    labels[i] = static_cast<uint8_t>(label);
    luma_sum += luma[pixels[i]];
  }
  PictureLook look;
  // Dividing by 1000 gives a mean on the 6-bit 0–63 scale, and 255 / 63 rescales it to 0–255. An
  // all-white picture, (63, 63, 63) everywhere, gives 63000 / 1000 × 255 / 63 = 255.
  look.brightness = static_cast<double>(luma_sum) / kScreenBytes / 1000.0 * 255.0 / 63.0;
  // The labels are hashed first, and their hash seeds the hash of the colour bytes in first-seen
  // order.
  look.colours = fnv1a(colours.data(), colours.size(), fnv1a(labels.data(), labels.size()));
  return look;
}
