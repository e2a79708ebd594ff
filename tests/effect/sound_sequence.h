// What hosts do to a playing effect, as steps of a seeded random sequence: parameter sets from the
// host's thread and from its audio thread between blocks, several of them before one block (a
// controller surface recalling a scene, a host writing many automated values at one position),
// learned MIDI controllers in one event list, programs loaded by the host's chunks, the editor's
// files and a program chosen from the bank, the host's own tempo (or none), suspend, a new rate and
// resume, blocks, and a host that stops calling process without suspending, for less or more than
// the stall limit (and then reads a text or saves, makes changes, or its audio thread comes late and
// sets before its blocks). Most sets move the timing parameters (TimeMode, Tempo, Note, ZoomDel, the delays) and the
// LFO's tempo lock (its switch, NumMod, DenomMod, FreqMod); a few any host parameter.
//
// A step says what it does in words (describe), so a failing sequence reads as what happened.
// Test code only; it allocates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/effect/program_loads.h"
#include "tests/effect/supported_rates.h"
#include "tests/support/random_check.h"

namespace soundtest {

enum class StepKind : uint8_t {
    kSets,         // `sets`, one after another with no block between them; on the audio thread when audioThread
                   // (during a pause: the host's audio thread come late, its blocks after them)
    kMidi,         // `sets` as learned controllers (index: controller, value: 0..127) in one event list
    kProgramLoad,  // program `index`, brought by `load`
    kHostTempo,    // value: the tempo the host reports in BPM; 0: it reports none
    kBlocks,       // `count` blocks
    kSuspend,
    kResume,
    kRate,         // value: the new rate
    kPause,        // the host stops calling process (or goes on not calling it) for `count` ms, then reads
                   // the text of `index` (none: -1)
    kSave,         // the host saves the bank chunk
};

struct Set {
    int32_t index = 0;
    float value = 0.0f;
};

struct Step {
    StepKind kind = StepKind::kBlocks;
    std::vector<Set> sets;
    ProgramLoad load = ProgramLoad::kBankChunk;
    int32_t index = 0;
    float value = 0.0f;
    int count = 1;
    bool audioThread = false;
    // Blocks that follow the step: the host plays on (none while suspended or paused).
    int blocksAfter = 0;
};

// Learned controllers of every sequence: controller and the parameter it drives.
using randomcheck::LearnedController;
extern const LearnedController kLearnedControllers[];
extern const int kLearnedControllerCount;

// A sequence and how its run starts: the rate, the block size, the host's first tempo (0: none) and
// whether the host resumes the new instance before its first block (a few hosts never do).
struct Sequence {
    float rate = 44100.0f;
    int32_t blockSize = 512;
    double hostBpm = 120.0;
    bool resumed = true;
    std::vector<Step> steps;
};

// The sequence of a seed at a rate: the same seed and rate always give the same steps.
Sequence sequenceOf(uint32_t seed, float rate);

std::string describe(const Step& step);
std::string describeStart(const Sequence& sequence);

}  // namespace soundtest
