// A recording AAX host, description side: the collection, effect descriptors, component
// descriptors and property maps a plug-in's description entry fills. Every call is appended to
// one shared log, in call order, as a short text ("AddCategory(16)"), and its values are kept
// for lookups. Test code only: allocates, locks a mutex per call.
#pragma once

#include "platform/aax/aax_description.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tapestrine::aax_testing {

// The call log shared by all objects of one recording collection.
class CallLog {
public:
    void add(std::string entry);
    std::vector<std::string> entries() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

class RecordingPropertyMap final : public AAX_IPropertyMap {
public:
    explicit RecordingPropertyMap(CallLog& log) : log_(log) {}
    AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;

    std::optional<AAX_CPropertyValue> get(AAX_EProperty property) const;
    const std::vector<std::pair<AAX_EProperty, AAX_CPropertyValue>>& properties() const { return properties_; }

private:
    CallLog& log_;
    std::vector<std::pair<AAX_EProperty, AAX_CPropertyValue>> properties_;
};

struct DataInPort {
    AAX_CFieldIndex field;
    uint32_t packetSize;
    AAX_EDataInPortType type;
};

struct MidiNode {
    AAX_CFieldIndex field;
    AAX_EMIDINodeType type;
    std::string name;
    uint32_t channelMask;
};

struct PrivateData {
    AAX_CFieldIndex field;
    int32_t size;
    uint32_t options;
};

class RecordingComponentDescriptor final : public AAX_IComponentDescriptor {
public:
    explicit RecordingComponentDescriptor(CallLog& log) : log_(log) {}
    AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
    AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
    AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
    AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type) override;
    AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType nodeType, const char* name,
                           uint32_t channelMask) override;
    AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t dataSize, uint32_t options) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                     AAX_CInstanceInitProc instanceInitProc, AAX_CBackgroundProc backgroundProc,
                                     AAX_CSelector* outProcID) override;

    std::optional<AAX_CFieldIndex> audioIn, audioOut, bufferLength;
    std::vector<DataInPort> dataInPorts;
    std::vector<MidiNode> midiNodes;
    std::vector<PrivateData> privateData;
    AAX_CProcessProc processProc = nullptr;
    const RecordingPropertyMap* processProperties = nullptr;  // the map given with the procedure
    int32_t fieldCount() const;                               // highest field index + 1

private:
    CallLog& log_;
    std::vector<std::unique_ptr<RecordingPropertyMap>> maps_;
};

class RecordingEffectDescriptor final : public AAX_IEffectDescriptor {
public:
    RecordingEffectDescriptor(CallLog& log, std::set<int> refusedComponents)
        : log_(log), refusedComponents_(std::move(refusedComponents)) {}
    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
    AAX_Result AddName(const char* name) override;
    AAX_Result AddCategory(uint32_t category) override;
    AAX_Result AddProcPtr(void* procPtr, AAX_CProcPtrID procID) override;

    std::vector<std::string> names;
    std::vector<uint32_t> categories;
    std::map<AAX_CProcPtrID, void*> procs;
    std::vector<RecordingComponentDescriptor*> components;  // as added, in order

private:
    CallLog& log_;
    std::set<int> refusedComponents_;
    int componentRequests_ = 0;
    std::vector<std::unique_ptr<RecordingComponentDescriptor>> owned_;
};

class RecordingCollection final : public AAX_ICollection {
public:
    // giveDescriptor false: NewDescriptor answers null. refusedComponents: the numbers (from 0) of
    // the NewComponentDescriptor requests that answer null.
    explicit RecordingCollection(bool giveDescriptor = true, std::set<int> refusedComponents = {})
        : giveDescriptor_(giveDescriptor), refusedComponents_(std::move(refusedComponents)) {}

    AAX_IEffectDescriptor* NewDescriptor() override;
    AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
    AAX_Result SetManufacturerName(const char* name) override;
    AAX_Result AddPackageName(const char* name) override;
    AAX_Result SetPackageVersion(uint32_t version) override;

    CallLog log;
    std::vector<std::pair<std::string, RecordingEffectDescriptor*>> effects;
    std::string manufacturer;
    std::vector<std::string> packageNames;
    uint32_t packageVersion = 0;

private:
    bool giveDescriptor_;
    std::set<int> refusedComponents_;
    std::vector<std::unique_ptr<RecordingEffectDescriptor>> owned_;
};

// "0x56454b6d" and "'VEKm'" helpers for readable logs.
std::string hex(uint32_t value);

}  // namespace tapestrine::aax_testing
