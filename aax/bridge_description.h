// The bridge's description towards an AAX host: one effect, its names, category and version, the
// creation procedures of its parameters and GUI objects, and three channel configurations
// (mono, mono to stereo, stereo) with their context fields and properties.
//
// Describing loads no effect library and creates no processor. Callers: the host's thread that
// registers the plug-in (ACFRegisterPlugin). Allocates only inside the host's objects.
#pragma once

#include "platform/aax/aax_description.h"

namespace tapestrine::bridge {

// Reverse domain of the maker, "aax", the product code; the quotes are part of it.
inline constexpr char kEffectIdentifier[] = "\"eu.vek-mirthwave.aax.v417\"";
inline constexpr uint32_t kPackageVersion = 0x10601;

// AAX_SUCCESS, or AAX_ERROR_NULL_OBJECT when the collection gives no effect descriptor.
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);
void getPlugInDescription(AAX_IEffectDescriptor& descriptor);
void createDescriptor(AAX_IComponentDescriptor& component, int32_t configuration, int32_t inputs, int32_t outputs);

}  // namespace tapestrine::bridge
