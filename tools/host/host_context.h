// The host side of the plug-in's callback: what an offline VST 2.4 host answers when a plug-in asks.
//
// Callers: the plug-in, through hostCallback(), on whichever thread it calls from (in this offline
// host that is always the thread that drives PluginInstance). The render loop moves the transport
// between blocks. Nothing here allocates after construction; logging writes one line to a FILE*.
//
// One HostContext serves one plug-in instance. The instance stores the context's address in
// AEffect::user once the entry point has returned; calls made from inside the entry point (before
// the host has the AEffect) reach the context through a thread-local set by PluginInstance.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/vst/aeffect.h"
#include "platform/vst/host_answers.h"

namespace tapestrine::host {

// Musical position and audio settings reported through audioMasterGetTime and friends.
struct Transport {
    double sampleRate = 48000.0;
    int32_t blockSize = 512;
    double tempo = 120.0;    // beats per minute
    double ppqStart = 0.0;   // quarter-note position of sample 0
    double samplePos = 0.0;  // advanced by the render loop after each block
    int32_t timeSigNumerator = 4;
    int32_t timeSigDenominator = 4;
    bool playing = true;
};

// How often the plug-in reported edits; tests read these.
struct EditCounters {
    int automate = 0;
    int beginEdit = 0;
    int endEdit = 0;
    int updateDisplay = 0;
    int lastAutomateIndex = -1;
    float lastAutomateValue = 0.0f;
};

class HostContext final : public vst::HostAnswers {
public:
    HostContext() noexcept;

    Transport transport;
    EditCounters edits;

    // Lines for Automate, BeginEdit, EndEdit and UpdateDisplay go to log (nullptr: no logging).
    void setLog(FILE* log) { log_ = log; }
    // Set while the render loop is inside processReplacing, so the plug-in sees the offline level.
    void setProcessing(bool processing) { processing_ = processing; }

    // handle (HostAnswers) answers the plug-in's calls.

    // The time info as it stands now (samplePos, ppq and bar derived from the transport).
    const VstTimeInfo& timeInfo() noexcept;

private:
    // This host's answers beyond the shared ones (host_answers.h).
    VstIntPtr automate(AEffect* effect, VstInt32 index, float value) noexcept override;
    VstIntPtr updateDisplay(AEffect* effect) noexcept override;
    VstIntPtr currentId(AEffect* effect) noexcept override;
    VstTimeInfo* hostTimeInfo(AEffect* effect) noexcept override;
    double hostSampleRate(AEffect* effect) noexcept override { return transport.sampleRate; }
    VstIntPtr hostBlockSize(AEffect* effect) noexcept override { return transport.blockSize; }
    VstIntPtr otherOpcode(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                          float opt) noexcept override;

    void logLine(const char* what, VstInt32 index, float value, bool withValue) noexcept;

    FILE* log_ = nullptr;
    bool processing_ = false;
    VstTimeInfo time_{};
};

// The audioMasterCallback handed to every plug-in this host creates.
VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) noexcept;

// While a plug-in's entry point runs, its callbacks carry an AEffect the host has not seen yet
// (or none at all); this scope routes them to the context being created. Nesting is not needed.
class ConstructionScope {
public:
    explicit ConstructionScope(HostContext& context);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace tapestrine::host
