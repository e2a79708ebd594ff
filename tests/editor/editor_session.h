// One run of a sequence of steps (editor_sequence.h) over an effect and its editor in a real X11
// window, and the checks on the pictures the editor draws:
// - the first frame of every open, before any idle, equals the picture once idles have settled it;
// - at the end, once blocks and idles have settled the live window, its picture equals that of a
//   freshly opened editor, in both views. The fresh editor belongs to a second effect restored
//   from the live one's bank chunk, with the same view and edit row: the editor object keeps state
//   across its own close and open (the zoom's scale among it), so reopening the same editor could
//   repeat a stale picture instead of showing the state.
// The level meters, the clip and MIDI lamps, the display's value and hint lines (the about text
// scrolls there, and they follow the mouse) and the preset row's hint line are left out.
//
// The host's audio thread is a LockStepAudio (lockstep_audio.h), so a run is the same every time:
// an idle can fall inside a block, where the seed puts it. The user's input goes through the frame's
// mouse handlers; the X server's pointer stays outside the window, so nothing is hovered.
//
// Test code only; it allocates.
#pragma once

#include <string>
#include <vector>

#include "tests/editor/editor_sequence.h"
#include "tests/editor/picture_difference.h"
#include "tests/effect/program_loads.h"

class RecordingHost;
class VEK417;

namespace guitest {
class HostWindow;
}

namespace editortest {

// A picture that did not match, and in which check.
struct Finding {
    // kFreshStateDiffers: the fresh editor differs and so does the fresh effect's state, restored
    // from the live one's chunk: what was saved does not restore what ran.
    enum class Kind { kFirstFrame, kNotSettled, kFreshDiffers, kFreshStateDiffers };
    Kind kind = Kind::kFirstFrame;
    bool graphView = false;
    Difference difference;
    int32_t control = -1;  // the tag of the control under the first differing pixel; -1 none
    std::string text;      // where and what, in words

    // The same fault for shortening and for the report: the same check in the same view, first seen
    // in the same control or, for the tap rows, the same column.
    bool sameAs(const Finding& other) const {
        return kind == other.kind && graphView == other.graphView && columnOf(control) == columnOf(other.control);
    }

private:
    // The per-tap parameters 24..191 come in runs of eight, one per tap: the first of the run.
    static int32_t columnOf(int32_t tag) {
        constexpr int32_t kFirstTapTag = 24, kLastTapTag = 191, kTaps = 8;
        return tag >= kFirstTapTag && tag <= kLastTapTag ? kFirstTapTag + (tag - kFirstTapTag) / kTaps * kTaps : tag;
    }
};

// Makes ahead the loads the steps' program loads need (the rocker's come from the bank itself).
void prepareLoads(ProgramSource& programs, const std::vector<Step>& steps);

// Runs steps in window and checks them: what every check found, in order; with `sought`, the run
// ends at the first finding like it. The registry and clock seams are the run's own meanwhile and
// nullptr after it.
std::vector<Finding> runSequence(const std::vector<Step>& steps, guitest::HostWindow& window,
                                 const ProgramSource& programs, const Finding* sought = nullptr);

}  // namespace editortest
