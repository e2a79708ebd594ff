// MidiCcMap: see midi_cc_map.h. Every access is a relaxed atomic byte: readers need each entry
// whole, not ordered against anything else.
#include "effect/midi_cc_map.h"

namespace tapestrine::effect {

namespace {

// Controllers 0..126 only, so a negative cc or one of 127 or more never indexes entries_.
bool inMap(int32_t cc) noexcept {
    return cc >= 0 && cc < kMidiCcMapSize;
}

}  // namespace

void MidiCcMap::reset() noexcept {
    for (std::atomic<uint8_t>& e : entries_) e.store(kUnassignedCc, std::memory_order_relaxed);
}

uint8_t MidiCcMap::entry(int32_t cc) const noexcept {
    return inMap(cc) ? entries_[cc].load(std::memory_order_relaxed) : kUnassignedCc;
}

void MidiCcMap::setEntry(int32_t cc, uint8_t value) noexcept {
    if (inMap(cc)) entries_[cc].store(value, std::memory_order_relaxed);
}

int32_t MidiCcMap::target(int32_t cc) const noexcept {
    const int32_t index = entry(cc);
    // A damaged byte such as 216 or 219 is not a MIDI target and gives -1.
    return isMidiTarget(index) ? index : -1;
}

int32_t MidiCcMap::find(int32_t parameter) const noexcept {
    for (int32_t cc = kFirstLearnableCc; cc <= kLastLearnableCc; ++cc)
        if (entry(cc) == parameter) return cc;
    return kNoController;
}

void MidiCcMap::learn(int32_t parameter, int32_t learnedCc) noexcept {
    // The clear runs before the set on the same controller, so re-learning the controller the
    // parameter already holds leaves it held; a learnedCc of kNoController (128) lies outside
    // 1..119, so the parameter is only removed.
    for (int32_t cc = kFirstLearnableCc; cc <= kLastLearnableCc; ++cc) {
        if (entry(cc) == parameter) setEntry(cc, kUnassignedCc);
        if (cc == learnedCc && isMidiTarget(parameter)) setEntry(cc, static_cast<uint8_t>(parameter));
    }
}

}  // namespace tapestrine::effect
