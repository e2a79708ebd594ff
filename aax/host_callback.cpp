// The host callback table and the canDo table.
#include "aax/host_callback.h"

#include "aax/bridge_identity.h"

#include <cmath>
#include <cstring>

namespace tapestrine::bridge {

namespace {
struct CanDoRow {
    const char* text;
    VstIntPtr answer;
};

// Searched from the top; the effect asks "sendVstMidiEvent" when it resumes and registers for MIDI
// on a yes.
constexpr CanDoRow kCanDoTable[] = {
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

constexpr double kDefaultSampleRate = 44100.0;
constexpr VstInt32 kDefaultBlockSize = 1024;

EffectHostSide* hostSideOf(AEffect* effect) noexcept {
    return effect ? reinterpret_cast<EffectHostSide*>(effect->resvd1) : nullptr;
}

void copyText(void* ptr, const char* text) noexcept {
    if (ptr) std::memcpy(ptr, text, std::strlen(text) + 1);
}
}  // namespace

VstIntPtr canDoAnswer(const char* text) noexcept {
    if (!text) return 0;
    // strcmp stops at the first difference, so it reads at most a row's length + 1 bytes of text.
    for (const CanDoRow& row : kCanDoTable)
        if (std::strcmp(row.text, text) == 0) return row.answer;
    return 0;
}

void attachHostSide(AEffect* effect, EffectHostSide* host) noexcept {
    if (effect) effect->resvd1 = reinterpret_cast<VstIntPtr>(host);
}

VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) noexcept {
    EffectHostSide* host = hostSideOf(effect);
    switch (opcode) {
        case audioMasterAutomate:
            // NaN fails both comparisons and is dropped with the values outside 0..1.
            if (host && opt >= 0.0f && opt <= 1.0f) host->automateFromEffect(index, opt);
            return 0;
        case audioMasterVersion:
            return kHostVersion;
        case audioMasterCurrentId:
            return VstIntPtr(kUniqueId);
        case audioMasterPinConnected:
            return index >= 2 ? 1 : 0;  // 0 means connected
        case audioMasterGetTime:
            return host ? reinterpret_cast<VstIntPtr>(host->getHostTimeInfo()) : 0;
        case audioMasterGetSampleRate:
            return host ? VstIntPtr(host->hostSampleRate()) : VstIntPtr(kDefaultSampleRate);
        case audioMasterGetBlockSize:
            return host ? host->hostBlockSize() : kDefaultBlockSize;
        case audioMasterGetVendorString:
            copyText(ptr, kHostVendorString);
            return 0;
        case audioMasterGetProductString:
            copyText(ptr, kHostProductString);
            return 0;
        case audioMasterVendorSpecific:
            return 1;
        case audioMasterCanDo:
            return canDoAnswer(static_cast<const char*>(ptr));
        case audioMasterUpdateDisplay:
            if (host) host->effectUpdatedDisplay();
            return 0;
        default:
            // audioMasterIdle, audioMasterWantMidi, audioMasterSizeWindow, audioMasterBeginEdit,
            // audioMasterEndEdit and the rest: nothing to do, so no edit gesture reaches the host.
            return 0;
    }
}

}  // namespace tapestrine::bridge
