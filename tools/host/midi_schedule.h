// MIDI events placed on the timeline of a render, handed to the plug-in block by block.
//
// Callers: the Renderer (render_loop.h) on the thread that drives the plug-in. The constructor
// lays out every event once as a host would (VstMidiEvent records and one VstEvents list with room
// for all of them); eventsFor then only fills pointers, so it allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/vst/aeffect.h"

namespace tapestrine::host {

struct TimedMidi {
    int64_t frame = 0;  // frame of the render at which the message takes effect
    std::array<uint8_t, 3> bytes{};
};

class MidiSchedule {
public:
    MidiSchedule() = default;
    // Events are sorted by frame; events on the same frame keep their order.
    explicit MidiSchedule(std::vector<TimedMidi> events);

    bool empty() const { return events_.empty(); }

    // The events of frames [start, start + frames) with deltaFrames relative to start, or null
    // when there are none. The list stays valid until the next call.
    VstEvents* eventsFor(int64_t start, int32_t frames) noexcept;

    // Events whose frame lies at or after `frame` (never sent when the render ends there).
    size_t countFrom(int64_t frame) const noexcept;

private:
    std::vector<TimedMidi> events_;
    std::vector<VstMidiEvent> records_;
    std::vector<uint8_t> listStorage_;
};

}  // namespace tapestrine::host
