// JuceAAX_GUI: the effect's editor in the host's window.
#include "aax/juce_aax_gui.h"

#include "aax/juce_aax_processor.h"

namespace tapestrine::bridge {

AAX_IEffectGUI* JuceAAX_GUI::Create() {
    try {
        return new JuceAAX_GUI();
    } catch (...) {
        return nullptr;
    }
}

JuceAAX_GUI::~JuceAAX_GUI() {
    // The effect's editor takes a second close without harm.
    if (effect_) effect_->dispatch(effEditClose);
}

void JuceAAX_GUI::CreateViewContents() {
    if (effect_) return;
    auto* parameters = dynamic_cast<JuceAAX_Processor*>(GetEffectParameters());
    if (!parameters) return;
    std::shared_ptr<EffectEditorAccess> access = parameters->bridgeProcessor().editorAccess();
    if (access && access->hasEffect()) effect_ = std::move(access);
}

void JuceAAX_GUI::CreateViewContainer() {
    CreateViewContents();
    void* window = GetViewContainerPtr();
    if (!window || GetViewContainerType() != kNativeViewContainerType || !effect_) return;
    // The answer is not looked at, and no size is pushed to the container: the host asks
    // GetViewSize.
    effect_->dispatch(effEditOpen, 0, 0, window);
    editorOpen_ = true;
}

void JuceAAX_GUI::DeleteViewContainer() {
    if (!effect_) return;
    effect_->dispatch(effEditClose);
    editorOpen_ = false;
}

AAX_Result JuceAAX_GUI::GetViewSize(AAX_Point* size) const {
    ERect rect{};
    if (!size || !effect_ || !effect_->editorRect(rect)) return AAX_ERROR_NULL_OBJECT;
    size->vert = float(rect.bottom - rect.top);
    size->horz = float(rect.right - rect.left);
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_GUI::TimerWakeup() {
    // The effect's idle uses its editor's frame without looking: only while the editor is open.
    if (effect_ && editorOpen_) effect_->dispatch(effEditIdle);
    return AAX_SUCCESS;
}

}  // namespace tapestrine::bridge
