// One run of a sequence (sound_sequence.h) over a live effect, and the check at its end: a new
// instance at the live one's rate, restored from the live one's bank chunk, must read back, show and
// play what the live one does.
// - Right after the restore (the live one as the sequence left it: playing, paused or suspended;
//   the new one as a host restoring a session leaves it, resumed or suspended likewise): every host
//   read-back (getParameter), display text, working value and engine read-back (tempo, bar span,
//   the taps' delays in milliseconds, note units and fractions) equal.
// - Then both play the same seconds from silent lines (a suspend and a resume each, a host that stops
//   and starts its transport): an impulse and the whole line's length after it, bit for bit equal;
//   after which every read-back and text is compared once more.
//
// The host's audio thread is a LockStepAudio, so a run is the same every time. Test code only; it
// allocates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/effect/program_loads.h"
#include "tests/effect/sound_sequence.h"

namespace soundtest {

// What did not match.
struct Finding {
    enum class Kind { kReadBack, kText, kShown, kEngineReadBack, kSound };
    Kind kind = Kind::kSound;
    int32_t index = -1;          // the parameter or read-back; -1 for the sound
    bool afterPlaying = false;   // found once both had played
    std::string text;            // what and where, in words

    bool sameAs(const Finding& other) const {
        return kind == other.kind && index == other.index && afterPlaying == other.afterPlaying;
    }
};

// Makes ahead the loads the sequence's program loads need.
void prepareLoads(ProgramSource& programs, const Sequence& sequence);

// Runs the sequence and checks it: every finding, in order; with `sought`, the run stops comparing at
// the first finding like it. The registry and clock seams are the run's own meanwhile and nullptr
// after it.
std::vector<Finding> runSequence(const Sequence& sequence, const ProgramSource& programs,
                                 const Finding* sought = nullptr);

}  // namespace soundtest
