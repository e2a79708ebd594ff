// The bridge's names and numbers towards the AAX host and towards the effect it loads.
//
// Header-only constants for the bridge and its tests. The effect's unique ID is the effect's own
// fact (preset/preset_types.h); the bridge reports it as its host ID and its AAX product code.
#pragma once

#include "preset/preset_types.h"

#include <cstdint>

namespace tapestrine::bridge {

// File name of the effect library, looked for in the bridge module's own folder.
#if defined(_WIN32)
inline constexpr char kEffectLibraryFileName[] = "VEK 417 Tapestrine.dll";
#else
inline constexpr char kEffectLibraryFileName[] = "VEK 417 Tapestrine.so";
#endif

inline constexpr char kProductName[] = "VEK 417 Tapestrine";
inline constexpr char kManufacturerName[] = "VEKmirthwave";
// Answers to the effect's audioMasterGetVendorString and audioMasterGetProductString.
inline constexpr char kHostVendorString[] = "VEKmirthwave";
inline constexpr char kHostProductString[] = "VEK_AAX";
// audioMasterVersion: the version the bridge reports as the effect's host.
inline constexpr int32_t kHostVersion = 2;

inline constexpr uint32_t kUniqueId = kPresetUniqueId;  // "V417"

}  // namespace tapestrine::bridge
