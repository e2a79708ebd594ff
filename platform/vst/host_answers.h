// HostAnswers: a VST 2.4 host's answers to its plug-in's audioMaster calls, shared by our hosts
// (the AAX bridge and the offline host of tools/host). One switch for every opcode: the answers
// that follow from a host's identity (version, vendor and product texts, the canDo table) come
// from its HostIdentity; the ones that read a host's own state (time, rate, block size, the
// plug-in's edits) come from the virtual functions; any other opcode goes to otherOpcode, which
// answers 0 unless a host overrides it.
//
// Callers: the plug-in, on any thread it calls its host from (the audio thread included). Nothing
// here allocates or locks; a derived host keeps the same promise in its overrides.
#pragma once

#include <cstddef>

#include "platform/vst/aeffect.h"

namespace tapestrine::vst {

// One row of a host's canDo table: the text the plug-in asks and the answer.
struct CanDoRow {
    const char* text;
    VstIntPtr answer;
};

// A host's fixed answers.
struct HostIdentity {
    VstIntPtr version;            // audioMasterVersion
    const char* vendor;           // audioMasterGetVendorString (at most 63 characters)
    const char* product;          // audioMasterGetProductString (at most 63 characters)
    VstIntPtr textAnswer;         // what the two text requests answer
    const CanDoRow* canDoRows;    // searched from the top, exact comparison
    std::size_t canDoCount;
    VstIntPtr canDoUnknown;       // the answer to a text no row has (a null text answers 0)
};

class HostAnswers {
public:
    explicit constexpr HostAnswers(const HostIdentity& identity) noexcept : identity_(identity) {}

    // The answer to one audioMaster call. effect may be null.
    VstIntPtr handle(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                     float opt) noexcept;
    // The canDo table's answer for text; 0 for null.
    VstIntPtr canDo(const char* text) const noexcept;
    const HostIdentity& identity() const noexcept { return identity_; }

protected:
    ~HostAnswers() = default;

    // audioMasterAutomate and audioMasterUpdateDisplay: the plug-in's edits.
    virtual VstIntPtr automate(AEffect* effect, VstInt32 index, float value) noexcept = 0;
    virtual VstIntPtr updateDisplay(AEffect* effect) noexcept = 0;
    // audioMasterCurrentId, audioMasterGetTime (null: none), audioMasterGetSampleRate (answered cut
    // to a whole number) and audioMasterGetBlockSize.
    virtual VstIntPtr currentId(AEffect* effect) noexcept = 0;
    virtual VstTimeInfo* hostTimeInfo(AEffect* effect) noexcept = 0;
    virtual double hostSampleRate(AEffect* effect) noexcept = 0;
    virtual VstIntPtr hostBlockSize(AEffect* effect) noexcept = 0;
    // Every opcode the switch does not name.
    virtual VstIntPtr otherOpcode(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) noexcept;

private:
    HostIdentity identity_;
};

}  // namespace tapestrine::vst
