// MidiCcMap: which ParameterIndex each MIDI control-change controller drives.
//
// 127 one-byte entries, indexed by controller number 0..126. An entry holds a host parameter
// (0..215), the tap-tempo pad (kTapPad, 217) or kEndMIDIparameters (218, unassigned). Any other
// byte (216, 219..255) can only come from outside (registry, settings file) and is treated as
// unassigned wherever an entry is used, so damaged contents never select an index outside the
// parameters or send host automation for one.
//
// Threads: entries are written on the GUI thread (learning, the settings file, reset) and read on
// the audio thread (processEvents); each entry is an atomic byte, so a reader sees either the old
// or the new byte. Nothing here allocates or blocks.
#pragma once

#include <atomic>
#include <cstdint>

#include "parameters/parameter_index.h"

namespace tapestrine::effect {

constexpr int32_t kMidiCcMapSize = 127;
// Learning, the lookup by parameter and the registry cover controllers 1..119; controller 0 is
// reached only through the settings file, and 120..127 are the channel-mode messages.
constexpr int32_t kFirstLearnableCc = 1;
constexpr int32_t kLastLearnableCc = 119;
constexpr int32_t kFirstChannelModeCc = 120;
// learnedCc when no controller has been heard while learning; also findMidiCC's "none".
constexpr uint8_t kNoController = 128;
constexpr uint8_t kUnassignedCc = kEndMIDIparameters;

// True for the indices a controller may drive: the host parameters and the tap-tempo pad.
constexpr bool isMidiTarget(int32_t index) noexcept {
    return (index >= 0 && index < kNumParams) || index == kTapPad;
}

class MidiCcMap {
public:
    MidiCcMap() noexcept { reset(); }
    MidiCcMap(const MidiCcMap&) = delete;
    MidiCcMap& operator=(const MidiCcMap&) = delete;

    // Every entry unassigned.
    void reset() noexcept;

    // The stored byte of controller cc; kUnassignedCc for a controller outside 0..126.
    uint8_t entry(int32_t cc) const noexcept;
    // Stores the byte as given (the settings file keeps what it read); ignored outside 0..126.
    void setEntry(int32_t cc, uint8_t value) noexcept;

    // The index controller cc drives, or -1 when it drives nothing (unassigned, a byte that is not
    // a MIDI target, or a controller outside 0..126).
    int32_t target(int32_t cc) const noexcept;

    // The lowest controller of 1..119 whose entry equals parameter; kNoController when none.
    int32_t find(int32_t parameter) const noexcept;

    // Learning's map step: parameter is removed from every controller of 1..119, then given to
    // learnedCc when that is one of them. A parameter that is not a MIDI target is only removed.
    void learn(int32_t parameter, int32_t learnedCc) noexcept;

private:
    std::atomic<uint8_t> entries_[kMidiCcMapSize];
};

}  // namespace tapestrine::effect
