// The GUI object of a plug-in instance in our AAX interface layer: AAX_IEffectGUI (what the host
// calls) and AAX_CEffectGUI (the base a plug-in derives from).
//
// The host makes the object with the creation procedure registered under
// kAAX_ProcPtrID_Create_EffectGUI and drives it on its GUI thread: Initialize, SetViewContainer
// with its window, GetViewSize and TimerWakeup as often as it likes, SetViewContainer(null),
// Uninitialize, delete. The base turns SetViewContainer into CreateViewContainer /
// DeleteViewContainer, so a subclass only builds and tears down its view. No lock, may allocate.
#pragma once

#include "platform/aax/aax_effect_parameters.h"

class AAX_IEffectGUI {
public:
    virtual ~AAX_IEffectGUI() = default;
    virtual AAX_Result Initialize(AAX_IController* controller, AAX_IEffectParameters* effectParameters) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) = 0;
    virtual AAX_Result SetViewContainer(AAX_IViewContainer* viewContainer) = 0;
    virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
    virtual AAX_Result Draw(AAX_Point* topLeft, AAX_Point* bottomRight) const = 0;
    virtual AAX_Result TimerWakeup() = 0;
    virtual AAX_Result ParameterUpdated(AAX_CParamID identifier) = 0;
    virtual AAX_Result GetCustomLabel(AAX_CParamID identifier, AAX_CString* label) const = 0;
    virtual AAX_Result SetControlHighlightInfo(AAX_CParamID identifier, bool isHighlighted,
                                               AAX_EHighlightColor color) = 0;
};

typedef AAX_IEffectGUI* (*AAX_CEffectGUICreateProc)();

class AAX_CEffectGUI : public AAX_IEffectGUI {
public:
    AAX_CEffectGUI() = default;
    AAX_CEffectGUI(const AAX_CEffectGUI&) = delete;
    AAX_CEffectGUI& operator=(const AAX_CEffectGUI&) = delete;

    // Keeps the controller and the parameters object, then CreateViewContents.
    AAX_Result Initialize(AAX_IController* controller, AAX_IEffectParameters* effectParameters) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived(AAX_CTypeID, const void*, uint32_t) override { return AAX_SUCCESS; }
    // A container: kept, then CreateViewContainer and UpdateAllParameters. Null: the container is
    // forgotten, then DeleteViewContainer.
    AAX_Result SetViewContainer(AAX_IViewContainer* viewContainer) override;
    AAX_Result GetCustomLabel(AAX_CParamID, AAX_CString*) const override { return AAX_ERROR_UNIMPLEMENTED; }

protected:
    virtual void CreateViewContents() = 0;
    virtual void CreateViewContainer() = 0;
    virtual void DeleteViewContainer() = 0;
    // ParameterUpdated for every parameter of the parameters object.
    virtual AAX_Result UpdateAllParameters();

    AAX_IController* GetController() const { return controller_; }
    AAX_IEffectParameters* GetEffectParameters() const { return effectParameters_; }
    AAX_IViewContainer* GetViewContainer() const { return viewContainer_; }
    int32_t GetViewContainerType() const;
    void* GetViewContainerPtr() const;

private:
    AAX_IController* controller_ = nullptr;
    AAX_IEffectParameters* effectParameters_ = nullptr;
    AAX_IViewContainer* viewContainer_ = nullptr;
};
