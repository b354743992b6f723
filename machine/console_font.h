#pragma once
// The 8x16 character shapes of VGA text mode, read at start-up from a console font
// (PSF version 1 or 2, gzip'd or plain). A font with a Unicode table is mapped to the
// IBM PC code page 437 through each byte's code point; one without is taken as laid
// out in that code page.
#include <cstdint>

constexpr int32_t kGlyphHeight = 16;

// Reads the font at `path`; true when it is an 8x16 font that could be read whole.
// On false the font read before (or none) stays.
bool load_console_font(const char* path);

// Tries the console fonts the packages install, the VGA-like ones first; returns the
// path it read, or nullptr when none could be read.
const char* load_default_console_font();

bool console_font_loaded();

// The 16 rows of a code page 437 character, bit 7 the leftmost pixel; nullptr while no
// font is loaded. A character the font has no shape for is blank.
const uint8_t* console_glyph(uint8_t character);

// Back to no font at all (tests).
void unload_console_font();
