// The texts of the LCD's two lines for one control tag: the value line (12 character cells of the
// big font, as a plain text or as raw alternating character and separator cells) and the hint line
// (35 columns). Every value is read back from the effect (getParameterInternal), so a readout shows
// what the effect made of a value; the zoom range and the edit row are the editor's own and are
// passed in.
//
// composeReadout knows the texts only; the editor's showParameter adds what a readout also drives
// (digit rows, the time-mode switch, the edit row) and the about animation.
//
// Callers: the editor's showParameter on the GUI thread. Reads the effect without side effects;
// no allocation.
#pragma once

#include <cstdint>

class VEK417;

namespace tapestrine::editor {

// Room of each line's text: the longest value text is 23 raw cells, the longest hint 36 bytes.
constexpr int kReadoutBytes = 56;

struct Readout {
    enum class Line : uint8_t {
        Keep,   // the line stays as it is
        Text,   // valueText goes to the value line as a plain text (empty: the line goes blank)
        Cells,  // valueText is a raw cell string
    };
    Line value = Line::Keep;
    bool hasHint = false;
    char valueText[kReadoutBytes] = {};
    char hint[kReadoutBytes] = {};
};

// The editor's own state that a readout shows.
struct ReadoutState {
    int8_t zoomIndex;  // the raw zoom range 0..18; anything else shows a blank value line
    int8_t editRow;    // the selected edit row 0..10; anything else shows a blank value line
};

// The readout of tag 0..357; for any other tag (the about display included) both lines are kept.
void composeReadout(VEK417& effect, int32_t tag, const ReadoutState& state, Readout& out);

// The per-tap readouts (readout_taps.cpp): true when tag is a tap parameter 24..191 or 193..200, a
// graph-bar alias 219..306 or a delay stepper 313..328, with out filled.
bool composeTapReadout(VEK417& effect, int32_t tag, Readout& out);

}  // namespace tapestrine::editor
