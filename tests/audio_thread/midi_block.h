// The MIDI a test host hands over before each block: every controller 1-119 with a value that moves
// from block to block (0, 64, 127), a note on and off and a pitch bend, spread over the block.
//
// Test-only. Construction allocates the events; send() rewrites them in place and allocates nothing,
// so it may run on a watched audio thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vst/aeffect.h"

namespace tapestrine::test {

constexpr int kFirstController = 1;
constexpr int kLastController = 119;

class MidiBlock {
public:
    MidiBlock() {
        const int count = kLastController - kFirstController + 1 + 3;
        events_.resize(size_t(count));
        // VstEvents carries its pointers inline: room for count of them.
        storage_.resize(sizeof(VstEvents) + sizeof(VstEvent*) * size_t(count));
        auto* list = reinterpret_cast<VstEvents*>(storage_.data());
        list->numEvents = count;
        list->reserved = 0;
        for (int i = 0; i < count; ++i) {
            VstMidiEvent& e = events_[size_t(i)];
            e = VstMidiEvent{};
            e.type = kVstMidiType;
            e.byteSize = sizeof(VstMidiEvent);
            list->events[i] = reinterpret_cast<VstEvent*>(&e);
        }
    }

    // effProcessEvents with this block's messages, placed inside frames.
    void send(AEffect* effect, int64_t block, int32_t frames) noexcept {
        const char value = static_cast<char>((block % 3) * 127 / 2);
        const auto at = [frames](size_t i) { return static_cast<VstInt32>(int64_t(i) * 7 % frames); };
        size_t i = 0;
        for (int cc = kFirstController; cc <= kLastController; ++cc, ++i) set(i, at(i), 0xB0, char(cc), value);
        set(i, at(i), 0x90, 60, 100);
        ++i;
        set(i, at(i), 0x80, 60, 0);
        ++i;
        set(i, at(i), 0xE0, 0, value);
        effect->dispatcher(effect, effProcessEvents, 0, 0, storage_.data(), 0.0f);
    }

private:
    void set(size_t i, VstInt32 delta, int status, char data1, char data2) noexcept {
        VstMidiEvent& e = events_[i];
        e.deltaFrames = delta;
        e.midiData[0] = static_cast<char>(status);
        e.midiData[1] = data1;
        e.midiData[2] = data2;
    }

    std::vector<VstMidiEvent> events_;
    std::vector<char> storage_;
};

}  // namespace tapestrine::test
