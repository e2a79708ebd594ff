// The entry points a plug-in library of our AAX interface layer exports, with C linkage.
//
// A host loads the library, calls ACFStartup, then ACFRegisterPlugin with its collection to learn
// the effects; it creates instances through the procedures the description registered. Before
// unloading it asks ACFCanUnloadNow and calls ACFShutdown. Callers: the host's main thread.
#pragma once

#include "platform/aax/aax_description.h"

// The version of this interface layer that ACFGetSDKVersion reports.
constexpr uint64_t kAAX_InterfaceLayerVersion = 0x0001000000000000ull;

extern "C" {
typedef AAX_Result (*AAX_ACFStartupProc)(void* host);
typedef AAX_Result (*AAX_ACFShutdownProc)(void* host);
typedef AAX_Result (*AAX_ACFRegisterPluginProc)(void* host, AAX_ICollection* collection);
// This layer keeps no component registry or class factory: both answer AAX_ERROR_UNIMPLEMENTED.
typedef AAX_Result (*AAX_ACFRegisterComponentProc)(void* host, uint32_t index, void** component);
typedef AAX_Result (*AAX_ACFGetClassFactoryProc)(void* host, const void* classID, const void* interfaceID,
                                                 void** factory);
// AAX_SUCCESS when no instance or GUI object of the library is alive, else 1.
typedef AAX_Result (*AAX_ACFCanUnloadNowProc)(void* host);
typedef AAX_Result (*AAX_ACFGetSDKVersionProc)(uint64_t* version);
}
