/*
 * Renders text to coverage fields with FreeType. A typeface maps to a font file and package. The
 * file is sought in MODE13_FONT_DIR, then in fixed directories, then by a recursive walk. Each
 * face loads once and stays cached for the run. render_text draws kerned glyphs on an oversized
 * canvas and crops to the ink; fit_text binary-searches the pixel size. A missing font or a
 * FreeType failure prints a message and exits with status 1.
 */
#include "tools/data/glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

struct FontFile {
  const char* name;
  const char* package;
};

static FontFile font_file(Typeface face) {
  switch (face) {
    case Typeface::sans: return {"DejaVuSans.ttf", "fonts-dejavu-core"};
    case Typeface::sans_bold: return {"DejaVuSans-Bold.ttf", "fonts-dejavu-core"};
    case Typeface::condensed_bold: return {"DejaVuSansCondensed-Bold.ttf", "fonts-dejavu-core"};
    case Typeface::serif_bold: return {"DejaVuSerif-Bold.ttf", "fonts-dejavu-core"};
    case Typeface::mono_bold: return {"DejaVuSansMono-Bold.ttf", "fonts-dejavu-core"};
    case Typeface::title: return {"BebasNeue-Bold.otf", "fonts-bebas-neue"};
    case Typeface::logo: return {"LeagueSpartan-Black.otf", "fonts-league-spartan"};
    case Typeface::logo_bold: return {"LeagueSpartan-Bold.otf", "fonts-league-spartan"};
    case Typeface::text: return {"ClearSans-Medium.ttf", "fonts-clear-sans"};
    case Typeface::text_bold: return {"ClearSans-Bold.ttf", "fonts-clear-sans"};
  }
  // Reached only for a value outside the listed enumerators.
  return {"DejaVuSans.ttf", "fonts-dejavu-core"};
}

static std::string find_font(const FontFile& font) {
  const char* name = font.name;
  std::vector<std::filesystem::path> dirs;
  // Checked first, so it takes precedence over the system directories.
  if (const char* env = std::getenv("MODE13_FONT_DIR")) dirs.emplace_back(env);
  for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/opentype/bebas-neue",
                        "/usr/share/fonts/opentype/league-spartan", "/usr/share/fonts/truetype/clear-sans",
                        "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/OTF",
                        "/usr/share/fonts/truetype", "/usr/local/share/fonts"})
    dirs.emplace_back(d);
  for (const auto& dir : dirs) {
    std::error_code error;
    if (std::filesystem::exists(dir / name, error)) return (dir / name).string();
  }
  // Fallback walk. An error stops the walk of that root quietly and moves on to the next.
  for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
      if (it->path().filename() == name) return it->path().string();
  }
  std::fprintf(stderr,
               "mode13-data: font %s not found (install the Debian package %s, "
               "or set MODE13_FONT_DIR)\n",
               name, font.package);
  std::exit(1);
}

static FT_Face load_face(Typeface face) {
  static FT_Library library = nullptr;
  // One cached face per enumerator, indexed by its value. The library and the faces are never
  // released.
  static FT_Face faces[10] = {};
  if (!library && FT_Init_FreeType(&library) != 0) {
    std::fprintf(stderr, "mode13-data: FreeType cannot start\n");
    std::exit(1);
  }
  FT_Face& slot = faces[static_cast<int>(face)];
  if (!slot) {
    const std::string path = find_font(font_file(face));
    if (FT_New_Face(library, path.c_str(), 0, &slot) != 0) {
      std::fprintf(stderr, "mode13-data: cannot read font %s\n", path.c_str());
      std::exit(1);
    }
  }
  return slot;
}

Field render_text(Typeface typeface, const std::string& text, int32_t pixel_size, int32_t tracking) {
  FT_Face face = load_face(typeface);
  // Set on every call because one cached face serves all sizes.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size));
  const int32_t pad = pixel_size;
  // The width estimate is padding on both sides plus each glyph's advance, 2 pixels and any
  // positive tracking. Ink falling past the canvas is dropped below.
  int32_t width = pad * 2;
  for (unsigned char ch : text) {
    if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT) == 0) width += static_cast<int32_t>(face->glyph->advance.x >> 6) + 2 + std::max(0, tracking);
  }
  // For pixel_size 12, pad is 12, the baseline is 6 + 12 + 1 = 19 and the canvas is 36 rows high.
  const int32_t height = pixel_size * 2 + pad;
  const int32_t baseline = pad / 2 + pixel_size + pixel_size / 8;
  Field canvas(width, height);
  int32_t pen = pad;
  FT_UInt previous = 0;
  for (unsigned char ch : text) {
    const FT_UInt glyph = FT_Get_Char_Index(face, ch);
    if (previous && glyph && FT_HAS_KERNING(face)) {
      FT_Vector kern;
      FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
      pen += static_cast<int32_t>(kern.x >> 6);
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    for (uint32_t r = 0; r < bitmap.rows; ++r)
      for (uint32_t c = 0; c < bitmap.width; ++c) {
        const int32_t x = pen + face->glyph->bitmap_left + static_cast<int32_t>(c);
        const int32_t y = baseline - face->glyph->bitmap_top + static_cast<int32_t>(r);
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        // Rows step by the bitmap's pitch. max keeps the stronger coverage where glyphs overlap.
        const float a = bitmap.buffer[r * static_cast<uint32_t>(bitmap.pitch) + c] / 255.0f;
        canvas.at(x, y) = std::max(canvas.at(x, y), a);
      }
    // Advances are 26.6 fixed point, so >> 6 gives whole pixels. Negative tracking tightens the
    // spacing here, though the width estimate ignores it.
    pen += static_cast<int32_t>(face->glyph->advance.x >> 6) + tracking;
    previous = glyph;
  }
  int32_t x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (canvas.at(x, y) > 0.0f) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  // Text with no ink, such as an empty string or only spaces, yields a 1x1 blank field.
  if (x1 < 0) return Field(1, 1);
  Field cropped(x1 - x0 + 1, y1 - y0 + 1);
  for (int32_t y = 0; y < cropped.h; ++y)
    for (int32_t x = 0; x < cropped.w; ++x) cropped.at(x, y) = canvas.at(x0 + x, y0 + y);
  return cropped;
}

Field fit_text(Typeface face, const std::string& text, int32_t max_w, int32_t max_h, int32_t tracking) {
  int32_t lo = 6, hi = 240;  // the inked box grows with the size: search for the last fit
  while (lo < hi) {
    // Rounding mid up makes lo = mid always progress; the first try is 123. If even size 6 does
    // not fit, size 6 is still returned.
    const int32_t mid = (lo + hi + 1) / 2;
    const Field f = render_text(face, text, mid, tracking);
    if (f.w <= max_w && f.h <= max_h) lo = mid;
    else hi = mid - 1;
  }
  // Renders once more at the size found.
  return render_text(face, text, lo, tracking);
}
