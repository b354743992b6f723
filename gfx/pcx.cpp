#include "gfx/pcx.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "platform/data_files.h"
#include "platform/display.h"
#include "platform/program_exit.h"

namespace {

struct PcxRun {
  int32_t length;
  uint8_t value;
};

// One code byte, and the value byte after it for a run; false at the end of the file.
bool read_run(std::FILE* file, PcxRun& run) {
  const int code = std::getc(file);
  if (code == EOF) return false;
  if ((code & 0xC0) != 0xC0) {
    run = {1, static_cast<uint8_t>(code)};
    return true;
  }
  const int value = std::getc(file);
  if (value == EOF) return false;
  run = {code & 0x3F, static_cast<uint8_t>(value)};
  return true;
}

void decode_stream(std::FILE* file, int64_t count, uint8_t* destination) {
  int64_t index = 0;
  PcxRun run{};
  while (index < count && read_run(file, run)) {
    const int64_t length = std::min<int64_t>(run.length, count - index);
    std::memset(destination + index, run.value, static_cast<size_t>(length));
    index += length;
  }
  if (index < count) std::memset(destination + index, 0, static_cast<size_t>(count - index));
}

std::FILE* open_or_exit(const char* name) {
  std::FILE* file = open_data_file(name);
  if (!file) {
    console_printf("%s not found\n", name);
    explain_missing_data_file(name);
    exit_program(255);
  }
  return file;
}

// Decodes from file byte `position`; a position the file cannot seek to decodes
// nothing, which leaves the destination 0.
void decode_from(std::FILE* file, int64_t position, int64_t count, uint8_t* destination) {
  if (position >= 0 && std::fseek(file, static_cast<long>(position), SEEK_SET) == 0) {
    decode_stream(file, count, destination);
  } else {
    std::memset(destination, 0, static_cast<size_t>(count));
  }
}

void decode_file(const char* name, int64_t position, int64_t count, uint8_t* destination) {
  std::FILE* file = open_or_exit(name);
  decode_from(file, position, count, destination);
  std::fclose(file);
}

void read_palette_from_end(std::FILE* file, uint8_t* palette) {
  long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  const long missing = size < kPaletteBytes ? kPaletteBytes - std::max(size, 0L) : 0;
  size_t got = 0;
  if (std::fseek(file, size - (kPaletteBytes - missing), SEEK_SET) == 0)
    got = std::fread(palette + missing, 1, static_cast<size_t>(kPaletteBytes - missing), file);
  std::memset(palette, 0, static_cast<size_t>(missing));
  std::memset(palette + missing + got, 0, static_cast<size_t>(kPaletteBytes - missing) - got);
  for (int32_t k = 0; k < kPaletteBytes; ++k) palette[k] = static_cast<uint8_t>(palette[k] / 4);
}

int64_t pixel_count(int32_t width, int32_t height) {
  return width > 0 && height > 0 ? int64_t{width} * height : 0;
}

}  // namespace

void decode_pcx_rle(std::FILE* file, int32_t count, uint8_t* destination) {
  decode_stream(file, count, destination);
}

void load_pcx_screen_at(const char* name, uint8_t* destination, int32_t extra_offset) {
  decode_file(name, int64_t{kPcxHeaderBytes} + extra_offset, kScreenBytes, destination);
}

void load_pcx_texture(const char* name, uint8_t* destination) {
  decode_file(name, kPcxHeaderBytes, 256 * 256, destination);
}

void load_pcx_screen_with_palette(const char* name, uint8_t* destination, uint8_t* palette) {
  std::FILE* file = open_or_exit(name);
  decode_from(file, kPcxHeaderBytes, kScreenBytes, destination);
  read_palette_from_end(file, palette);
  std::fclose(file);
}

void load_pcx_palette(const char* name, uint8_t* palette) {
  std::FILE* file = open_or_exit(name);
  read_palette_from_end(file, palette);
  std::fclose(file);
}

void load_pcx_picture(const char* name, uint8_t* destination, int32_t width, int32_t height) {
  decode_file(name, kPcxHeaderBytes, pixel_count(width, height), destination);
}

void load_pcx_rows_to_dac(const char* name, int32_t width, int32_t height, uint8_t* destination) {
  std::FILE* file = open_or_exit(name);
  for (int32_t skipped = 0; skipped < kPcxHeaderBytes && std::getc(file) != EOF; ++skipped) {
  }
  const int64_t total = pixel_count(width, height);
  int64_t index = 0;
  bool more = true;
  PcxRun run{};
  for (int32_t row = 0; row < height && more; ++row) {
    for (int64_t produced = 0; produced < width;) {
      if (!read_run(file, run)) {
        more = false;
        break;
      }
      const int64_t kept = std::clamp<int64_t>(total - index, 0, run.length);
      std::memset(destination + std::min(index, total), run.value, static_cast<size_t>(kept));
      index += run.length;
      produced += run.length;
    }
  }
  if (index < total) std::memset(destination + index, 0, static_cast<size_t>(total - index));

  for (int c = std::getc(file); c != EOF && c != 12; c = std::getc(file)) {
  }
  for (int32_t entry = 0; entry < 256; ++entry) {
    dac_write_index(entry);
    for (int32_t component = 0; component < 3; ++component) {
      const int c = std::getc(file);
      dac_write_component(c == EOF ? 0 : c / 4);
    }
  }
  std::fclose(file);
}
