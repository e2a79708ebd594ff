// The GUI objects' guarded way to the effect's editor.
#include "aax/effect_editor_access.h"

namespace tapestrine::bridge {

bool EffectEditorAccess::hasEffect() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return effect_ != nullptr;
}

// The lock is held across the dispatcher call, so detach() waits until a call that is already
// running has returned.
VstIntPtr EffectEditorAccess::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    std::lock_guard<std::mutex> lock(mutex_);
    return effect_ ? effect_->dispatcher(effect_, opcode, index, value, ptr, opt) : 0;
}

bool EffectEditorAccess::editorRect(ERect& rect) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!effect_) return false;
    ERect* given = nullptr;
    // The rectangle is copied while the lock is still held, because the pointer it arrives through
    // belongs to the effect.
    effect_->dispatcher(effect_, effEditGetRect, 0, 0, &given, 0.0f);
    if (!given) return false;
    rect = *given;
    return true;
}

void EffectEditorAccess::detach() {
    std::lock_guard<std::mutex> lock(mutex_);
    effect_ = nullptr;
}

}  // namespace tapestrine::bridge
