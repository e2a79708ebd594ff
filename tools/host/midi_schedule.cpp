// MIDI events on the render timeline. See midi_schedule.h.
#include "tools/host/midi_schedule.h"

#include <algorithm>
#include <cstddef>

namespace tapestrine::host {

// stable_sort keeps same-frame events in their given order. records_ is built parallel to the
// sorted events_, so an event's index in events_ also picks its record.
MidiSchedule::MidiSchedule(std::vector<TimedMidi> events) : events_(std::move(events)) {
    std::stable_sort(events_.begin(), events_.end(),
                     [](const TimedMidi& a, const TimedMidi& b) { return a.frame < b.frame; });
    records_.resize(events_.size());
    for (size_t i = 0; i < events_.size(); ++i) {
        VstMidiEvent& record = records_[i];
        record = VstMidiEvent{};
        record.type = kVstMidiType;
        record.byteSize = sizeof(VstMidiEvent);
        // Only the three message bytes are set. The other fields stay zero from the
        // value-initialization above, except deltaFrames, which eventsFor sets.
        for (size_t b = 0; b < 3; ++b) record.midiData[b] = static_cast<char>(events_[i].bytes[b]);
    }
    // The list's head and one pointer per event: a host allocates the pointer array past the
    // two that VstEvents declares.
    listStorage_.assign(offsetof(VstEvents, events) + std::max<size_t>(events_.size(), 2) * sizeof(VstEvent*), 0);
}

// Example: events at frames 0, 500 and 520 with start 512 and frames 512. lower_bound skips to
// 520, the loop stops at 1024, and one event is sent with deltaFrames 8.
VstEvents* MidiSchedule::eventsFor(int64_t start, int32_t frames) noexcept {
    if (events_.empty()) return nullptr;
    const auto first = std::lower_bound(events_.begin(), events_.end(), start,
                                        [](const TimedMidi& e, int64_t frame) { return e.frame < frame; });
    auto* list = reinterpret_cast<VstEvents*>(listStorage_.data());
    VstEvent** slots = list->events;  // room for every event, past the two declared
    VstInt32 count = 0;
    // count can reach events_.size() at most, which the list storage was sized for.
    for (auto it = first; it != events_.end() && it->frame < start + frames; ++it, ++count) {
        VstMidiEvent& record = records_[static_cast<size_t>(it - events_.begin())];
        // Each call rewrites deltaFrames in the shared record, so the list from the previous call
        // no longer holds.
        record.deltaFrames = static_cast<VstInt32>(it->frame - start);
        slots[count] = reinterpret_cast<VstEvent*>(&record);
    }
    list->numEvents = count;
    // Returns null when no event falls in the block, not an empty list.
    return count > 0 ? list : nullptr;
}

// Uses the same lower_bound as eventsFor: the events at or after frame, which a render ending at
// frame never sends.
size_t MidiSchedule::countFrom(int64_t frame) const noexcept {
    const auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                        [](const TimedMidi& e, int64_t f) { return e.frame < f; });
    return static_cast<size_t>(events_.end() - first);
}

}  // namespace tapestrine::host
