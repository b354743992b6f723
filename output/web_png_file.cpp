// The web page writes no pictures to files (its frames go to the page).
#include "output/media_files.h"

bool write_png_rgb(const std::string&, const uint8_t*, int32_t, int32_t) { return false; }
