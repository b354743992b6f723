#pragma once
// How the 320x200 picture is drawn at the size of a window or a video frame, chosen by
// name (the setting "filter", the capture's --filter, the page's ?filter=): output/
// vga_scaler draws each.
#include <iterator>
#include <optional>
#include <string_view>

enum class PictureFilter { kSmooth, kSharp, kCrt };

// The names the filters are chosen by, in the order of PictureFilter.
inline constexpr const char* kPictureFilterNames[] = {"smooth", "sharp", "crt"};
inline constexpr int kPictureFilterCount = static_cast<int>(std::size(kPictureFilterNames));

inline const char* filter_name(PictureFilter filter) { return kPictureFilterNames[static_cast<int>(filter)]; }

// The filter of that name (exactly as in kPictureFilterNames), or none.
inline std::optional<PictureFilter> filter_from_name(std::string_view name) {
  for (int i = 0; i < kPictureFilterCount; ++i)
    if (name == kPictureFilterNames[i]) return static_cast<PictureFilter>(i);
  return std::nullopt;
}

// The one after `filter`, the first after the last (a key that cycles them).
inline PictureFilter next_filter(PictureFilter filter) {
  return static_cast<PictureFilter>((static_cast<int>(filter) + 1) % kPictureFilterCount);
}
