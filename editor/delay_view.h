// How the editor reads the effect's delay mode and zoom level: the SYNC threshold of
// kTimeTempoSync and the zoom levels of kZoomDelay (raw 0-18). The effect stores the mode as 0
// (TIME), 0.5 (NOTE) or 1 (SYNC).
//
// Constants only: any thread, no allocation.
#pragma once

#include <cstdint>

#include "parameters/parameter_index.h"
#include "parameters/parameter_table.h"

namespace tapestrine::editor {

// kTimeTempoSync at or above this is SYNC mode, where the host's tempo rules.
inline constexpr float kSyncModeFrom = 0.9f;

// Zoom levels: 0-5 the TIME ranges of 100 .. 8000 ms (5 the whole buffer), 6 one beat, 7-17 one to
// eleven bars (6 + n: n bars), the largest (ZoomDel's maximum, 18) the whole delay buffer.
inline constexpr int8_t kLastTimeZoom = 5;
inline constexpr int8_t kOneBeatZoom = 6;
inline constexpr int8_t kWholeBufferZoom = static_cast<int8_t>(parameterMaximum(kZoomDelay));

}  // namespace tapestrine::editor
