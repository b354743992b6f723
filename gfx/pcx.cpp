#include "gfx/pcx.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "machine/console.h"
#include "machine/data_files.h"
#include "machine/display.h"
#include "machine/program_exit.h"

namespace {

// The bytes of a file read whole, handed out one at a time like getc: -1 past the end.
struct MemoryBytes {
  const uint8_t* data;
  size_t size;
  size_t position;
  int next() { return position < size ? data[position++] : -1; }
};

// An open file, byte by byte, for callers that keep the file.
struct FileBytes {
  std::FILE* file;
  int next() {
    const int c = std::getc(file);
    return c == EOF ? -1 : c;
  }
};

struct PcxRun {
  int32_t length;
  uint8_t value;
};

// One code byte, and the value byte after it for a run; false at the end of the input.
template <class Bytes>
bool read_run(Bytes& bytes, PcxRun& run) {
  const int code = bytes.next();
  if (code < 0) return false;
  if ((code & 0xC0) != 0xC0) {
    run = {1, static_cast<uint8_t>(code)};
    return true;
  }
  const int value = bytes.next();
  if (value < 0) return false;
  run = {code & 0x3F, static_cast<uint8_t>(value)};
  return true;
}

template <class Bytes>
void decode_stream(Bytes& source, int64_t count, uint8_t* destination) {
  Bytes bytes = source;  // a copy the pixel stores cannot touch, so it stays in registers
  int64_t index = 0;
  while (index < count) {
    const int code = bytes.next();
    if (code < 0) break;
    if ((code & 0xC0) != 0xC0) {
      destination[index++] = static_cast<uint8_t>(code);  // one pixel, the commonest case: no call
      continue;
    }
    const int value = bytes.next();
    if (value < 0) break;
    const int64_t length = std::min<int64_t>(code & 0x3F, count - index);
    std::memset(destination + index, value, static_cast<size_t>(length));
    index += length;
  }
  if (index < count) std::memset(destination + index, 0, static_cast<size_t>(count - index));
  source = bytes;
}

std::FILE* open_or_exit(const char* name) {
  std::FILE* file = open_data_file(name);
  if (!file) {
    if (explain_unreadable_data_file(name, errno)) exit_program(255);
    console_printf("%s not found\n", name);
    explain_missing_data_file(name);
    exit_program(255);
  }
  return file;
}

struct WholeFile {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size;
};

// The whole file: one read of the size the file reports, then more in doubling blocks
// until one comes back short (the size reported can be wrong for files that are not
// plain files); a read error ends the bytes where it happens. More than a picture may
// hold ends the program.
WholeFile read_whole_file(const char* name) {
  std::FILE* file = open_or_exit(name);
  struct stat status {};
  const bool plain = ::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode);
  size_t capacity = std::min(plain ? static_cast<size_t>(status.st_size) : 0, kMostPictureBytes) + 1;
  WholeFile whole{std::make_unique_for_overwrite<uint8_t[]>(capacity), 0};
  for (;;) {
    whole.size += std::fread(whole.bytes.get() + whole.size, 1, capacity - whole.size, file);
    if (whole.size < capacity) break;
    if (capacity > kMostPictureBytes) {
      refuse_oversized_data_file(name, "a picture", kMostPictureBytes);
      exit_program(255);
    }
    capacity = std::min(capacity * 2, kMostPictureBytes + 1);
    auto larger = std::make_unique_for_overwrite<uint8_t[]>(capacity);
    std::memcpy(larger.get(), whole.bytes.get(), whole.size);
    whole.bytes = std::move(larger);
  }
  std::fclose(file);
  return whole;
}

// Decodes from byte `position`; a position outside the file decodes nothing, which
// leaves the destination 0. While 16 pixels and two bytes are left, a run stores 16
// pixels at once, with no call for the short runs most are: the pixels past its end
// are stored again by the codes after it, or by the end of the decoding.
void decode_from(const WholeFile& file, int64_t position, int64_t count, uint8_t* destination) {
  const uint8_t* data = file.bytes.get();
  const size_t size = file.size;
  size_t at = position >= 0 && position < static_cast<int64_t>(size) ? static_cast<size_t>(position) : size;
  int64_t index = 0;
  while (count - index >= 16 && at + 1 < size) {
    const uint8_t code = data[at];
    if ((code & 0xC0) != 0xC0) {
      destination[index++] = code;
      at += 1;
      continue;
    }
    const uint8_t value = data[at + 1];
    at += 2;
    const int64_t length = std::min<int64_t>(code & 0x3F, count - index);
    uint8_t block[16];
    std::memset(block, value, sizeof block);
    std::memcpy(destination + index, block, sizeof block);
    if (length > 16) std::memset(destination + index + 16, value, static_cast<size_t>(length - 16));
    index += length;
  }
  MemoryBytes rest{data, size, at};
  decode_stream(rest, count - index, destination + index);
}

void decode_file(const char* name, int64_t position, int64_t count, uint8_t* destination) {
  decode_from(read_whole_file(name), position, count, destination);
}

// The last 768 bytes, scaled to 6 bits; the bytes a shorter file lacks are 0 at the front.
void palette_from_tail(const uint8_t* tail, size_t size, uint8_t* palette) {
  const size_t kept = std::min<size_t>(size, kPaletteBytes);
  const size_t missing = kPaletteBytes - kept;
  std::memset(palette, 0, missing);
  std::memcpy(palette + missing, tail + size - kept, kept);
  for (int32_t k = 0; k < kPaletteBytes; ++k) palette[k] = static_cast<uint8_t>(palette[k] / 4);
}

int64_t pixel_count(int32_t width, int32_t height) {
  return width > 0 && height > 0 ? int64_t{width} * height : 0;
}

}  // namespace

void decode_pcx_rle(std::FILE* file, int32_t count, uint8_t* destination) {
  FileBytes bytes{file};
  decode_stream(bytes, count, destination);
}

void load_pcx_screen_at(const char* name, uint8_t* destination, int32_t extra_offset) {
  decode_file(name, int64_t{kPcxHeaderBytes} + extra_offset, kScreenBytes, destination);
}

void load_pcx_texture(const char* name, uint8_t* destination) {
  decode_file(name, kPcxHeaderBytes, 256 * 256, destination);
}

void load_pcx_screen_with_palette(const char* name, uint8_t* destination, uint8_t* palette) {
  const WholeFile file = read_whole_file(name);
  decode_from(file, kPcxHeaderBytes, kScreenBytes, destination);
  palette_from_tail(file.bytes.get(), file.size, palette);
}

void load_pcx_palette(const char* name, uint8_t* palette) {
  // Only the tail is read: a texture's palette comes without its pixels.
  std::FILE* file = open_or_exit(name);
  const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : 0;
  const long kept = std::clamp(size, 0L, long{kPaletteBytes});
  uint8_t tail[kPaletteBytes];
  size_t got = 0;
  if (std::fseek(file, size - kept, SEEK_SET) == 0) got = std::fread(tail, 1, static_cast<size_t>(kept), file);
  std::fclose(file);
  // A file that gives fewer bytes than it claims: the bytes it lacks are 0.
  std::memset(tail + got, 0, static_cast<size_t>(kept) - got);
  palette_from_tail(tail, static_cast<size_t>(kept), palette);
}

void load_pcx_picture(const char* name, uint8_t* destination, int32_t width, int32_t height) {
  decode_file(name, kPcxHeaderBytes, pixel_count(width, height), destination);
}

void load_pcx_rows_to_dac(const char* name, int32_t width, int32_t height, uint8_t* destination) {
  const WholeFile file = read_whole_file(name);
  MemoryBytes bytes{file.bytes.get(), file.size, std::min<size_t>(kPcxHeaderBytes, file.size)};
  const int64_t total = pixel_count(width, height);
  int64_t index = 0;
  bool more = true;
  PcxRun run{};
  for (int32_t row = 0; row < height && more; ++row) {
    for (int64_t produced = 0; produced < width;) {
      if (!read_run(bytes, run)) {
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

  for (int c = bytes.next(); c >= 0 && c != 12; c = bytes.next()) {
  }
  for (int32_t entry = 0; entry < 256; ++entry) {
    dac_write_index(entry);
    for (int32_t component = 0; component < 3; ++component) {
      const int c = bytes.next();
      dac_write_component(c < 0 ? 0 : c / 4);
    }
  }
}
