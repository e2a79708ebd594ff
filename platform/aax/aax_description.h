// The description interfaces of our AAX interface layer: what a plug-in tells an AAX host about
// itself before any instance exists (effects, names, category, creation procedures, channel
// configurations, context fields and properties).
//
// The host implements these; the plug-in's description entry calls them. Every object a New...
// call answers belongs to the host (null when the host cannot give one). Callers: the host's thread
// that registers the plug-in. Implementations may allocate.
#pragma once

#include "platform/aax/aax_types.h"

class AAX_IPropertyMap {
public:
    virtual ~AAX_IPropertyMap() = default;
    virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;
};

// One processing configuration of an effect: its context fields, properties and procedure.
class AAX_IComponentDescriptor {
public:
    virtual ~AAX_IComponentDescriptor() = default;
    virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
    // A field that receives a packet of packetSize bytes from a parameter (see
    // AAX_CEffectParameters::RegisterPacket).
    virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type) = 0;
    virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType nodeType, const char* name,
                                   uint32_t channelMask) = 0;
    // A block of dataSize bytes per instance, filled by AAX_IEffectParameters::ResetFieldData.
    virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t dataSize, uint32_t options) = 0;
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                             AAX_CInstanceInitProc instanceInitProc, AAX_CBackgroundProc backgroundProc,
                                             AAX_CSelector* outProcID) = 0;
};

class AAX_IEffectDescriptor {
public:
    virtual ~AAX_IEffectDescriptor() = default;
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
    virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
    virtual AAX_Result AddName(const char* name) = 0;
    virtual AAX_Result AddCategory(uint32_t category) = 0;
    // procPtr is an AAX_CEffectParametersCreateProc or an AAX_CEffectGUICreateProc, as procID says.
    virtual AAX_Result AddProcPtr(void* procPtr, AAX_CProcPtrID procID) = 0;
};

class AAX_ICollection {
public:
    virtual ~AAX_ICollection() = default;
    virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
    virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) = 0;
    virtual AAX_Result SetManufacturerName(const char* name) = 0;
    virtual AAX_Result AddPackageName(const char* name) = 0;
    virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};
