#pragma once
// The closing picture pulses in and out of focus in a grey ramp while a wandering glow
// lights the logo over it; it fades to black near the end of the song.
#include <cstdint>

struct GlowLogoState {
  int32_t blur_offset;  // byte offset of the shown frame in qol_blur_frames
  int32_t backward;
  float t;
};

// Clears page1 and the display; target the grey ramp, shown black (nothing sent).
void glow_logo_set_up(GlowLogoState& s);
void glow_logo_tick(GlowLogoState& s);
// Steps the blur pulse and draws the frame into page1.
void glow_logo_draw(GlowLogoState& s);
