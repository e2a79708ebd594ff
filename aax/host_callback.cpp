// The bridge's host answers and its canDo table.
#include "aax/host_callback.h"

#include "aax/bridge_identity.h"
#include "platform/vst/host_answers.h"

#include <iterator>

namespace tapestrine::bridge {

namespace {
// Searched from the top; the effect asks "sendVstMidiEvent" when it resumes and registers for MIDI
// on a yes.
constexpr vst::CanDoRow kCanDoTable[] = {
    {"sendVstEvents", 1},
    {"sendVstMidiEvent", 1},
    {"sendVstTimeInfo", 1},
    {"receiveVstEvents", 0},
    {"receiveVstMidiEvent", 0},
    {"receiveVstTimeInfo", 0},
    {"reportConnectionChanges", 0},
    {"acceptIOChanges", 0},
    {"sizeWindow", 0},
    {"asyncProcessing", 0},
    {"offline", 0},
    {"supplyIdle", 1},
    {"supportShell", 0},
};

constexpr vst::HostIdentity kBridgeIdentity{
    kHostVersion, kHostVendorString, kHostProductString, 0, kCanDoTable, std::size(kCanDoTable), 0,
};

constexpr double kDefaultSampleRate = 44100.0;
constexpr VstInt32 kDefaultBlockSize = 1024;

EffectHostSide* hostSideOf(AEffect* effect) noexcept {
    return effect ? reinterpret_cast<EffectHostSide*>(effect->resvd1) : nullptr;
}

// What the bridge adds to the shared answers: the processor found through AEffect.resvd1, or the
// defaults without one.
class BridgeHostAnswers final : public vst::HostAnswers {
public:
    constexpr BridgeHostAnswers() noexcept : HostAnswers(kBridgeIdentity) {}

private:
    VstIntPtr automate(AEffect* effect, VstInt32 index, float value) noexcept override {
        // NaN fails both comparisons and is dropped with the values outside 0..1.
        EffectHostSide* host = hostSideOf(effect);
        if (host && value >= 0.0f && value <= 1.0f) host->automateFromEffect(index, value);
        return 0;
    }
    VstIntPtr updateDisplay(AEffect* effect) noexcept override {
        if (EffectHostSide* host = hostSideOf(effect)) host->effectUpdatedDisplay();
        return 0;
    }
    VstIntPtr currentId(AEffect*) noexcept override { return VstIntPtr(kUniqueId); }
    VstTimeInfo* hostTimeInfo(AEffect* effect) noexcept override {
        EffectHostSide* host = hostSideOf(effect);
        return host ? host->getHostTimeInfo() : nullptr;
    }
    double hostSampleRate(AEffect* effect) noexcept override {
        EffectHostSide* host = hostSideOf(effect);
        return host ? host->hostSampleRate() : kDefaultSampleRate;
    }
    VstIntPtr hostBlockSize(AEffect* effect) noexcept override {
        EffectHostSide* host = hostSideOf(effect);
        return host ? host->hostBlockSize() : kDefaultBlockSize;
    }
    VstIntPtr otherOpcode(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float) noexcept override {
        switch (opcode) {
            case audioMasterPinConnected:
                return index >= 2 ? 1 : 0;  // 0 means connected
            case audioMasterVendorSpecific:
                return 1;
            default:
                // audioMasterIdle, audioMasterWantMidi, audioMasterSizeWindow, audioMasterBeginEdit,
                // audioMasterEndEdit and the rest: nothing to do, so no edit gesture reaches the host.
                return 0;
        }
    }
};

// Stateless: one object answers every effect the bridge loads, from any thread.
BridgeHostAnswers bridgeAnswers;
}  // namespace

VstIntPtr canDoAnswer(const char* text) noexcept {
    return bridgeAnswers.canDo(text);
}

void attachHostSide(AEffect* effect, EffectHostSide* host) noexcept {
    if (effect) effect->resvd1 = reinterpret_cast<VstIntPtr>(host);
}

VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) noexcept {
    return bridgeAnswers.handle(effect, opcode, index, value, ptr, opt);
}

}  // namespace tapestrine::bridge
