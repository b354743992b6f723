#pragma once
// The opening effect: a swinging, shrinking logo streams out of the screen centre
// through a zooming feedback page, averaged with a picture that fades in and then
// morphs into another one.

struct LogoFeedbackZoomState {
  float zoom = 0.0f;         // source pixels per screen pixel of the logo
  float swing_phase = 0.0f;  // the logo's angle is 0.2 * sin(swing_phase)
};

// The parts of the effect, each on its own.
void logo_feedback_zoom_set_up(LogoFeedbackZoomState& state);
void logo_feedback_zoom_tick(LogoFeedbackZoomState& state);
// Draws the frame into page2 (and the next feedback into page1), without waiting.
void logo_feedback_zoom_draw(const LogoFeedbackZoomState& state);
