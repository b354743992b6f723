#pragma once
// Anti-aliased text through FreeType with the DejaVu fonts (Debian fonts-dejavu-core).
// The font folder is looked up among the usual places, or taken from MODE13_FONT_DIR;
// a missing font ends the generator with a message that names the package.
#include <cstdint>
#include <string>

#include "tools/data/raster.h"

enum class Typeface { sans, sans_bold, condensed_bold, serif_bold, mono_bold };

// Coverage 0..1 of the text at the given pixel size, cropped to the inked pixels.
Field render_text(Typeface face, const std::string& text, int32_t pixel_size);
// The largest rendering whose inked box fits max_w x max_h.
Field fit_text(Typeface face, const std::string& text, int32_t max_w, int32_t max_h);
