// Areas of the editor window that the Wine editor tests compare, and those that change by
// themselves (the level meters, their lamps, the MIDI lamp and the lines that scroll the about
// text or show hover hints by the clock), which a comparison of two windows leaves out.
#pragma once

#include <vector>

#include "picture_compare.h"
#include "preset/preset_row_layout.h"

namespace wineditor {

// The eight tap rows (their delay-time bars among them).
constexpr Area kTapRows{0, 192, 870, 480};
// The display: the graph view's stems; in the normal view its meters, lamps and readout lines.
constexpr Area kDisplay{225, 40, 531, 113};

// The normal view's display: the two meters with their clip lamps, the MIDI lamp, and the value
// and hint lines.
constexpr Area kMeters{246, 40, 396, 75};
constexpr Area kMidiLamp{225, 110, 251, 121};
constexpr Area kValueLine{225, 80, 434, 96};
constexpr Area kHintLine{225, 98, 434, 105};

// The first control of a kind in the preset row (its rocker, its hint line whose text follows the
// hover and the clock).
inline Area presetRowArea(tapestrine::presetrow::RowControl kind) {
    for (const tapestrine::presetrow::RowEntry& entry : tapestrine::presetrow::kPresetRow)
        if (entry.kind == kind)
            return {int(entry.place.left), int(entry.place.top), int(entry.place.right), int(entry.place.bottom)};
    return {0, 0, 0, 0};
}

// What changes by itself in a view: the display's moving parts in the normal view; the preset row's
// hint line in both.
inline std::vector<Area> movingAreas(bool graphView) {
    std::vector<Area> areas{presetRowArea(tapestrine::presetrow::RowControl::kHintLine)};
    if (!graphView) areas.insert(areas.end(), {kMeters, kMidiLamp, kValueLine, kHintLine});
    return areas;
}

}  // namespace wineditor
