// The entry points of the bridge library. Thin: each forwards to the description or answers from
// the library's own state; no exception leaves them.
#include "platform/aax/aax_exports.h"
#include "aax/bridge_description.h"
#include "aax/framework_runtime.h"

#include <type_traits>

#if defined(_WIN32)
#define TAPESTRINE_AAX_EXPORT __declspec(dllexport)
#else
#define TAPESTRINE_AAX_EXPORT __attribute__((visibility("default")))
#endif

using tapestrine::bridge::FrameworkScope;
using tapestrine::bridge::GetEffectDescriptions;

extern "C" {

TAPESTRINE_AAX_EXPORT AAX_Result ACFStartup(void*) {
    return AAX_SUCCESS;
}

TAPESTRINE_AAX_EXPORT AAX_Result ACFShutdown(void*) {
    return AAX_SUCCESS;
}

TAPESTRINE_AAX_EXPORT AAX_Result ACFRegisterPlugin(void*, AAX_ICollection* collection) {
    try {
        return GetEffectDescriptions(collection);
    } catch (...) {
        return AAX_ERROR_NULL_OBJECT;
    }
}

TAPESTRINE_AAX_EXPORT AAX_Result ACFRegisterComponent(void*, uint32_t, void** component) {
    if (component) *component = nullptr;
    return AAX_ERROR_UNIMPLEMENTED;
}

TAPESTRINE_AAX_EXPORT AAX_Result ACFGetClassFactory(void*, const void*, const void*, void** factory) {
    if (factory) *factory = nullptr;
    return AAX_ERROR_UNIMPLEMENTED;
}

// Parameters and GUI objects each keep the library's runtime in use, and so does a message thread
// left behind, which still runs the library's code.
TAPESTRINE_AAX_EXPORT AAX_Result ACFCanUnloadNow(void*) {
    return FrameworkScope::inUse() ? 1 : AAX_SUCCESS;
}

TAPESTRINE_AAX_EXPORT AAX_Result ACFGetSDKVersion(uint64_t* version) {
    if (!version) return AAX_ERROR_NULL_OBJECT;
    *version = kAAX_InterfaceLayerVersion;
    return AAX_SUCCESS;
}

}  // extern "C"

// The declared entry types and the definitions above must agree.
static_assert(std::is_same_v<decltype(&ACFStartup), AAX_ACFStartupProc>);
static_assert(std::is_same_v<decltype(&ACFShutdown), AAX_ACFShutdownProc>);
static_assert(std::is_same_v<decltype(&ACFRegisterPlugin), AAX_ACFRegisterPluginProc>);
static_assert(std::is_same_v<decltype(&ACFRegisterComponent), AAX_ACFRegisterComponentProc>);
static_assert(std::is_same_v<decltype(&ACFGetClassFactory), AAX_ACFGetClassFactoryProc>);
static_assert(std::is_same_v<decltype(&ACFCanUnloadNow), AAX_ACFCanUnloadNowProc>);
static_assert(std::is_same_v<decltype(&ACFGetSDKVersion), AAX_ACFGetSDKVersionProc>);
