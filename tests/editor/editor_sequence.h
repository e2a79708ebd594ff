// What hosts and users do around the editor, as steps of a seeded random sequence: the editor
// opened, closed and switched between its views; programs loaded by every path (the host's chunks,
// a program chosen from the bank, the editor's files, program menu, rocker and memory); host sets of
// the timing parameters, the delays and the levels from the host's thread or from its audio thread
// between blocks; the host's own tempo; ramps of either, many sets with blocks and idles among them;
// learned MIDI controllers; the user's drags and clicks in the editor; blocks and idles.
//
// A step says what it does in words (describe), so a failing sequence reads as what happened.
// Test code only; it allocates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/random_check.h"

namespace editortest {

enum class StepKind : uint8_t {
    kOpen,
    kClose,
    kSwitchView,   // a click on the graph button
    kProgramLoad,  // index: the program; load: how
    kStoreMemo,    // a click on the preset row's store A
    kRecallMemo,   // a click on recall A
    kHostSet,      // index, value; audioThread: between blocks on the host's audio thread
    kHostTempo,    // value: the host's tempo in BPM, 0 for none
    kRamp,         // index (or -1: the host's tempo), value to `to` over `count` blocks
    kMidi,         // index: the controller, value: 0..127; the events on the audio thread, then a block
    kUserDrag,     // index: the control's tag, dx and dy: where the mouse goes before it lets go
    kBlocks,       // count blocks
    kIdles,        // count idles
};
inline constexpr int kStepKinds = int(StepKind::kIdles) + 1;

// The ways a program reaches the effect (beside the memory): the host's chunks and a program chosen
// from the bank on the host's thread; the editor's files, program menu and rocker on the GUI thread.
enum class LoadPath : uint8_t {
    kBankChunk,
    kProgramChunk,
    kChosenProgram,
    kBankFile,
    kPresetFile,
    kProgramMenu,
    kRocker
};

struct Step {
    StepKind kind = StepKind::kIdles;
    LoadPath load = LoadPath::kBankChunk;
    int32_t index = 0;  // the program (the rocker: its direction), parameter, controller or tag
    float value = 0.0f;
    float to = 0.0f;
    int count = 1;  // blocks, idles, a ramp's blocks, the rocker's clicks
    bool audioThread = false;
    // Blocks and ramps: an idle after every `every`-th block, at the block's `turnAt`-th read of the
    // tick count on the audio thread (0: after the block), so between its start and its end.
    int every = 1;
    int turnAt = 0;
    int dx = 0;
    int dy = 0;
    // Blocks that follow the step, each with an idle while the window is open: the host plays on.
    int blocksAfter = 0;
};

// Learned controllers of every sequence: controller and the parameter it drives.
using randomcheck::LearnedController;
extern const LearnedController kLearnedControllers[];
extern const int kLearnedControllerCount;

// The sequence of a seed: the same seed always gives the same steps.
std::vector<Step> sequenceOf(uint32_t seed);

std::string describe(const Step& step);

}  // namespace editortest
