// The MIDI event block.
#include "aax/midi_event_block.h"

#include <cstring>

namespace tapestrine::bridge {

MidiEventBlock::MidiEventBlock() : list_(std::make_unique<List>()), records_(new VstMidiEvent[kCapacity]()) {
    list_->numEvents = 0;
    list_->reserved = 0;
    // Each pointer slot is bound once to its own record, so add fills records and bumps the count
    // and never touches the pointer array.
    for (VstInt32 i = 0; i < kCapacity; ++i) list_->events[i] = reinterpret_cast<VstEvent*>(&records_[size_t(i)]);
}

MidiEventBlock::~MidiEventBlock() = default;

void MidiEventBlock::clear() noexcept {
    list_->numEvents = 0;
}

bool MidiEventBlock::add(const uint8_t* data, int size, VstInt32 samplePosition) noexcept {
    if (list_->numEvents >= kCapacity || !data || size < 1 || size > 4) return false;
    VstMidiEvent& record = records_[size_t(list_->numEvents)];
    // Records are reused across blocks: zeroing first means a 2-byte message written over an
    // earlier 3-byte one leaves no stale third byte.
    std::memset(&record, 0, sizeof record);
    record.type = kVstMidiType;
    record.byteSize = VstInt32(sizeof(VstMidiEvent));
    record.deltaFrames = samplePosition;
    std::memcpy(record.midiData, data, size_t(size));
    ++list_->numEvents;
    return true;
}

VstInt32 MidiEventBlock::count() const noexcept {
    return list_->numEvents;
}

VstEvents* MidiEventBlock::events() noexcept {
    // The cast relies on List matching VstEvents' layout, as the header's static_assert checks.
    return reinterpret_cast<VstEvents*>(list_.get());
}

}  // namespace tapestrine::bridge
