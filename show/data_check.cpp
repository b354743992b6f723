/*
 * Checks the show's data folder file by file against what its loaders, effects and timing need,
 * and words each fault as what the show would then do. Pictures are checked as PCX for their form,
 * then for pixel and palette needs taken from tables. Meshes are walked along the 3DS reader's
 * chunk path and measured against their slots. The module is loaded by the player, and its song
 * map is timed against each effect's positions, sync needs and time needs. check_data_set reports
 * each file as ok or with its joined faults and returns 0 only when no file has any.
 */
#include "show/data_check.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "control/mesh_slots.h"
#include "gfx/pcx.h"
#include "machine/data_files.h"
#include "machine/file_bytes.h"
#include "machine/refresh_clock.h"
#include "music/module_player.h"
#include "music/music_kit.h"
#include "show/effect_sequence.h"
#include "three_d/mesh_3ds.h"
#include "show/effect_needs.h"

namespace {

namespace fs = std::filesystem;
using Faults = std::vector<std::string>;

// Text longer than 511 characters is cut by snprintf.
std::string format(const char* pattern, auto... values) {
  char line[512];
  std::snprintf(line, sizeof line, pattern, values...);
  return line;
}

// Little-endian reads with no bounds check; callers must make sure that at+1 (at+3 for le32) lies
// inside b.
uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t le32(const std::vector<uint8_t>& b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

std::string effect_name(int32_t number) { return format("effect %d (%s)", number, effect_title(number).c_str()); }

// The whole file as the show would read it, or why the show could not.
std::string read_data_file(const fs::path& path, size_t most, const char* kind, std::vector<uint8_t>& bytes) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) return "missing; the show would stop while loading (status 255)";
  if (fs::is_directory(status)) return "is a folder, not a file; the show would stop while loading (status 255)";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
    return format("cannot be read (%s); the show would stop while loading (status 255)", std::strerror(errno));
  const FileRead read = read_rest_of_file(file, &bytes, most);
  // errno is saved at once, because fclose may change it.
  const int read_error = errno;
  std::fclose(file);
  if (read == FileRead::kTooLarge)
    return format("holds more than the %zu MiB %s may; the show would refuse it and stop (status 255)", most >> 20,
                  kind);
  if (read == FileRead::kFailed)
    return format("cannot be read (%s); the show would stop while loading (status 255)", std::strerror(read_error));
  return "";
}

// ---- Pictures ----

struct PictureUse {
  int32_t width = 0, height = 0;  // 0: the pixels are not read
  bool palette = false;           // the palette is read
};

// What the loaders read of each file, from their table: names in load order.
std::vector<std::pair<std::string, PictureUse>> picture_uses() {
  std::vector<std::pair<std::string, PictureUse>> uses;
  // A file listed more than once is merged: entries that read pixels set its size, and entries
  // that read the palette set the flag. A palette-only file keeps width 0, and the first-seen
  // order is kept by the linear search.
  for (const PictureFile& f : picture_files) {
    auto found = std::find_if(uses.begin(), uses.end(), [&](const auto& u) { return u.first == f.name; });
    if (found == uses.end()) found = uses.insert(uses.end(), {f.name, PictureUse{}});
    if (f.read != PictureRead::kPalette) found->second.width = f.width, found->second.height = f.height;
    if (f.read != PictureRead::kPixels) found->second.palette = true;
  }
  return uses;
}

// Pixels coded from byte 128 up to `end`, as the loader's stream decoder counts them.
int64_t coded_pixels(const std::vector<uint8_t>& b, size_t end, int64_t wanted) {
  int64_t count = 0;
  for (size_t at = kPcxHeaderBytes; at < end && count < wanted;) {
    const uint8_t code = b[at++];
    if ((code & 0xC0) != 0xC0) {
      ++count;
    } else {
      if (at >= end) break;
      ++at;
      count += code & 0x3F;
    }
  }
  return std::min(count, wanted);
}

// The pixels through the show's own decoder.
std::vector<uint8_t> decoded_pixels(std::vector<uint8_t>& b, int32_t width, int32_t height) {
  // Pixels stay 0 when fmemopen fails; b is non-const because fmemopen takes a writable buffer.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (std::FILE* stream = fmemopen(b.data(), b.size(), "rb")) {
    std::fseek(stream, kPcxHeaderBytes, SEEK_SET);
    decode_pcx_rle(stream, static_cast<int32_t>(pixels.size()), pixels.data());
    std::fclose(stream);
  }
  return pixels;
}

// The file's form; an empty list when the show can read it as the loaders' table says.
Faults check_pcx_form(const std::vector<uint8_t>& b, const PictureUse& use, bool* has_palette) {
  const std::string noise = "the show would read its bytes as one byte a pixel all the same: noise";
  // PCX header: byte 0 must be 10 and byte 2 (encoding) must be 1; byte 3 is bits per pixel and
  // byte 65 the plane count.
  if (b.size() < static_cast<size_t>(kPcxHeaderBytes) || b[0] != 10) return {"not a PCX picture; " + noise};
  if (b[2] != 1) return {"not run-length coded; " + noise};
  const int32_t bits = b[3], planes = b[65];
  if (bits != 8 || planes != 1) {
    const int32_t depth = bits * planes;
    // 4 bits in 1 plane reads "a 16-colour PCX"; 8 bits in 3 planes reads "a 24-bit PCX".
    const std::string colours = depth <= 4 ? format("a %d-colour", 1 << depth) : format("a %d-bit", depth);
    return {format("%s PCX (%d bit%s a pixel in %d plane%s), not 8-bit paletted; ", colours.c_str(), bits,
                   bits == 1 ? "" : "s", planes, planes == 1 ? "" : "s") +
            noise};
  }
  *has_palette = b.size() >= static_cast<size_t>(kPcxHeaderBytes) + 1 + kPaletteBytes &&
                 b[b.size() - kPaletteBytes - 1] == 12;
  Faults faults;
  if (use.width > 0) {
    // The size comes from the inclusive bounds Xmin/Ymin (bytes 4, 6) and Xmax/Ymax (bytes 8, 10),
    // so 0..319 is 320 wide; byte 66 is the bytes stored per row.
    const int32_t width = static_cast<int32_t>(le16(b, 8)) - static_cast<int32_t>(le16(b, 4)) + 1;
    const int32_t height = static_cast<int32_t>(le16(b, 10)) - static_cast<int32_t>(le16(b, 6)) + 1;
    const int32_t line = static_cast<int32_t>(le16(b, 66));
    if (width != use.width || height != use.height) {
      faults.push_back(format("%dx%d, where the show reads %dx%d; it reads the pixels as one stream of %dx%d, so "
                              "the picture would come out sheared or cut",
                              width, height, use.width, use.height, use.width, use.height));
      // A size or row-length fault ends the check, since the pixel count below assumes the read
      // size.
      return faults;
    }
    if (line != width) {
      faults.push_back(format("rows stored %d bytes long for %d pixels; the show reads the pixels as one stream, so "
                              "every row would shift by %d more than the one before",
                              line, width, line - width));
      return faults;
    }
    const int64_t wanted = int64_t{width} * height;
    // The pixel data stops before the palette marker when there is one.
    const size_t end = *has_palette ? b.size() - kPaletteBytes - 1 : b.size();
    const int64_t coded = coded_pixels(b, end, wanted);
    if (coded < wanted)
      faults.push_back(format("its pixel data ends after %lld of %lld pixels; the show would fill the rest with %s",
                              static_cast<long long>(coded), static_cast<long long>(wanted),
                              *has_palette ? "the palette's bytes, then black" : "black"));
  }
  if (use.palette && !*has_palette)
    faults.push_back("has no 256-colour palette at its end (byte 12, then 768 bytes); the show would take its last "
                     "768 bytes as the colours");
  return faults;
}

// Joins numbers as a sentence: {3} gives "3", {3, 7} gives "3 and 7", {3, 7, 9} gives "3, 7 and
// 9".
std::string list_of(const std::vector<int32_t>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i)
    text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + std::to_string(items[i]);
  return text;
}

Faults check_pixel_needs(const std::string& name, const std::vector<uint8_t>& pixels, int32_t width) {
  Faults faults;
  // Each table entry that names this file is checked by its kind, and every entry's faults are
  // kept.
  for (int32_t n = 0; n < picture_need_count; ++n) {
    const PictureNeed& need = picture_needs[n];
    if (name != need.file) continue;
    const std::string who = std::string(need.use) + " in " + effect_name(need.effect);
    switch (need.need) {
      case PixelNeed::kSeeThrough: {
        bool clear = false, drawn = false;
        // A pixel is see-through when it is 0 after the loader's shift: with a shift of 4, value
        // 15 counts as clear and 16 as drawn.
        for (uint8_t p : pixels) ((p >> need.load_shift) == 0 ? clear : drawn) = true;
        const std::string after = need.load_shift ? format(" once the loader divides it by %d", 1 << need.load_shift) : "";
        if (!drawn)
          faults.push_back("holds only index 0, the see-through one" + after + "; the show would draw nothing of " + who);
        else if (!clear)
          faults.push_back("holds no index 0, the see-through one" + after + "; " + who +
                           " would cover what lies under it as a solid rectangle");
        break;
      }
      case PixelNeed::kHeights:
        if (std::all_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p == 0; }))
          faults.push_back("is 0 everywhere; the show would light nothing of " + who);
        break;
      case PixelNeed::kOnlyValues: {
        const int64_t others = std::count_if(pixels.begin(), pixels.end(), [&](uint8_t p) {
          return std::find(std::begin(need.values), std::end(need.values), p) == std::end(need.values);
        });
        if (others > 0)
          faults.push_back(format("%lld pixels hold values other than %d, %d, %d and %d; ", static_cast<long long>(others),
                                  need.values[0], need.values[1], need.values[2], need.values[3]) +
                           who + " would show black there");
        break;
      }
      case PixelNeed::kUpperHalf: {
        const int64_t lower =
            std::count_if(pixels.begin(), pixels.end(), [](uint8_t p) { return p >= 1 && p <= 127; });
        if (lower > 0)
          faults.push_back(format("%lld pixels use indices 1-127; the show takes only entries 128-255 of this file's "
                                  "palette, so ",
                                  static_cast<long long>(lower)) +
                           who + " would show them in funkade2.pcx's colours, and its flashes would pass them by");
        break;
      }
      case PixelNeed::kGreetingWords: {
        std::vector<int32_t> empty;
        // A greeting word is empty when no pixel in its rectangle is non-zero; parts of a
        // rectangle outside the picture count as empty. Words are reported numbered from 1.
        for (int32_t k = 0; k < 20; ++k) {
          const GreetingCut& c = greeting_cuts[k];
          bool any = false;
          for (int32_t r = 0; r < c.h && !any; ++r)
            for (int32_t x = 0; x < c.w && !any; ++x) {
              const int64_t at = int64_t{c.y + r} * width + c.x + x;
              any = at >= 0 && at < static_cast<int64_t>(pixels.size()) && pixels[at] != 0;
            }
          if (!any) empty.push_back(k + 1);
        }
        if (!empty.empty())
          faults.push_back(format("the rectangle%s of greeting word%s %s hold%s only index 0; the show would show "
                                  "nothing for %s",
                                  empty.size() > 1 ? "s" : "", empty.size() > 1 ? "s" : "", list_of(empty).c_str(),
                                  empty.size() > 1 ? "" : "s", empty.size() > 1 ? "them" : "it") +
                           format(" in %s", effect_name(need.effect).c_str()));
        break;
      }
    }
  }
  return faults;
}

Faults check_colour_needs(const std::string& name, const std::vector<uint8_t>& b) {
  Faults faults;
  // The palette is always taken as the last 768 bytes, where the show takes it whether or not the
  // marker is there.
  const uint8_t* palette = b.data() + b.size() - kPaletteBytes;
  for (int32_t n = 0; n < colour_need_count; ++n) {
    const ColourNeed& need = colour_needs[n];
    if (name != need.file) continue;
    const uint8_t* rgb = palette + 3 * need.index;
    // Each 8-bit component is shifted right by 2 to the VGA's 6 bits, so values 0-3 count as
    // black: (3, 2, 1) is black.
    if ((rgb[0] >> 2) == 0 && (rgb[1] >> 2) == 0 && (rgb[2] >> 2) == 0)
      faults.push_back(format("entry %d of its palette is black; %s in %s would not be seen", need.index, need.use,
                              effect_name(need.effect).c_str()));
  }
  return faults;
}

Faults check_picture(const fs::path& path, const std::string& name, const PictureUse& use) {
  std::vector<uint8_t> bytes;
  if (std::string fault = read_data_file(path, kMostPictureBytes, "a picture", bytes); !fault.empty()) return {fault};
  bool has_palette = false;
  // Form faults end the check; after them the pixels would be noise. Pixel needs are checked only
  // when the pixels are read, and colour needs only when the palette is.
  Faults faults = check_pcx_form(bytes, use, &has_palette);
  if (!faults.empty()) return faults;
  if (use.width > 0) faults = check_pixel_needs(name, decoded_pixels(bytes, use.width, use.height), use.width);
  if (use.palette) {
    const Faults colours = check_colour_needs(name, bytes);
    faults.insert(faults.end(), colours.begin(), colours.end());
  }
  return faults;
}

// ---- Meshes ----

// The lists the 3DS reader fills, found on the path it walks (the chunk ids of its
// chunk_table; every other chunk is skipped whole).
struct MeshLists {
  std::vector<int32_t> vertex_lists;  // entries present in each vertex list
  std::vector<std::vector<std::array<int32_t, 3>>> face_lists;
};

// Each chunk is a 2-byte id and a 4-byte length that includes those 6 bytes. The reader's
// chunk_table decides the path. An object block skips its zero-ended name, then goes in. A vertex
// list records its count. A face list records its faces, then goes into the chunks after them. A
// known id with no handler is a container to go into. Anything else is stepped over.
void walk_mesh_chunks(const std::vector<uint8_t>& b, size_t at, size_t end, int32_t depth, MeshLists& lists) {
  if (depth >= 32) return;  // as the reader's own cap
  while (at + 6 <= end) {
    const uint16_t id = static_cast<uint16_t>(le16(b, at));
    const uint32_t length = le32(b, at + 2);
    // A length under 6 would never move `at` forward, so the walk stops.
    if (length < 6) return;
    // A length past the parent's end is clipped to it.
    const size_t chunk_end = std::min<size_t>(at + length, end);
    const int32_t row = find_chunk_kind(id);
    size_t inside = at + 6;
    if (row >= 0 && chunk_table[row].handler == read_object_block) {
      while (inside < chunk_end && b[inside] != 0) ++inside;
      walk_mesh_chunks(b, inside + 1, chunk_end, depth + 1, lists);
    } else if (row >= 0 && chunk_table[row].handler == read_vertex_list && inside + 2 <= b.size()) {
      const int64_t count = le16(b, inside);
      // The count is capped by the 12-byte entries left in the file, not in the chunk: 100
      // declared with 602 bytes left after the count gives 50.
      lists.vertex_lists.push_back(static_cast<int32_t>(std::min<int64_t>(count, (b.size() - inside - 2) / 12)));
    } else if (row >= 0 && chunk_table[row].handler == read_face_list && inside + 2 <= b.size()) {
      // Each face is 8 bytes: three 16-bit corner indices, then 2 bytes not read here.
      const size_t count = std::min<size_t>(le16(b, inside), (b.size() - inside - 2) / 8);
      std::vector<std::array<int32_t, 3>> faces;
      for (size_t f = 0; f < count; ++f) {
        const size_t e = inside + 2 + 8 * f;
        faces.push_back({static_cast<int32_t>(le16(b, e)), static_cast<int32_t>(le16(b, e + 2)),
                         static_cast<int32_t>(le16(b, e + 4))});
      }
      lists.face_lists.push_back(std::move(faces));
      walk_mesh_chunks(b, inside + 2 + 8 * count, chunk_end, depth + 1, lists);
    } else if (row >= 0 && chunk_table[row].handler == nullptr) {
      walk_mesh_chunks(b, inside, chunk_end, depth + 1, lists);
    }
    at = chunk_end;
  }
}

Faults check_mesh(const fs::path& path, const MeshSlot& slot) {
  int32_t effect = 0;
  // The effect is the last mesh_uses entry naming this file, or 0 when there is none.
  for (const MeshUse& use : mesh_uses)
    if (std::string(use.file) == slot.file) effect = use.effect;
  std::vector<uint8_t> bytes;
  if (std::string fault = read_data_file(path, kMostMeshBytes, "a mesh", bytes); !fault.empty()) return {fault};
  MeshLists lists;
  walk_mesh_chunks(bytes, 0, bytes.size(), 0, lists);
  const std::string who = effect_name(effect);
  if (lists.vertex_lists.empty() && lists.face_lists.empty())
    return {"holds no triangle mesh where the show's reader looks (a 3D Studio file: main 4D4D, editor 3D3D, "
            "object 4000, mesh 4100 with its vertex list 4110 and face list 4120); the object of " +
            who + " would not be drawn"};
  if (lists.vertex_lists.empty() || lists.face_lists.empty())
    return {std::string("holds no ") + (lists.face_lists.empty() ? "face list (4120)" : "vertex list (4110)") +
            " in its mesh; the object of " + who + " would not be drawn"};
  Faults faults;
  if (lists.vertex_lists.size() > 1 || lists.face_lists.size() > 1)
    faults.push_back(format("holds %zu triangle objects; the show reads each over the one before, so the object of ",
                            std::max(lists.vertex_lists.size(), lists.face_lists.size())) +
                     who + " would come out torn");
  // The largest vertex list and the last face list are what get measured.
  const int32_t vertices = *std::max_element(lists.vertex_lists.begin(), lists.vertex_lists.end());
  const auto& faces = lists.face_lists.back();
  const int32_t face_count = static_cast<int32_t>(faces.size());
  if (vertices > slot.vertex_count)
    faults.push_back(format("%d vertices, more than the %d of its slot; the show would keep the first %d", vertices,
                            slot.vertex_count, slot.vertex_count));
  if (face_count > slot.face_count)
    faults.push_back(format("%d faces, more than the %d of its slot; the show would drop the rest", face_count,
                            slot.face_count));
  const int32_t kept = std::min(face_count, slot.face_count);
  for (int32_t f = 0; f < kept; ++f) {
    const int32_t corner = std::max({faces[f][0], faces[f][1], faces[f][2]});
    // Only the first face with a corner out of range is reported. A corner past the slot stops the
    // load, while one past the file's own vertices but inside the slot is pulled to the centre.
    if (corner < vertices && corner < slot.vertex_count) continue;
    faults.push_back(corner >= slot.vertex_count
                         ? format("face %d names vertex %d, beyond the %d of its slot; the show would stop while "
                                  "loading (status 255)",
                                  f, corner, slot.vertex_count)
                         : format("face %d names vertex %d, beyond its %d vertices; the show would pull that corner "
                                  "to the object's centre",
                                  f, corner, vertices));
    break;
  }
  return faults;
}

// ---- The module ----

double tick_rate() { return 1.0 / kVgaTickRate.period(); }

// The W values that raise any of `flags`: "1, 17 or 18".
std::string w_values(int32_t flags) {
  std::vector<int32_t> values;
  // Every byte value 0..255 goes through sync_flags_raised; the text uses " or " before the last
  // value.
  for (int32_t v = 0; v < 256; ++v)
    if (sync_flags_raised(v) & flags) values.push_back(v);
  std::string text;
  for (size_t i = 0; i < values.size(); ++i)
    text += (i == 0 ? "" : i + 1 == values.size() ? " or " : ", ") + std::to_string(values[i]);
  return "W " + text;
}

std::string positions_text(int32_t first, int32_t end) {
  return end - first > 1 ? format("positions %d-%d", first, end - 1) : format("position %d", first);
}

// The rows with a W raising any of `flags` in the effect's positions, from `after_ticks` on.
int32_t answered_rows(const SongMap& map, int32_t effect, int32_t flags, int32_t after_ticks) {
  const int32_t first = first_position_of_effect(effect), end = end_position_of_effect(effect);
  const double start = song_seconds_at(map, first, 0);
  int32_t rows = 0;
  for (int32_t p = first; p < end && p < static_cast<int32_t>(map.positions.size()); ++p) {
    std::set<int32_t> heard;
    for (const SyncCell& c : map.syncs)
      if (c.pattern == map.positions[p].pattern && (sync_flags_raised(c.value) & flags) &&
          (song_seconds_at(map, p, c.row) - start) * tick_rate() >= after_ticks)
        heard.insert(c.row);
    rows += static_cast<int32_t>(heard.size());
  }
  return rows;
}

Faults check_song(const SongMap& map, int32_t positions) {
  Faults faults;
  // Reports only the first effect whose end position is not below the song's length. If the song
  // has 40 positions and that effect ends at 40, the song's end ends it, and the next effect plays
  // in silence.
  for (int32_t n = 1; n <= kEffectCount; ++n) {
    const int32_t end = end_position_of_effect(n);
    if (positions > end) continue;
    std::string outcome = "the song would end before it, and it would go on in silence until a key ends it";
    if (positions == end && n < kEffectCount)
      outcome = "the song's end would end it, and " + effect_name(n + 1) + " would go on in silence until a key ends it";
    else if (positions == end)
      outcome = "it would end with the song's last note instead";
    faults.push_back(format("%d positions, but %s ends at position %d, which the song never plays; ", positions,
                            effect_name(n).c_str(), end) +
                     outcome);
    break;
  }
  // The timing checks index map.positions by position number, so they run only when the map holds
  // exactly `positions` entries.
  if (static_cast<int32_t>(map.positions.size()) != positions) return faults;
  for (int32_t n = 1; n <= kEffectCount; ++n) {
    const int32_t first = first_position_of_effect(n), end = end_position_of_effect(n);
    // Stops at the first effect that ends at or past the song's end.
    if (end >= positions) break;
    const double ticks = (song_seconds_at(map, end, 0) - song_seconds_at(map, first, 0)) * tick_rate();
    if (ticks < kFadeTicks)
      faults.push_back(format("%s lasts %.0f ticks (%s), less than a fade from black takes (%d ticks); the show "
                              "would cut it off half seen",
                              effect_name(n).c_str(), ticks, positions_text(first, end).c_str(), kFadeTicks));
  }
  for (int32_t k = 0; k < sync_need_count; ++k) {
    const SyncNeed& need = sync_needs[k];
    const int32_t first = first_position_of_effect(need.effect), end = end_position_of_effect(need.effect);
    if (end >= positions) continue;
    const int32_t heard = answered_rows(map, need.effect, need.flags, need.after_ticks);
    if (heard >= need.least) continue;
    const std::string where = format("%s of %s", positions_text(first, end).c_str(), effect_name(need.effect).c_str());
    const std::string from = need.after_ticks ? format(" from %d ticks in", need.after_ticks) : "";
    if (need.least == 1)
      faults.push_back(format("%s hold no %s; the effect %s on one, and would not", where.c_str(),
                              w_values(need.flags).c_str(), need.answer));
    else
      faults.push_back(format("%s hold %d rows with %s%s, where the effect needs %d (each %s); the show would leave "
                              "the rest unshown",
                              where.c_str(), heard, w_values(need.flags).c_str(), from.c_str(), need.least,
                              need.answer));
  }
  for (int32_t k = 0; k < time_need_count; ++k) {
    const TimeNeed& need = time_needs[k];
    // A need is skipped when its positions lie outside the song.
    if (need.until_position > positions || need.position >= positions) continue;
    const int32_t rows = map.positions[need.position].rows;
    if (rows <= need.row) {
      faults.push_back(format("position %d has %d rows; %s %s from row %d of it, and would not", need.position, rows,
                              effect_name(need.effect).c_str(), need.act, need.row));
      continue;
    }
    const double ticks =
        (song_seconds_at(map, need.until_position, 0) - song_seconds_at(map, need.position, need.row)) * tick_rate();
    if (ticks < need.ticks)
      faults.push_back(format("%s %s from row %d of position %d in %d ticks, but position %d comes %.0f ticks "
                              "later; the show would cut it short",
                              effect_name(need.effect).c_str(), need.act, need.row, need.position, need.ticks,
                              need.until_position, ticks));
  }
  return faults;
}

Faults check_module(const fs::path& path) {
  std::vector<uint8_t> bytes;
  if (std::string fault = read_data_file(path, kMostModuleBytes, "a module", bytes); !fault.empty()) return {fault};
  ModulePlayer player;
  const int32_t loaded = player.load(bytes);
  if (loaded != kMusicOk)
    return {format("not a module the show can play (%s); the show would stop with \"MIDAS Error: %s\" (status 255)",
                   music_error_text(loaded), music_error_text(loaded))};
  Faults faults;
  // In an XM header, bytes 76 and 78 hold the starting speed and BPM.
  const int32_t speed = static_cast<int32_t>(le16(bytes, 76)), bpm = static_cast<int32_t>(le16(bytes, 78));
  if (speed < 1 || speed > 31 || bpm < 32 || bpm > 255)
    faults.push_back(format("starts at speed %d and %d BPM, outside FastTracker 2's speeds 1-31 and tempos 32-255; "
                            "the player's timing, and with it every effect's length, would be anyone's guess",
                            speed, bpm));
  const Faults song = check_song(player.song_map(), player.order_count());
  faults.insert(faults.end(), song.begin(), song.end());
  return faults;
}

// True when the file has no faults.
bool report(std::FILE* out, const std::string& name, const Faults& faults) {
  if (faults.empty()) {
    std::fprintf(out, "ok %s\n", name.c_str());
    return true;
  }
  std::fprintf(out, "%s: %s\n", name.c_str(), faults_text(faults).c_str());
  return false;
}

}  // namespace

// The faults are joined with " | " on one line.
std::string faults_text(const std::vector<std::string>& faults) {
  std::string text;
  for (size_t i = 0; i < faults.size(); ++i) text += (i ? " | " : "") + faults[i];
  return text;
}

// Pictures come first in load order, then the meshes in slot order, then the module.
std::vector<std::string> show_file_names() {
  std::vector<std::string> names;
  for (const auto& [name, use] : picture_uses()) names.push_back(name);
  for (const MeshSlot& slot : mesh_slots) names.push_back(slot.file);
  names.push_back("raw5.xm");
  return names;
}

// The name is looked for among the pictures first, then the meshes; any other name is checked as
// the module.
std::vector<std::string> data_file_faults(const std::string& dir, const std::string& name) {
  const fs::path path = fs::path(dir) / name;
  for (const auto& [picture, use] : picture_uses())
    if (picture == name) return check_picture(path, name, use);
  for (const MeshSlot& slot : mesh_slots)
    if (slot.file == name) return check_mesh(path, slot);
  return check_module(path);
}

int check_data_set(const std::string& dir, std::FILE* out) {
  int32_t files = 0, faulty = 0;
  for (const std::string& name : show_file_names()) {
    ++files;
    faulty += !report(out, name, data_file_faults(dir, name));
  }
  if (faulty == 0)
    std::fprintf(out, "all %d files ok: the show will play as designed\n", files);
  else
    std::fprintf(out, "%d of %d files with faults: the show will not play as designed\n", faulty, files);
  // 0 only when every file is free of faults, otherwise 1.
  return faulty == 0 ? 0 : 1;
}
