// The control panel of the fake effect library: what a test configures before the bridge loads the
// library, and what the library records of the bridge's calls. The library exports
// fakeEffectControl(); a test reaches the same panel by loading the same file itself.
//
// The fake effect behaves like a small VST 2.4 effect: numParams values kept per instance, one
// program bank of names, a chunk of bytes the test sets, an editor of 870 x 583 (on request, with
// an X display, a real child window), and processing out0 = 0.5 * in0, out1 = 0.25 * in1 (both inputs
// read before either output is written). Test code: allocates, locks a mutex per record.
#pragma once

#include "platform/vst/aeffect.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace tapestrine::fake_effect {

enum class Defect {
    NoDefect,
    Magic,  // wrong magic number
    NoDispatcher,
    NoProcessReplacing,
    NoGetParameter,
    NoSetParameter,
    NegativeParameterCount,
    HugeParameterCount,
    NegativeProgramCount,
};

struct Dispatch {
    AEffect* effect;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    void* ptr;
    float opt;
};

struct ProcessCall {
    AEffect* effect;
    float* inputs[2];
    float* outputs[2];
    VstInt32 frames;
    VstTimeInfo time;  // a copy of what audioMasterGetTime answered (zeros when it answered null)
    bool hadTime;
};

struct ChunkOffer {
    AEffect* effect;
    VstIntPtr size;
    std::vector<uint8_t> bytes;
};

struct Control {
    // Configuration, read when an effect is created (or, where noted, on each call).
    bool entryReturnsNull = false;
    Defect defect = Defect::NoDefect;
    VstInt32 numParams = 216;
    VstInt32 numPrograms = 1;
    VstInt32 flags = effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks;
    VstInt32 initialDelay = 0;
    // Host callback opcodes called with the new effect before the entry returns; the answers land
    // in entryAnswers.
    std::vector<VstInt32> callsDuringEntry;
    std::vector<VstIntPtr> entryAnswers;
    // Parameter names and labels by index (effGetParamName / effGetParamLabel); missing: "P<i>", "".
    std::vector<std::string> names;
    std::vector<std::string> labels;
    // Program names of the bank (effGetProgramName names the current one).
    std::vector<std::string> programNames{"First program"};
    // effGetChunk answers these bytes; the second and later calls answer chunkGrowth more.
    std::vector<uint8_t> chunk;
    VstIntPtr chunkGrowth = 0;
    // effSetChunk answers 0 and reports audioMasterUpdateDisplay when accepting, else -1.
    bool acceptChunks = true;
    // effGetParamDisplay fills the whole buffer without a terminating zero.
    bool displayWithoutTerminator = false;
    bool editorRectNull = false;
    bool editorOpenAnswersZero = false;
    // effEditOpen makes a real X11 child window in the parent it is given (needs a display).
    bool editorMakesWindow = false;

    // Records.
    mutable std::mutex mutex;
    std::vector<Dispatch> dispatches;
    std::vector<ProcessCall> processCalls;
    std::vector<std::vector<VstMidiEvent>> eventBlocks;
    std::vector<double> tempoAtEvents;                        // the host's tempo as effProcessEvents saw it
    std::vector<std::pair<VstInt32, float>> parameterWrites;  // every setParameter, in order
    std::vector<std::array<uint8_t, 9>> displayBuffers;       // first 9 bytes of each effGetParamDisplay buffer
    std::vector<ChunkOffer> chunksReceived;
    std::vector<std::string> programNamesReceived;
    int liveEffects = 0;
    int getChunkCalls = 0;
    AEffect* lastEffect = nullptr;
    unsigned long lastChildWindow = 0;  // X11 child window of the last editor opened, 0 without X

    std::vector<Dispatch> dispatchesOf(const AEffect* effect) const {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Dispatch> found;
        for (const Dispatch& d : dispatches)
            if (d.effect == effect) found.push_back(d);
        return found;
    }
    std::vector<VstInt32> opcodesOf(const AEffect* effect) const {
        std::vector<VstInt32> opcodes;
        for (const Dispatch& d : dispatchesOf(effect)) opcodes.push_back(d.opcode);
        return opcodes;
    }
    // Back to the defaults above with the records cleared; live effects are kept.
    void reset() {
        std::lock_guard<std::mutex> lock(mutex);
        entryReturnsNull = false;
        defect = Defect::NoDefect;
        numParams = 216;
        numPrograms = 1;
        flags = effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks;
        initialDelay = 0;
        callsDuringEntry.clear();
        entryAnswers.clear();
        names.clear();
        labels.clear();
        programNames = {"First program"};
        chunk.clear();
        chunkGrowth = 0;
        acceptChunks = true;
        displayWithoutTerminator = false;
        editorRectNull = false;
        editorOpenAnswersZero = false;
        editorMakesWindow = false;
        dispatches.clear();
        processCalls.clear();
        eventBlocks.clear();
        tempoAtEvents.clear();
        parameterWrites.clear();
        displayBuffers.clear();
        chunksReceived.clear();
        programNamesReceived.clear();
        getChunkCalls = 0;
        lastEffect = nullptr;
        lastChildWindow = 0;
    }
};

}  // namespace tapestrine::fake_effect

extern "C" tapestrine::fake_effect::Control* fakeEffectControl();
using FakeEffectControlProc = tapestrine::fake_effect::Control* (*)();
