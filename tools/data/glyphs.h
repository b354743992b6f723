#pragma once
// Anti-aliased text through FreeType with fonts from Debian packages: DejaVu
// (fonts-dejavu-core) for plain lettering, Bebas Neue (fonts-bebas-neue) for condensed
// titles, League Spartan (fonts-league-spartan) for the logo, Clear Sans (fonts-clear-sans)
// for small text. A font file is looked up among the usual places, or in MODE13_FONT_DIR;
// a missing one ends the generator with a message that names its package.
#include <cstdint>
#include <string>

#include "tools/data/raster.h"

enum class Typeface {
  sans,
  sans_bold,
  condensed_bold,
  serif_bold,
  mono_bold,
  title,       // condensed display capitals
  logo,        // heavy geometric
  logo_bold,   // the same family, one weight lighter
  text,        // clean face for small lines
  text_bold,
};

// Coverage 0..1 of the text at the given pixel size, cropped to the inked pixels;
// `tracking` adds that many pixels between letters.
Field render_text(Typeface face, const std::string& text, int32_t pixel_size, int32_t tracking = 0);
// The largest rendering whose inked box fits max_w x max_h.
Field fit_text(Typeface face, const std::string& text, int32_t max_w, int32_t max_h, int32_t tracking = 0);
