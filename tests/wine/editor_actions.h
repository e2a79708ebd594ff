// What Windows hosts and their users do to the plug-in while its editor opens and closes, as steps
// of a seeded random sequence: program changes by every path a host and the preset row have, host
// sets of the timing parameters, delays and levels (between idles, or between blocks as a host's
// audio thread makes them), host tempo changes and ramps with blocks, learned MIDI controllers,
// mouse edits in the window, the view switch and the window's closing and opening.
//
// Each step is a plain value: a sequence can be replayed, shortened and printed. Performing a step
// drives the plug-in DLL through its VST 2.4 interface and posted window input only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio_thread.h"
#include "editor_session.h"

namespace wineditor {

enum class Step : uint8_t {
    OpenEditor,
    CloseEditor,
    SwitchView,       // the display's graph button
    BankChunk,        // effSetChunk of the bank as the session first saved it, program a current
    ProgramChunk,     // effSetChunk (program) of the bank as it is now, program a current
    HostProgram,      // effSetProgram 0, the one program the effect declares
    RockerStep,       // the preset row's rocker, a = -1 or +1
    HostSet,          // setParameter(a, value)
    HostTempo,        // the host's tempo a BPM, then b blocks
    HostTempoRamp,    // the host's tempo from a to b BPM, a step before each of 100 blocks
    TempoRamp,        // Tempo set on the audio thread between blocks, a to b BPM over 300 blocks
    MidiControl,      // control change a with value b before a block
    LearnController,  // MIDI learn in the window: controller a onto the tempo stepper
    DragKnob,         // knob a dragged b pixels
    ClickButton,      // button a clicked
    Blocks,           // a blocks
};

struct Action {
    Step step;
    int32_t a = 0;
    int32_t b = 0;
    float value = 0.0f;
    bool betweenBlocks = false;  // HostSet: between two blocks rather than between two idles
};

// What a sequence runs on: the host with the plug-in and its window, its audio thread, the bank as
// the session first saved it, and the view the window shows (it keeps it while closed).
struct SequenceHost {
    EditorSession& session;
    AudioThread& audio;
    std::vector<uint8_t> firstBank;
    bool graphView = false;
};

// The controllers the map in the registry assigns before each instance is created, and the one
// LearnController teaches; MidiControl sends these.
struct MappedController {
    int32_t controller;
    int32_t parameter;
};
const std::vector<MappedController>& mappedControllers();
inline constexpr int32_t kLearnedController = 30;

// Writes the controller map where the effect reads it at creation (the registry), replacing any
// map an earlier instance saved; removeControllerMap leaves no map there, as before a first run.
void writeControllerMap();
void removeControllerMap();

// A sequence of about `length` steps from `seed`, ending with the window closed after some steps of
// the host; the same seed gives the same sequence everywhere.
std::vector<Action> randomSequence(uint64_t seed, int length);

// One readable line for a step; programNames are the factory programs' names.
std::string describe(const Action& action, const std::vector<std::string>& programNames);

// Performs a step. Steps that need the window (or a view) do nothing while it is closed (or in
// the other view): a shortened sequence stays runnable.
void perform(SequenceHost& host, const Action& action);

}  // namespace wineditor
