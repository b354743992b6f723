#pragma once
// Pictures and sound to files: PNG through libpng, WAV by hand.
#include <cstdint>
#include <cstdio>
#include <string>

// The colour table as 32-bit ARGB, each 6-bit component widened to 8 bits.
void build_argb_table(const uint8_t* dac, uint32_t* argb);

// The 320x200 indexed picture through a 6-bit colour table, as 8-bit RGB.
void indexed_to_rgb(const uint8_t* pixels, const uint8_t* dac, uint8_t* rgb, int32_t count);
// Writes an 8-bit RGB picture; false when the file cannot be written.
bool write_png_rgb(const std::string& path, const uint8_t* rgb, int32_t width, int32_t height);

// Closes a file written with stdio: false when any of what was written, or the closing,
// failed (errno then says why, the first failure's reason).
bool close_written_file(std::FILE* file);

// A file the run was asked to write that could not be: one line on standard error
// ("mode13: cannot write WHAT PATH: REASON", `error` an errno), and the run's status
// says so at its end (note_output_failed).
void report_unwritable(const char* what, const std::string& path, int error);

// A 16-bit PCM WAV file whose sizes are filled in when it is closed.
class WavWriter {
 public:
  bool open(const std::string& path, int32_t rate, int32_t channels);  // false: errno says why
  void write(const int16_t* samples, int64_t frames);
  // False when any of it could not be written (errno says why); true when none was open.
  bool close();
  ~WavWriter() { close(); }

 private:
  std::FILE* file_ = nullptr;
  int32_t channels_ = 2;
  int64_t frames_ = 0;
};

uint32_t fnv1a(const uint8_t* data, size_t size, uint32_t hash = 2166136261u);
