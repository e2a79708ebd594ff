// The bridge's AAX description.
#include "aax/bridge_description.h"

#include "aax/bridge_identity.h"
#include "aax/framework_runtime.h"
#include "aax/juce_aax_gui.h"
#include "aax/juce_aax_processor.h"

#include <iterator>

namespace tapestrine::bridge {

namespace {
// One channel configuration: its input and output channel counts, and the plug-in type IDs
// reported for it in native and AudioSuite processing.
struct Configuration {
    int16_t inputs;
    int16_t outputs;
    AAX_CTypeID nativeID;
    AAX_CTypeID audioSuiteID;
};

// The row number is the configuration index. Both mono-input rows share one AudioSuite ID.
constexpr Configuration kConfigurations[] = {
    {1, 1, AAX_FourCharCode("417s"), AAX_FourCharCode("417a")},
    {1, 2, AAX_FourCharCode("417x"), AAX_FourCharCode("417a")},
    {2, 2, AAX_FourCharCode("417m"), AAX_FourCharCode("417b")},
};

constexpr AAX_CTypeID kManufacturerID = AAX_FourCharCode("VEKm");
constexpr uint32_t kAllMidiChannels = 0xFFFF;
// The instance private-data field below is sized by sizeof(void*), so a build with any other
// pointer width stops here.
static_assert(sizeof(void*) == 8, "the instance field holds one 8-byte pointer");

// Any count other than exactly 1, including 0 or a negative one, is reported as stereo.
AAX_EStemFormat stemFormatOf(int32_t channels) {
    return channels == 1 ? AAX_eStemFormat_Mono : AAX_eStemFormat_Stereo;
}
}  // namespace

AAX_Result GetEffectDescriptions(AAX_ICollection* collection) {
    // Held for the whole call and released on return, whichever way the function leaves.
    const FrameworkScope framework;
    // A null collection and a collection that gives no descriptor both end here, before anything
    // is added to the collection.
    AAX_IEffectDescriptor* descriptor = collection ? collection->NewDescriptor() : nullptr;
    if (!descriptor) return AAX_ERROR_NULL_OBJECT;
    // The descriptor is filled completely before the collection takes it.
    getPlugInDescription(*descriptor);
    collection->AddEffect(kEffectIdentifier, descriptor);
    collection->SetManufacturerName(kManufacturerName);
    collection->AddPackageName(kProductName);
    collection->AddPackageName(kProductName);
    collection->SetPackageVersion(kPackageVersion);
    return AAX_SUCCESS;
}

void getPlugInDescription(AAX_IEffectDescriptor& descriptor) {
    descriptor.AddName(kProductName);
    descriptor.AddName(kProductName);
    descriptor.AddCategory(AAX_ePlugInCategory_Delay);
    // The host builds the GUI and parameter objects through these procedures, which AddProcPtr
    // takes as untyped pointers.
    descriptor.AddProcPtr(reinterpret_cast<void*>(&JuceAAX_GUI::Create), kAAX_ProcPtrID_Create_EffectGUI);
    descriptor.AddProcPtr(reinterpret_cast<void*>(&JuceAAX_Processor::Create), kAAX_ProcPtrID_Create_EffectParameters);
    // The loop index doubles as the configuration index, so createDescriptor reads the IDs from
    // the same row whose channel counts it receives.
    for (int32_t index = 0; index < int32_t(std::size(kConfigurations)); ++index) {
        AAX_IComponentDescriptor* component = descriptor.NewComponentDescriptor();
        if (!component) continue;  // this configuration is left out, the others still described
        createDescriptor(*component, index, kConfigurations[index].inputs, kConfigurations[index].outputs);
        descriptor.AddComponent(component);
    }
}

void createDescriptor(AAX_IComponentDescriptor& component, int32_t configuration, int32_t inputs, int32_t outputs) {
    // An index outside the table returns before the component is touched; inside it, inputs and
    // outputs decide only the stem formats, and the IDs come from the row.
    if (configuration < 0 || configuration >= int32_t(std::size(kConfigurations))) return;
    const Configuration& c = kConfigurations[configuration];
    component.AddAudioIn(kFieldAudioIn);
    component.AddAudioOut(kFieldAudioOut);
    component.AddAudioBufferLength(kFieldBufferLength);
    // The bypass port carries a single int32 value.
    component.AddDataInPort(kFieldBypass, sizeof(int32_t), AAX_eDataInPortType_Buffered);
    component.AddMIDINode(kFieldMidiInput, AAX_eMIDINodeType_LocalInput, kProductName, kAllMidiChannels);
    component.AddPrivateData(kFieldInstance, int32_t(sizeof(void*)), 0);

    // Without a property map the process procedure is still added, with null properties.
    AAX_IPropertyMap* properties = component.NewPropertyMap();
    if (properties) {
        properties->AddProperty(AAX_eProperty_ManufacturerID, AAX_CPropertyValue(kManufacturerID));
        properties->AddProperty(AAX_eProperty_ProductID, AAX_CPropertyValue(kUniqueId));
        properties->AddProperty(AAX_eProperty_CanBypass, 1);
        properties->AddProperty(AAX_eProperty_InputStemFormat, stemFormatOf(inputs));
        properties->AddProperty(AAX_eProperty_OutputStemFormat, stemFormatOf(outputs));
        properties->AddProperty(AAX_eProperty_PlugInID_Native, AAX_CPropertyValue(c.nativeID));
        properties->AddProperty(AAX_eProperty_PlugInID_AudioSuite, AAX_CPropertyValue(c.audioSuiteID));
        properties->AddProperty(AAX_eProperty_Constraint_MultiMonoSupport, 0);
    }
    // All configurations share one process function; only their properties set them apart.
    component.AddProcessProc_Native(&JuceAAX_Processor::AlgorithmProcessFunction, properties, nullptr, nullptr,
                                    nullptr);
}

}  // namespace tapestrine::bridge
