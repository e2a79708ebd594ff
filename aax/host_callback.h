// The bridge's host callback: how the loaded effect's requests to its host are answered (the shared
// answers of platform/vst/host_answers.h, with the bridge's identity, canDo table and processor).
//
// The effect's AEffect.resvd1 holds the EffectHostSide of the processor that created it (set once
// the entry returned); without it (during the entry call) the callback answers defaults.
// Callers: the effect, on the thread it calls from: the constructing thread, the audio thread
// (audioMasterGetTime while processing, audioMasterAutomate for learned MIDI controllers), its
// editor's thread. No lock, no allocation.
#pragma once

#include "platform/vst/aeffect.h"

namespace tapestrine::bridge {

// What the callback needs of the processor that hosts the effect.
class EffectHostSide {
public:
    // The effect changed a parameter (value already checked to lie within 0..1).
    virtual void automateFromEffect(VstInt32 index, float value) noexcept = 0;
    // The effect changed many values (audioMasterUpdateDisplay).
    virtual void effectUpdatedDisplay() noexcept = 0;
    virtual VstTimeInfo* getHostTimeInfo() noexcept = 0;
    virtual double hostSampleRate() const noexcept = 0;
    virtual VstInt32 hostBlockSize() const noexcept = 0;

protected:
    ~EffectHostSide() = default;
};

VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) noexcept;

// Ties an effect to its processor: AEffect.resvd1 := host. host null unties it.
void attachHostSide(AEffect* effect, EffectHostSide* host) noexcept;

// The answer to audioMasterCanDo for text: the first matching row of the bridge's table
// (exact comparison); 0 for no match or null.
VstIntPtr canDoAnswer(const char* text) noexcept;

}  // namespace tapestrine::bridge
