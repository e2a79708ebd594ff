// The recording AAX host's description side.
#include "platform/aax/testing/recording_description.h"

#include <cstdio>

namespace tapestrine::aax_testing {

// Formats as lowercase hex with no padding, so 255 becomes "0xff". The 16 bytes hold "0x", eight
// digits and the NUL.
std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// The mutex serialises adds from the collection, its descriptors and their property maps, which
// all write into this one log.
void CallLog::add(std::string entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(std::move(entry));
}

// Returns a copy taken under the lock, so the caller can go through it while others keep adding.
std::vector<std::string> CallLog::entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

void CallLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

// The value is logged as its unsigned bits, so -1 appears as 0xffffffff. Repeated properties are
// all kept, in call order.
AAX_Result RecordingPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value) {
    log_.add("AddProperty(" + std::to_string(property) + "," + hex(uint32_t(value)) + ")");
    properties_.emplace_back(property, value);
    return AAX_SUCCESS;
}

// Returns the first value added for the property, so a later AddProperty of the same property does
// not change what get reports. Returns nullopt if the property was never added.
std::optional<AAX_CPropertyValue> RecordingPropertyMap::get(AAX_EProperty property) const {
    for (const auto& [p, v] : properties_)
        if (p == property) return v;
    return std::nullopt;
}

// A later call replaces the stored field, while the log keeps every call.
AAX_Result RecordingComponentDescriptor::AddAudioIn(AAX_CFieldIndex field) {
    log_.add("AddAudioIn(" + std::to_string(field) + ")");
    audioIn = field;
    return AAX_SUCCESS;
}

AAX_Result RecordingComponentDescriptor::AddAudioOut(AAX_CFieldIndex field) {
    log_.add("AddAudioOut(" + std::to_string(field) + ")");
    audioOut = field;
    return AAX_SUCCESS;
}

AAX_Result RecordingComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field) {
    log_.add("AddAudioBufferLength(" + std::to_string(field) + ")");
    bufferLength = field;
    return AAX_SUCCESS;
}

// Every call is kept, duplicates included.
AAX_Result RecordingComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize,
                                                       AAX_EDataInPortType type) {
    log_.add("AddDataInPort(" + std::to_string(field) + "," + std::to_string(packetSize) + "," + std::to_string(type) +
             ")");
    dataInPorts.push_back({field, packetSize, type});
    return AAX_SUCCESS;
}

// A null name is stored and logged as the text "(null)".
AAX_Result RecordingComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType nodeType,
                                                     const char* name, uint32_t channelMask) {
    const std::string text = name ? name : "(null)";
    log_.add("AddMIDINode(" + std::to_string(field) + "," + std::to_string(nodeType) + "," + text + "," +
             hex(channelMask) + ")");
    midiNodes.push_back({field, nodeType, text, channelMask});
    return AAX_SUCCESS;
}

AAX_Result RecordingComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, int32_t dataSize, uint32_t options) {
    log_.add("AddPrivateData(" + std::to_string(field) + "," + std::to_string(dataSize) + "," +
             std::to_string(options) + ")");
    privateData.push_back({field, dataSize, options});
    return AAX_SUCCESS;
}

// The map is owned by this descriptor and writes into the shared log. The pointer stays valid for
// the descriptor's lifetime, since the vector moves only the unique_ptrs.
AAX_IPropertyMap* RecordingComponentDescriptor::NewPropertyMap() {
    log_.add("NewPropertyMap");
    maps_.push_back(std::make_unique<RecordingPropertyMap>(log_));
    return maps_.back().get();
}

// The map is matched by pointer against this descriptor's own maps. A map from elsewhere is logged
// as "foreign map", and processProperties is then null. The init and background procedures and
// outProcID are only logged; nothing is written through outProcID.
AAX_Result RecordingComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc processProc,
                                                               AAX_IPropertyMap* properties,
                                                               AAX_CInstanceInitProc instanceInitProc,
                                                               AAX_CBackgroundProc backgroundProc,
                                                               AAX_CSelector* outProcID) {
    const RecordingPropertyMap* map = nullptr;
    for (const auto& m : maps_)
        if (m.get() == properties) map = m.get();
    log_.add(std::string("AddProcessProc_Native(") + (processProc ? "proc" : "null") + "," +
             (map          ? "map"
              : properties ? "foreign map"
                           : "null") +
             "," + (instanceInitProc ? "init" : "null") + "," + (backgroundProc ? "background" : "null") + "," +
             (outProcID ? "id" : "null") + ")");
    this->processProc = processProc;
    processProperties = map;
    return AAX_SUCCESS;
}

// Gives the highest field index used plus one; unset audio fields are skipped. For example,
// audioIn 0, audioOut 1 and private data at 4 give 5, and no fields give 0.
int32_t RecordingComponentDescriptor::fieldCount() const {
    int32_t highest = -1;
    auto see = [&](AAX_CFieldIndex f) { highest = f > highest ? f : highest; };
    for (const auto& f : {audioIn, audioOut, bufferLength})
        if (f) see(*f);
    for (const auto& p : dataInPorts) see(p.field);
    for (const auto& m : midiNodes) see(m.field);
    for (const auto& d : privateData) see(d.field);
    return highest + 1;
}

// The counter advances on refused requests too, and it belongs to each effect descriptor. The
// refusal set therefore names zero-based call positions per descriptor: refusing {1} makes the
// second call return null while the third succeeds.
AAX_IComponentDescriptor* RecordingEffectDescriptor::NewComponentDescriptor() {
    const int request = componentRequests_++;
    if (refusedComponents_.count(request)) {
        log_.add("NewComponentDescriptor -> null");
        return nullptr;
    }
    log_.add("NewComponentDescriptor");
    owned_.push_back(std::make_unique<RecordingComponentDescriptor>(log_));
    return owned_.back().get();
}

// Only components this descriptor created are accepted. Anything else, null included, yields
// AAX_ERROR_NULL_OBJECT and is not added.
AAX_Result RecordingEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component) {
    RecordingComponentDescriptor* known = nullptr;
    for (const auto& c : owned_)
        if (c.get() == component) known = c.get();
    log_.add(known ? "AddComponent" : "AddComponent(foreign)");
    if (known) components.push_back(known);
    return known ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result RecordingEffectDescriptor::AddName(const char* name) {
    names.emplace_back(name ? name : "(null)");
    log_.add("AddName(" + names.back() + ")");
    return AAX_SUCCESS;
}

AAX_Result RecordingEffectDescriptor::AddCategory(uint32_t category) {
    log_.add("AddCategory(" + std::to_string(category) + ")");
    categories.push_back(category);
    return AAX_SUCCESS;
}

// Procedures are keyed by ID, so a repeated ID overwrites the earlier pointer while the log keeps
// both calls.
AAX_Result RecordingEffectDescriptor::AddProcPtr(void* procPtr, AAX_CProcPtrID procID) {
    log_.add("AddProcPtr(" + std::string(procPtr ? "proc" : "null") + "," + std::to_string(procID) + ")");
    procs[procID] = procPtr;
    return AAX_SUCCESS;
}

// While giveDescriptor_ is false, every request returns null. Each descriptor is built with the
// collection's set of refused component requests.
AAX_IEffectDescriptor* RecordingCollection::NewDescriptor() {
    if (!giveDescriptor_) {
        log.add("NewDescriptor -> null");
        return nullptr;
    }
    log.add("NewDescriptor");
    owned_.push_back(std::make_unique<RecordingEffectDescriptor>(log, refusedComponents_));
    return owned_.back().get();
}

// Only descriptors from this collection are accepted; a null effect ID is recorded as "(null)".
AAX_Result RecordingCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) {
    RecordingEffectDescriptor* known = nullptr;
    for (const auto& d : owned_)
        if (d.get() == descriptor) known = d.get();
    const std::string id = effectID ? effectID : "(null)";
    log.add("AddEffect(" + id + (known ? ")" : ",foreign)"));
    if (known) effects.emplace_back(id, known);
    return known ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

// A later call replaces the stored name.
AAX_Result RecordingCollection::SetManufacturerName(const char* name) {
    manufacturer = name ? name : "(null)";
    log.add("SetManufacturerName(" + manufacturer + ")");
    return AAX_SUCCESS;
}

AAX_Result RecordingCollection::AddPackageName(const char* name) {
    packageNames.emplace_back(name ? name : "(null)");
    log.add("AddPackageName(" + packageNames.back() + ")");
    return AAX_SUCCESS;
}

AAX_Result RecordingCollection::SetPackageVersion(uint32_t version) {
    packageVersion = version;
    log.add("SetPackageVersion(" + hex(version) + ")");
    return AAX_SUCCESS;
}

}  // namespace tapestrine::aax_testing
