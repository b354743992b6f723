/*
 * Draws the inspector overlay into a 0xAARRGGBB picture. inspector_layout derives a text scale and
 * the timeline strip's place from the frame size. draw_inspector clears the picture to transparent
 * and then works from the bottom up: first the strip with effect spans, sync marks and the
 * playhead, then a panel of key hints, then as many status lines from inspector_lines as fit
 * above. Every box and letter goes through fill_box and draw_text, which clip to the canvas, and
 * times are clamped to 0..kLongestTime before any conversion to an integer. blend_overlay_pixel
 * then lays the finished overlay over the picture.
 */
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "machine/console_font.h"
#include "viewer/inspector_view.h"
#include "viewer/overlay_text.h"
#include "viewer/viewer.h"

namespace {

// Alpha 0 everywhere, so blend_overlay_pixel leaves the picture as it is wherever nothing else is
// drawn; the panel colours carry alpha 0xB0 or 0xC0 and dim the picture behind them.
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kPanel = 0xB0000000;
constexpr uint32_t kTitleText = 0xFFFFE080;
constexpr uint32_t kText = 0xFFE8E8E8;
constexpr uint32_t kSyncText = 0xFFFFB060;
constexpr uint32_t kCurrentSpan = 0xC0305890;
constexpr uint32_t kEffectLine = 0xFF8890A0;
constexpr uint32_t kEffectLabel = 0xFFC0C0C0;
constexpr uint32_t kSyncMark = 0xFFFF9030;
constexpr uint32_t kPlayhead = 0xFFFFFFFF;
constexpr double kLongestTime = 1e8;  // seconds; keeps every conversion to an integer in range

// Key hints in the order shown; key_lines joins them with two spaces and wraps them to the frame's
// width.
constexpr const char* kKeys[] = {"Space pause",  "-> step",   "PgUp/PgDn effect", "1-0,Shift+1-6 jump",
                                 "Home restart", "Tab hide", "M mute",           "+/- volume"};

// The format attribute lets the compiler check the arguments; vsnprintf truncates anything past
// 159 characters into the fixed buffer.
__attribute__((format(printf, 1, 2))) std::string formatted(const char* format, ...) {
  char text[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Negative values and NaN give 0, since the comparison is false for both; 2e8 gives 1e8.
double clamped_time(double seconds) { return seconds > 0 ? std::min(seconds, kLongestTime) : 0; }

// Bit 0 reads "hit" and bits 1..4 read f2..f5, e.g. value 0x1A at position 3, row 7, tick 120 with
// flags 5 gives "W 1A at 03:07 tick 120 -> hit f3"; no bits gives "-".
std::string sync_line(const HeardSync& sync) {
  std::string raised;
  if (sync.flags & 1) raised = "hit";
  for (int32_t flag = 2; flag <= 5; ++flag)
    if (sync.flags & (1 << (flag - 1))) raised += (raised.empty() ? "f" : " f") + std::to_string(flag);
  return formatted("W %02X at %02d:%02d tick %d -> %s", static_cast<unsigned>(sync.value), sync.position,
                   sync.row, sync.tick, raised.empty() ? "-" : raised.c_str());
}

// The keys, wrapped into lines of at most max_chars characters where they need to be.
std::vector<std::string> key_lines(int32_t max_chars) {
  // Starts with one empty line, so lines.back() is always valid.
  std::vector<std::string> lines(1);
  for (const char* key : kKeys) {
    const std::string joined = lines.back().empty() ? key : lines.back() + "  " + key;
    // A key joins the current line while the joined text fits, or when the line is still empty, so
    // a key longer than max_chars takes a line of its own; draw_panel_of_lines cuts it later. With
    // 30 columns, "Space pause  -> step" is 20 characters, and adding "PgUp/PgDn effect" would
    // make 38, so that key starts a new line.
    if (static_cast<int32_t>(joined.size()) <= max_chars || lines.back().empty()) lines.back() = joined;
    else lines.push_back(key);
  }
  return lines;
}

// The first `count` lines on a panel, each cut to `columns` characters.
void draw_panel_of_lines(const OverlayCanvas& canvas, const InspectorLayout& layout, int32_t x, int32_t y,
                         const std::vector<std::string>& lines, size_t count, size_t columns,
                         uint32_t first_colour) {
  // count must not exceed lines.size(); the panel is as wide as the longest shown line after
  // cutting to columns.
  if (count == 0 || columns == 0) return;
  size_t longest = 0;
  for (size_t i = 0; i < count; ++i) longest = std::max(longest, std::min(lines[i].size(), columns));
  // The inset of the text inside the panel, used on all four sides.
  const int32_t pad = layout.text_x - x;
  fill_box(canvas, x, y, static_cast<int32_t>(longest) * layout.cell_width + 2 * pad,
           static_cast<int32_t>(count) * layout.line_height + 2 * pad, kPanel);
  for (size_t i = 0; i < count; ++i) {
    // Lines that begin with "W " come from sync_line and get the sync colour.
    const uint32_t colour = i == 0 ? first_colour : lines[i].rfind("W ", 0) == 0 ? kSyncText : kText;
    draw_text(canvas, x + pad, y + pad + static_cast<int32_t>(i) * layout.line_height, layout.scale,
              std::string_view(lines[i]).substr(0, columns), colour);
  }
}

// song_column maps a time to a strip column. song_seconds must be positive. The share is clamped
// to 0..1 and the column is capped at song_width - 1, so the song's end stays inside the strip.
// With song_x 12, width 600, a song of 200 s and 50 s, the share is 0.25, which gives column 150
// and x 162.
int32_t song_column(const InspectorLayout& layout, double seconds, double song_seconds) {
  const double share = std::clamp(clamped_time(seconds) / song_seconds, 0.0, 1.0);
  const auto column = static_cast<int32_t>(share * layout.song_width);
  return layout.song_x + std::min(column, layout.song_width - 1);
}

void draw_timeline(const OverlayCanvas& canvas, const InspectorLayout& layout, const InspectorView& view) {
  // Nothing is drawn when the strip has no width or its top would lie above the top margin, as in
  // a frame too short for it.
  if (layout.strip_width <= 0 || layout.strip_y < layout.strip_x) return;  // no room for it
  fill_box(canvas, layout.strip_x, layout.strip_y, layout.strip_width, layout.strip_height, kPanel);
  const double song = clamped_time(view.song_seconds);
  // The panel is still drawn, but without a positive song length there is nothing to place on it.
  if (song <= 0 || layout.song_width <= 0) return;

  // Effect numbers sit on the top text line; the effect spans and sync marks fill the part between
  // bar_top and bottom.
  const int32_t pad = layout.song_x - layout.strip_x;
  const int32_t top = layout.strip_y + pad;
  const int32_t bar_top = top + layout.line_height;
  const int32_t bottom = layout.strip_y + layout.strip_height - pad;
  const int32_t line_width = std::max(1, layout.scale / 2);
  const int32_t song_end = layout.song_x + layout.song_width;
  const auto& starts = view.effect_starts;

  for (size_t i = 0; i < starts.size(); ++i) {
    const int32_t x = song_column(layout, starts[i], song);
    const int32_t next_x = i + 1 < starts.size() ? song_column(layout, starts[i + 1], song) : song_end;
    // view.effect counts from 1 while i counts from 0; the current effect's span runs from its
    // start to the next start, or to the song's end.
    const bool current = static_cast<int32_t>(i) + 1 == view.effect;
    if (current) fill_box(canvas, x, bar_top, next_x - x, bottom - bar_top, kCurrentSpan);
    fill_box(canvas, x, top, line_width, bottom - top, kEffectLine);
    const std::string label = std::to_string(i + 1);
    const int32_t label_x = x + line_width + layout.scale;
    // A number is drawn only when it ends before the next effect's line, so narrow spans lose
    // their label instead of overlapping.
    if (label_x + static_cast<int32_t>(label.size()) * layout.cell_width < next_x)
      draw_text(canvas, label_x, top, layout.scale, label, current ? kTitleText : kEffectLabel);
  }
  // Sync marks fill the lower half of the bar area.
  const int32_t mark_height = std::max(1, (bottom - bar_top) / 2);
  for (double mark : view.sync_marks)
    fill_box(canvas, song_column(layout, mark, song), bottom - mark_height, line_width, mark_height, kSyncMark);
  // The playhead is drawn last, so it stays over the spans and the marks.
  fill_box(canvas, song_column(layout, view.seconds, song), top, line_width, bottom - top, kPlayhead);
}

}  // namespace

// Truncates to whole seconds: 65.3 gives "1:05".
std::string minutes_seconds(double seconds) {
  const auto whole = static_cast<int64_t>(clamped_time(seconds));
  return formatted("%lld:%02lld", static_cast<long long>(whole / 60), static_cast<long long>(whole % 60));
}

std::vector<std::string> inspector_lines(const InspectorView& view) {
  // Tenths are taken once and split: 65.37 gives 653, which prints "1:05.3", so the seconds and
  // the tenths digit always agree.
  const auto tenths = static_cast<int64_t>(clamped_time(view.seconds) * 10);
  std::vector<std::string> lines = {
      formatted("effect %d/%d %s", view.effect, view.effect_count, view.effect_name.c_str()),
      formatted("position %02d:%02d  pattern %02d", view.position, view.row, view.pattern),
      formatted("tick %d  time %s.%d", view.tick, minutes_seconds(static_cast<double>(tenths / 10)).c_str(),
                static_cast<int>(tenths % 10)),
      "left: effect " + minutes_seconds(view.effect_seconds_left) + "  show " +
          minutes_seconds(view.show_seconds_left),
      formatted("frames %d drawn, %d after catch-up, %lld shown", view.frames_drawn,
                view.frames_after_several_ticks, static_cast<long long>(view.pictures_shown)),
  };
  // The pace: pictures shown for every hundred ticks passed.
  if (view.tick > 0) lines.back() += formatted(", pace %lld%%", static_cast<long long>(view.pictures_shown * 100 / view.tick));
  // The state line appears only when paused, muted or a volume other than 100% applies.
  std::string state;
  if (view.paused) state = "paused";
  if (view.muted) state += state.empty() ? "muted" : "  muted";
  if (view.volume_percent != 100) state += (state.empty() ? "" : "  ") + formatted("volume %d%%", view.volume_percent);
  if (!state.empty()) lines.push_back(state);

  const auto& syncs = view.recent_syncs;
  lines.push_back(syncs.empty() ? "last syncs: none" : "last syncs");
  // recent_syncs holds the oldest first, so it is read from the back to list at most kRecentSyncs
  // of them, newest first.
  const size_t shown = std::min(syncs.size(), static_cast<size_t>(kRecentSyncs));
  for (size_t i = 0; i < shown; ++i) lines.push_back(sync_line(syncs[syncs.size() - 1 - i]));
  return lines;
}

// The view state is already the one after the key, so kPause reads "paused" right after pausing.
std::string viewer_note(ViewerAction action, const ViewerState& state) {
  switch (action) {
    case ViewerAction::kPause: return state.paused ? "paused" : "playing";
    case ViewerAction::kMute: return state.muted ? "muted" : "unmuted";
    case ViewerAction::kFilter: return std::string("filter ") + filter_name(state.filter);
    case ViewerAction::kLouder:
    case ViewerAction::kQuieter:
      return formatted("volume %d%%%s", state.volume_percent, state.muted ? " (muted)" : "");
    default: return "";
  }
}

// The scale is a whole multiple of a 640x400 frame, and never below 1: 1920x1080 gives min(3, 2) =
// 2, so the margin is 16, the pad 8 and the text starts at 24.
InspectorLayout inspector_layout(int32_t width, int32_t height) {
  InspectorLayout layout{};
  layout.scale = std::max(1, std::min(width / 640, height / 400));
  const int32_t margin = kOverlayGlyphWidth * layout.scale;
  const int32_t pad = margin / 2;
  layout.text_x = margin + pad;
  layout.text_y = margin + pad;
  layout.cell_width = kOverlayGlyphWidth * layout.scale;
  layout.line_height = kGlyphHeight * layout.scale;
  // Two text lines plus a margin above and below; the strip sits one margin above the frame's
  // bottom.
  layout.strip_height = 2 * layout.line_height + 2 * margin;
  layout.strip_x = margin;
  layout.strip_y = height - margin - layout.strip_height;
  layout.strip_width = width - 2 * margin;
  layout.song_x = layout.strip_x + pad;
  layout.song_width = layout.strip_width - 2 * pad;
  return layout;
}

// Alpha 0 returns the picture pixel made opaque. Otherwise each channel is a*alpha + b*(255 -
// alpha), rounded and divided by 255: alpha 0xB0 (176) over channel 0 and under channel 200 gives
// (15800 + 127) / 255 = 62, and alpha 255 returns the overlay channel exactly.
uint32_t blend_overlay_pixel(uint32_t over, uint32_t under) {
  const uint32_t alpha = over >> 24;
  if (alpha == 0) return under | 0xFF000000u;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
    out |= ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
  }
  return out;
}

void draw_inspector(const InspectorView& view, uint32_t* argb, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  const OverlayCanvas canvas{argb, width, height};
  // The whole canvas is cleared first, so nothing drawn by an earlier call remains where this one
  // draws nothing.
  fill_box(canvas, 0, 0, width, height, kClear);
  const InspectorLayout layout = inspector_layout(width, height);
  const int32_t margin = layout.strip_x;
  const int32_t pad = layout.text_x - margin;

  // Bottom up: the strip, the keys above it, then as many text lines as fit above those.
  draw_timeline(canvas, layout, view);
  // The characters that fit between the text insets on both sides, never negative.
  const int32_t columns = std::max(0, (width - 2 * layout.text_x) / layout.cell_width);
  std::vector<std::string> keys = key_lines(columns);
  // The keys panel sits one pad above the strip and has a pad of its own on each side.
  int32_t keys_y = layout.strip_y - pad - static_cast<int32_t>(keys.size()) * layout.line_height - 2 * pad;
  // When the keys would reach past the top margin they are dropped, and the text may then use the
  // room down to the strip; an empty list draws no panel.
  if (keys_y < margin) {
    keys.clear();
    keys_y = layout.strip_y;
  }
  draw_panel_of_lines(canvas, layout, margin, keys_y, keys, keys.size(), columns, kText);

  const std::vector<std::string> lines = inspector_lines(view);
  // The text lines that fit between the top margin and the keys panel; a negative room shows none.
  const int32_t room = (keys_y - pad - margin - 2 * pad) / layout.line_height;
  draw_panel_of_lines(canvas, layout, margin, margin, lines,
                      std::min(lines.size(), static_cast<size_t>(std::max(room, 0))), columns,
                      kTitleText);
}
