// Answers of the offline host to its plug-in. See host_context.h.
#include "tools/host/host_context.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace tapestrine::host {
namespace {

// Given both through kIdentity and by hostCallback when a call reaches no context.
constexpr VstIntPtr kHostVstVersion = 2400;
constexpr VstIntPtr kHostVendorVersion = 1;
constexpr const char* kHostVendor = "Tapestrine";
constexpr const char* kHostProduct = "tapestrine-render";

// audioMasterGetCurrentProcessLevel answers.
constexpr VstIntPtr kProcessLevelUser = 1;
// Answered only while setProcessing(true) is in force. Otherwise the plug-in sees the user level.
constexpr VstIntPtr kProcessLevelOffline = 4;
// audioMasterGetAutomationState: automation off.
constexpr VstIntPtr kAutomationOff = 1;
// audioMasterGetLanguage: English.
constexpr VstIntPtr kLanguageEnglish = 1;

// What this host can do, as asked through audioMasterCanDo. Anything else is answered "no".
constexpr vst::CanDoRow kCanDo[] = {
    {"sendVstEvents", 1},
    {"sendVstMidiEvent", 1},
    {"sendVstTimeInfo", 1},
    {"receiveVstEvents", 1},
    {"receiveVstMidiEvent", 1},
    {"startStopProcess", 1},
    {"supplyIdle", 1},
    {"sizeWindow", -1},
    {"offline", -1},
    {"openFileSelector", -1},
    {"closeFileSelector", -1},
    {"editFile", -1},
    {"shellCategory", -1},
    {"sendVstMidiEventFlagIsRealtime", -1},
};

// Takes kCanDo's length from std::size, so the row count follows the table as rows are added or
// removed.
constexpr vst::HostIdentity kIdentity{
    kHostVstVersion, kHostVendor, kHostProduct, 1, kCanDo, std::size(kCanDo), -1,
};

// Thread-local, so each thread creating a plug-in routes its calls to its own context. Only
// ConstructionScope sets and clears it.
thread_local HostContext* tConstructing = nullptr;

// A context under construction wins even over an AEffect that already carries a user pointer. The
// magic check keeps an unfilled AEffect's user field from being read as a context.
HostContext* contextOf(AEffect* effect) {
    if (tConstructing != nullptr) return tConstructing;
    if (effect != nullptr && effect->magic == kEffectMagic && effect->user != nullptr)
        return static_cast<HostContext*>(effect->user);
    return nullptr;
}

}  // namespace

HostContext::HostContext() noexcept : HostAnswers(kIdentity) {}

ConstructionScope::ConstructionScope(HostContext& context) {
    tConstructing = &context;
}
// Clears to null rather than restoring an earlier value, so an inner scope would end an outer one.
ConstructionScope::~ConstructionScope() {
    tConstructing = nullptr;
}

// Example: rate 48000, samplePos 96000, tempo 120, ppqStart 0 gives 2 s and ppq 4. In 4/4 a bar is
// 4 quarters, so barStartPos is 4. In 6/8 a bar is 3 quarters, so it would be 3.
const VstTimeInfo& HostContext::timeInfo() noexcept {
    const Transport& t = transport;
    const double seconds = t.sampleRate > 0.0 ? t.samplePos / t.sampleRate : 0.0;
    const double ppq = t.ppqStart + seconds * t.tempo / 60.0;
    // A zero or negative denominator is reported and used as 4.
    const int32_t denominator = t.timeSigDenominator > 0 ? t.timeSigDenominator : 4;
    const double quartersPerBar = t.timeSigNumerator * 4.0 / denominator;

    // Reset on each call so fields not set below read zero. The returned reference is the member
    // itself, rewritten by the next call.
    time_ = VstTimeInfo{};
    time_.samplePos = t.samplePos;
    time_.sampleRate = t.sampleRate;
    time_.nanoSeconds = seconds * 1e9;
    time_.ppqPos = ppq;
    time_.tempo = t.tempo;
    // A numerator of 0 makes quartersPerBar 0; bar start is then reported as 0 instead of dividing
    // by zero.
    time_.barStartPos = quartersPerBar > 0.0 ? std::floor(ppq / quartersPerBar) * quartersPerBar : 0.0;
    time_.timeSigNumerator = t.timeSigNumerator;
    time_.timeSigDenominator = denominator;
    time_.flags = kVstNanosValid | kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid;
    if (t.playing) time_.flags |= kVstTransportPlaying;
    return time_;
}

void HostContext::logLine(const char* what, VstInt32 index, float value, bool withValue) noexcept {
    // Without a log this only returns; the counters are kept by the callers either way.
    if (log_ == nullptr) return;
    if (withValue)
        std::fprintf(log_, "host: %s index=%d value=%.6f\n", what, static_cast<int>(index), value);
    else
        std::fprintf(log_, "host: %s index=%d\n", what, static_cast<int>(index));
}

// Counts every automate call and keeps only the last index and value. It answers 1 whether or not
// a log is set.
VstIntPtr HostContext::automate(AEffect*, VstInt32 index, float value) noexcept {
    ++edits.automate;
    edits.lastAutomateIndex = index;
    edits.lastAutomateValue = value;
    logLine("automate", index, value, true);
    return 1;
}

VstIntPtr HostContext::updateDisplay(AEffect*) noexcept {
    ++edits.updateDisplay;
    if (log_ != nullptr) std::fprintf(log_, "host: update-display\n");
    return 1;
}

// Answers the asking effect's own uniqueID, or 0 when the call carries no effect.
VstIntPtr HostContext::currentId(AEffect* effect) noexcept {
    return effect != nullptr ? effect->uniqueID : 0;
}

// Refreshes time_ and hands out its address. A plug-in holding the pointer sees the values of the
// latest refresh.
VstTimeInfo* HostContext::hostTimeInfo(AEffect*) noexcept {
    timeInfo();
    return &time_;
}

VstIntPtr HostContext::otherOpcode(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float) noexcept {
    switch (opcode) {
        case audioMasterBeginEdit:
            ++edits.beginEdit;
            logLine("begin-edit", index, 0.0f, false);
            return 1;
        case audioMasterEndEdit:
            ++edits.endEdit;
            logLine("end-edit", index, 0.0f, false);
            return 1;
        case audioMasterGetCurrentProcessLevel:
            // The level follows processing_, which the render loop sets around processReplacing.
            return processing_ ? kProcessLevelOffline : kProcessLevelUser;
        case audioMasterGetAutomationState:
            return kAutomationOff;
        case audioMasterGetLanguage:
            return kLanguageEnglish;
        case audioMasterGetVendorVersion:
            return kHostVendorVersion;
        case audioMasterWantMidi:
            return 1;
        default:
            // Idle, PinConnected, ProcessEvents, IOChanged, SizeWindow, latencies, directory and
            // vendor-specific calls: nothing to do offline, and 0 is the neutral answer for each.
            return 0;
    }
}

VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) noexcept {
    // Calls made while a ConstructionScope is open reach that context even before AEffect::user is
    // set.
    HostContext* context = contextOf(effect);
    if (context == nullptr) {
        // A call with no known instance still learns which host version it is talking to.
        return opcode == audioMasterVersion ? kHostVstVersion : 0;
    }
    // Every other call goes through HostAnswers::handle, which dispatches to the overrides above.
    return context->handle(effect, opcode, index, value, ptr, opt);
}

}  // namespace tapestrine::host
