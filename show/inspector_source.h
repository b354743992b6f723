#pragma once
// The show's side of the inspector overlay and the window title: which effect plays,
// where the song is, the syncs heard and the song's whole timeline.
#include "viewer/inspector_view.h"

InspectorView show_inspector_view();
