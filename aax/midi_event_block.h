// The VstEvents block the bridge hands the effect each block: room for 65,536 MIDI events, each
// pointer with its own VstMidiEvent record, all allocated once and reused.
//
// Callers: construction allocates (host thread); clear and add run on the audio thread and
// neither allocate nor lock.
#pragma once

#include "platform/vst/aeffect.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tapestrine::bridge {

class MidiEventBlock {
public:
    static constexpr VstInt32 kCapacity = 65536;

    MidiEventBlock();
    ~MidiEventBlock();
    MidiEventBlock(const MidiEventBlock&) = delete;
    MidiEventBlock& operator=(const MidiEventBlock&) = delete;

    void clear() noexcept;
    // Appends a short message (1-4 bytes) at a sample position of the block. A longer message
    // (system exclusive) or one beyond the capacity is dropped: false.
    bool add(const uint8_t* data, int size, VstInt32 samplePosition) noexcept;
    VstInt32 count() const noexcept;
    VstEvents* events() noexcept;

private:
    // VstEvents with its full pointer array.
    struct List {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[kCapacity];
    };
    static_assert(offsetof(List, reserved) == offsetof(VstEvents, reserved) &&
                      offsetof(List, events) == offsetof(VstEvents, events),
                  "the list must read as VstEvents");

    std::unique_ptr<List> list_;
    std::unique_ptr<VstMidiEvent[]> records_;
};

}  // namespace tapestrine::bridge
