// JuceAAX_GUI: the GUI object of one AAX instance. It shows the effect's own editor (870 x 583)
// inside the host's native window: effEditOpen when the host gives a window, effEditGetRect for
// the size, effEditIdle on the host's timer wake-ups while the editor is open, effEditClose when
// the window goes (and once more on destruction). No framework component is shown.
//
// It reaches the effect through the processor's EffectEditorAccess, so a host that destroys the
// parameters object first leaves this object talking to nothing rather than to a closed effect.
// Callers: the host's GUI thread. No allocation after creation.
#pragma once

#include "aax/effect_editor_access.h"
#include "aax/framework_runtime.h"
#include "platform/aax/aax_effect_gui.h"

#include <memory>

namespace tapestrine::bridge {

// The native window type the effect's editor can live in on this platform.
#if defined(_WIN32)
inline constexpr int32_t kNativeViewContainerType = AAX_eViewContainer_Type_HWND;
#else
inline constexpr int32_t kNativeViewContainerType = AAX_eViewContainer_Type_X11Window;
#endif

class JuceAAX_GUI final : public AAX_CEffectGUI {
public:
    // The creation procedure registered with the host; the host owns the object.
    static AAX_IEffectGUI* Create();
    ~JuceAAX_GUI() override;

    AAX_Result GetViewSize(AAX_Point* size) const override;
    AAX_Result Draw(AAX_Point*, AAX_Point*) const override { return AAX_SUCCESS; }
    AAX_Result TimerWakeup() override;
    AAX_Result ParameterUpdated(AAX_CParamID) override { return AAX_SUCCESS; }
    // No framework component exists to highlight.
    AAX_Result SetControlHighlightInfo(AAX_CParamID, bool, AAX_EHighlightColor) override {
        return AAX_ERROR_NULL_OBJECT;
    }

protected:
    // Finds the effect through the parameters object, once.
    void CreateViewContents() override;
    void CreateViewContainer() override;
    void DeleteViewContainer() override;

private:
    FrameworkScope framework_;                    // the library stays in use while a GUI object lives
    std::shared_ptr<EffectEditorAccess> effect_;  // null: no effect known
    bool editorOpen_ = false;
};

}  // namespace tapestrine::bridge
