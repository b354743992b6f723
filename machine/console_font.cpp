#include "machine/console_font.h"

#ifdef __EMSCRIPTEN__
#include "machine/file_bytes.h"
#else
#include <zlib.h>
#endif

#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kMaxFontBytes = size_t{8} << 20;  // far above any console font: a bad stream stops here
constexpr int32_t kUnmapped = -1;

// Each code page 437 byte as its Unicode code point, the control range as the pictures
// the VGA shows for it.
constexpr uint16_t kCp437Unicode[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr const char* kDefaultFontPaths[] = {
    "/usr/share/consolefonts/default8x16.psf.gz",  // console-data: the VGA's own layout
    "/usr/share/kbd/consolefonts/default8x16.psfu.gz",
    "/usr/share/consolefonts/Uni2-VGA16.psf.gz",  // console-setup: mapped through Unicode
};

uint8_t font_rows[256][kGlyphHeight];
bool font_loaded = false;

#ifdef __EMSCRIPTEN__
// The web page has no zlib: a plain font file only.
bool read_whole_file(const char* path, std::vector<uint8_t>& bytes) {
  return read_file_bytes(path, &bytes, kMaxFontBytes);
}
#else
bool read_whole_file(const char* path, std::vector<uint8_t>& bytes) {
  gzFile file = gzopen(path, "rb");  // reads a plain file as it is
  if (!file) return false;
  uint8_t chunk[16384];
  int got = 0;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > kMaxFontBytes) break;
  }
  // gzclose also tells of a stream that ended in the middle.
  const int closed = gzclose(file);
  return got == 0 && closed == Z_OK;
}
#endif

uint32_t read_u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }

// Where a font's table lists a code point on its own (not inside a sequence), the
// code page byte with that code point takes that glyph, the first listed winning.
struct Cp437Mapping {
  int32_t glyph_of_byte[256];
  std::unordered_map<uint32_t, uint8_t> byte_of_code_point;

  Cp437Mapping() {
    for (int32_t b = 0; b < 256; ++b) {
      glyph_of_byte[b] = kUnmapped;
      byte_of_code_point[kCp437Unicode[b]] = static_cast<uint8_t>(b);
    }
  }
  void note(uint32_t code_point, int32_t glyph) {
    const auto found = byte_of_code_point.find(code_point);
    if (found != byte_of_code_point.end() && glyph_of_byte[found->second] == kUnmapped)
      glyph_of_byte[found->second] = glyph;
  }
};

// Version 1: 16-bit code points, 0xFFFE before each sequence, 0xFFFF after each glyph's list.
bool read_psf1_table(const std::vector<uint8_t>& data, size_t pos, int32_t glyphs, Cp437Mapping& map) {
  for (int32_t g = 0; g < glyphs; ++g) {
    bool in_sequence = false;
    for (;;) {
      if (pos + 2 > data.size()) return false;
      const uint32_t u = data[pos] | data[pos + 1] << 8;
      pos += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) in_sequence = true;
      else if (!in_sequence) map.note(u, g);
    }
  }
  return true;
}

// One UTF-8 code point at `pos`, moving past it; false for a broken one.
bool read_utf8(const std::vector<uint8_t>& data, size_t& pos, uint32_t& code_point) {
  const uint8_t lead = data[pos];
  int32_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || pos + 1 + extra > data.size()) return false;
  code_point = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int32_t i = 1; i <= extra; ++i) {
    if ((data[pos + i] & 0xC0) != 0x80) return false;
    code_point = code_point << 6 | (data[pos + i] & 0x3F);
  }
  pos += 1 + extra;
  return true;
}

// Version 2: UTF-8, 0xFE before each sequence, 0xFF after each glyph's list.
bool read_psf2_table(const std::vector<uint8_t>& data, size_t pos, int32_t glyphs, Cp437Mapping& map) {
  for (int32_t g = 0; g < glyphs; ++g) {
    bool in_sequence = false;
    for (;;) {
      if (pos >= data.size()) return false;
      if (data[pos] == 0xFF) {
        ++pos;
        break;
      }
      if (data[pos] == 0xFE) {
        in_sequence = true;
        ++pos;
        continue;
      }
      uint32_t u = 0;
      if (!read_utf8(data, pos, u)) return false;
      if (!in_sequence) map.note(u, g);
    }
  }
  return true;
}

// The layout both versions share once their headers are read: `glyphs` shapes of 16
// bytes from `first`, then the Unicode table if there is one.
bool take_glyphs(const std::vector<uint8_t>& data, size_t first, uint64_t glyphs, bool psf2, bool has_table,
                 uint8_t (&rows)[256][kGlyphHeight]) {
  if (glyphs == 0 || first + glyphs * kGlyphHeight > data.size()) return false;
  Cp437Mapping map;
  const size_t table = first + glyphs * kGlyphHeight;
  const int32_t count = static_cast<int32_t>(glyphs);
  if (has_table) {
    if (!(psf2 ? read_psf2_table(data, table, count, map) : read_psf1_table(data, table, count, map))) return false;
  } else {
    if (glyphs < 256) return false;
    for (int32_t b = 0; b < 256; ++b) map.glyph_of_byte[b] = b;
  }
  for (int32_t b = 0; b < 256; ++b) {
    const int32_t g = map.glyph_of_byte[b];
    if (g == kUnmapped) std::memset(rows[b], 0, kGlyphHeight);
    else std::memcpy(rows[b], &data[first + static_cast<size_t>(g) * kGlyphHeight], kGlyphHeight);
  }
  return true;
}

bool parse_font(const std::vector<uint8_t>& data, uint8_t (&rows)[256][kGlyphHeight]) {
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
    const uint8_t mode = data[2];
    if (data[3] != kGlyphHeight) return false;
    const bool has_table = (mode & 0x06) != 0;  // a sequence table is a Unicode table too
    return take_glyphs(data, 4, (mode & 0x01) ? 512 : 256, false, has_table, rows);
  }
  if (data.size() >= 32 && read_u32(&data[0]) == 0x864AB572u) {
    const uint32_t header_size = read_u32(&data[8]);
    const uint32_t flags = read_u32(&data[12]);
    const uint32_t glyphs = read_u32(&data[16]);
    const uint32_t bytes_per_glyph = read_u32(&data[20]);
    const uint32_t height = read_u32(&data[24]);
    const uint32_t width = read_u32(&data[28]);
    if (width != 8 || height != kGlyphHeight || bytes_per_glyph != kGlyphHeight) return false;
    if (header_size < 32 || header_size > data.size() || glyphs > 0x10000) return false;
    return take_glyphs(data, header_size, glyphs, true, (flags & 1) != 0, rows);
  }
  return false;
}

}  // namespace

bool load_console_font(const char* path) {
  std::vector<uint8_t> data;
  uint8_t rows[256][kGlyphHeight];
  if (!read_whole_file(path, data) || !parse_font(data, rows)) return false;
  std::memcpy(font_rows, rows, sizeof font_rows);
  font_loaded = true;
  return true;
}

const char* load_default_console_font() {
  for (const char* path : kDefaultFontPaths)
    if (load_console_font(path)) return path;
  return nullptr;
}

bool console_font_loaded() { return font_loaded; }

const uint8_t* console_glyph(uint8_t character) { return font_loaded ? font_rows[character] : nullptr; }

void unload_console_font() { font_loaded = false; }
