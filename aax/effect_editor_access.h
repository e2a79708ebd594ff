// The way a GUI object reaches the effect's editor. Shared between the processor that owns the
// effect and every GUI object showing it, because a host may destroy the GUI object after the
// parameters object: once the processor has detached it (before closing the effect), every call
// answers as if there were no effect.
//
// Callers: GUI objects on the host's GUI thread; the processor's destructor. The mutex keeps a
// close from overlapping an editor call; the audio thread never comes here. No allocation.
#pragma once

#include "platform/vst/aeffect.h"

#include <mutex>

namespace tapestrine::bridge {

class EffectEditorAccess {
public:
    explicit EffectEditorAccess(AEffect* effect) : effect_(effect) {}

    bool hasEffect() const;
    // A dispatcher call on the effect; 0 when it is gone.
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    // effEditGetRect, copied out while the effect is alive; false when it is gone or gives no
    // rectangle.
    bool editorRect(ERect& rect);
    // No call reaches the effect after this returns.
    void detach();

private:
    mutable std::mutex mutex_;
    AEffect* effect_;
};

}  // namespace tapestrine::bridge
