/*
 * Turns the 6-bit VGA colour table into 8-bit colours, writes 16-bit PCM WAV files whose two size
 * fields are filled in when the file is closed, closes stdio output while keeping the first
 * failure's errno, reports outputs that could not be written, and hashes bytes with 32-bit FNV-1a.
 */
#include "output/media_files.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "machine/program_exit.h"

// The top two bits are repeated into the low ones, so the range maps end to end: 63 gives 252 | 3
// = 255, 0 gives 0, and 32 gives 130.
static uint8_t widen(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

void build_argb_table(const uint8_t* dac, uint32_t* argb) {
  for (int i = 0; i < 256; ++i)
    argb[i] = 0xFF000000u | widen(dac[i * 3]) << 16 | widen(dac[i * 3 + 1]) << 8 | widen(dac[i * 3 + 2]);
}

void indexed_to_rgb(const uint8_t* pixels, const uint8_t* dac, uint8_t* rgb, int32_t count) {
  uint8_t table[768];
  // All 768 components are widened once, so each pixel below is a plain three-byte table copy.
  for (int i = 0; i < 768; ++i) table[i] = widen(dac[i]);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* c = table + pixels[i] * 3;
    rgb[i * 3 + 0] = c[0];
    rgb[i * 3 + 1] = c[1];
    rgb[i * 3 + 2] = c[2];
  }
}

static void put_u32(std::FILE* f, uint32_t v) {
  uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

static void put_u16(std::FILE* f, uint32_t v) {
  uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

bool WavWriter::open(const std::string& path, int32_t rate, int32_t channels) {
  close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  channels_ = channels;
  frames_ = 0;
  std::fwrite("RIFF", 1, 4, file_);
  put_u32(file_, 0);
  std::fwrite("WAVEfmt ", 1, 8, file_);
  // This writes the 16-byte fmt chunk with format 1, which is integer PCM.
  put_u32(file_, 16);
  put_u16(file_, 1);
  put_u16(file_, static_cast<uint32_t>(channels));
  put_u32(file_, static_cast<uint32_t>(rate));
  // The byte rate is frames a second times two bytes per sample per channel; for example, 44100 Hz
  // stereo gives 176400.
  put_u32(file_, static_cast<uint32_t>(rate * channels * 2));
  put_u16(file_, static_cast<uint32_t>(channels * 2));
  put_u16(file_, 16);
  std::fwrite("data", 1, 4, file_);
  put_u32(file_, 0);
  return true;
}

void WavWriter::write(const int16_t* samples, int64_t frames) {
  if (!file_) return;
  std::fwrite(samples, sizeof(int16_t) * channels_, static_cast<size_t>(frames), file_);
  frames_ += frames;
}

bool WavWriter::close() {
  if (!file_) return true;
  // The data chunk size is in bytes, two per sample for each channel.
  const uint32_t data_bytes = static_cast<uint32_t>(frames_ * channels_ * 2);
  std::fseek(file_, 4, SEEK_SET);
  // The RIFF size counts everything after its own 8 bytes: the 36 bytes of header that follow,
  // plus the data.
  put_u32(file_, 36 + data_bytes);
  std::fseek(file_, 40, SEEK_SET);
  put_u32(file_, data_bytes);
  const bool closed = close_written_file(file_);
  file_ = nullptr;
  return closed;
}

bool close_written_file(std::FILE* file) {
  const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
  // errno is saved after the flush, because fclose may overwrite it; the saved value is restored
  // only when the flush or a write failed.
  const int error = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written) errno = error;
  return written && closed;
}

void report_unwritable(const char* what, const std::string& path, int error) {
  std::fprintf(stderr, "mode13: cannot write %s %s: %s\n", what, path.c_str(), std::strerror(error));
  note_output_failed();
}

uint32_t fnv1a(const uint8_t* data, size_t size, uint32_t hash) {
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash;
}
