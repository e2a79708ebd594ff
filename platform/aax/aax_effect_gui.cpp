// AAX_CEffectGUI: the lifecycle of a plug-in's GUI object between the host and its view.
#include "platform/aax/aax_effect_gui.h"

// Both pointers are stored before CreateViewContents, so the subclass can reach them through
// GetController and GetEffectParameters while building its contents.
AAX_Result AAX_CEffectGUI::Initialize(AAX_IController* controller, AAX_IEffectParameters* effectParameters) {
    controller_ = controller;
    effectParameters_ = effectParameters;
    CreateViewContents();
    return AAX_SUCCESS;
}

// Only the pointers are cleared. Any later UpdateAllParameters answers AAX_ERROR_NULL_OBJECT.
AAX_Result AAX_CEffectGUI::Uninitialize() {
    effectParameters_ = nullptr;
    controller_ = nullptr;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* viewContainer) {
    // The container is stored before CreateViewContainer, so GetViewContainerPtr already answers
    // it there; the current values are then pushed to the new view.
    if (viewContainer) {
        viewContainer_ = viewContainer;
        CreateViewContainer();
        return UpdateAllParameters();
    }
    // Cleared before DeleteViewContainer, so during teardown GetViewContainerPtr answers null.
    viewContainer_ = nullptr;
    DeleteViewContainer();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::UpdateAllParameters() {
    if (!effectParameters_) return AAX_ERROR_NULL_OBJECT;
    int32_t count = 0;
    // If this call fails, count stays 0 and nothing is updated. An index whose identifier cannot
    // be found is skipped, and ParameterUpdated results are ignored.
    effectParameters_->GetNumberOfParameters(&count);
    for (int32_t i = 0; i < count; ++i) {
        AAX_CString identifier;
        if (effectParameters_->GetParameterIDFromIndex(i, &identifier) == AAX_SUCCESS)
            ParameterUpdated(identifier.Get());
    }
    return AAX_SUCCESS;
}

int32_t AAX_CEffectGUI::GetViewContainerType() const {
    return viewContainer_ ? viewContainer_->GetType() : int32_t(AAX_eViewContainer_Type_NULL);
}

void* AAX_CEffectGUI::GetViewContainerPtr() const {
    return viewContainer_ ? viewContainer_->GetPtr() : nullptr;
}
