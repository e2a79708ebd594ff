// JuceAAX_Processor: construction, the parameters the host sees, and the 'All ' chunk.
#include "aax/juce_aax_processor.h"

#include "aax/aax_display_delegates.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace tapestrine::bridge {

namespace {
// Unit labels are cut to one character less than this, 63 characters.
constexpr int kUnitBufferSize = 64;
// Length of the shortened name each parameter offers the host.
constexpr int kShortNameLength = 4;
// Block size prepared at EffectInit, before the host's first block; a longer block later prepares
// again.
constexpr int kDefaultBlockSize = 1024;
}  // namespace

// Any exception from allocation or construction becomes a null result for the host.
AAX_IEffectParameters* JuceAAX_Processor::Create() {
    try {
        return new JuceAAX_Processor();
    } catch (...) {
        return nullptr;
    }
}

// Registers itself as the processor's play head and listener, so position queries reach
// getPosition and the effect's own parameter changes reach audioProcessorParameterChanged.
JuceAAX_Processor::JuceAAX_Processor() : processor_(std::make_unique<WraperAudioProcessor>()) {
    processor_->setPlayHead(this);
    processor_->addListener(this);
}

// Unregisters before releasing the processor, so the processor, while it is destroyed, no longer
// reaches this object as listener or play head.
JuceAAX_Processor::~JuceAAX_Processor() {
    processor_->removeListener(this);
    processor_->setPlayHead(nullptr);
    processor_.reset();
}

// The bypass parameter comes first and is tied by RegisterPacket to kFieldBypass; then the
// effect's parameters are added and the processor is prepared at the default block size.
AAX_Result JuceAAX_Processor::EffectInit() {
    AAX_CParameter<bool>* bypass =
        new AAX_CParameter<bool>(kMasterBypassID, "Master Bypass", false, AAX_CBinaryTaperDelegate<bool>(),
                                 AAX_CBinaryDisplayDelegate<bool>("Off", "On"), true);
    // Two steps, Off and On, as a discrete parameter.
    bypass->SetNumberOfSteps(2);
    bypass->SetType(AAX_eParameterType_Discrete);
    Parameters().AddParameter(bypass);
    RegisterPacket(kMasterBypassID, kFieldBypass);

    addAudioProcessorParameters();
    prepare(kDefaultBlockSize);
    return AAX_SUCCESS;
}

// One continuous parameter per effect parameter; effectParameters_ starts as count nulls, and an
// index whose AddParameter fails stays null, which every lookup by index skips.
void JuceAAX_Processor::addAudioProcessorParameters() {
    WraperAudioProcessor& p = *processor_;
    const int count = p.getNumParameters();
    effectParameters_.assign(size_t(count), nullptr);
    for (int i = 0; i < count; ++i) {
        const juce::String unit = p.getEffectParameterLabel(i).substring(0, kUnitBufferSize - 1);
        const juce::String name = p.getParameterName(i, kAAX_ParameterIdentifierMaxSize);
        const AAX_CVST_Bound_DisplayDelegate<float> display(p.effect, i);
        const AAX_CUnitDisplayDelegateDecorator<float> decorated(display, unit.toStdString());
        // A 0..1 linear taper without rounding: real and normalized values are the same, so
        // NormalizedToReal(0.25) gives 0.25.
        const AAX_CLinearTaperNoRounding<float, -1> taper(0.0f, 1.0f);
        const juce::String identifier = p.getParameterName(i, kAAX_ParameterIdentifierMaxSize);
        auto* parameter =
            new AAX_CParameter<float>(identifier.toRawUTF8(), name.toStdString(), p.getParameterDefaultValue(i), taper,
                                      decorated, p.isParameterAutomatable(i));
        parameter->AddShortenedName(p.getParameterName(i, kShortNameLength).toStdString());
        parameter->SetNumberOfSteps(uint32_t(p.getParameterNumSteps(i)));
        parameter->SetType(AAX_eParameterType_Continuous);
        if (Parameters().AddParameter(parameter) == AAX_SUCCESS) effectParameters_[size_t(i)] = parameter;
    }
}

// Unknown identifiers and the bypass identifier give -1, for which the getters defer to the base
// class; any other identifier is converted with atoi.
int JuceAAX_Processor::effectIndexOf(AAX_CParamID identifier) const {
    if (!Parameters().GetParameterByID(identifier) || std::strcmp(identifier, kMasterBypassID) == 0) return -1;
    return std::atoi(identifier);
}

// Ignored identifiers and out-of-range indices still answer AAX_SUCCESS; a known one hands the
// effect its value through the parameter's taper.
AAX_Result JuceAAX_Processor::UpdateParameterNormalizedValue(AAX_CParamID identifier, double value) {
    const int index = effectIndexOf(identifier);
    if (index >= 0 && size_t(index) < effectParameters_.size() && effectParameters_[size_t(index)])
        processor_->setParameter(index, effectParameters_[size_t(index)]->Taper().NormalizedToReal(value));
    return AAX_SUCCESS;
}

// An index outside effectParameters_ or left null there is dropped.
void JuceAAX_Processor::audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) {
    if (index < 0 || size_t(index) >= effectParameters_.size() || !effectParameters_[size_t(index)]) return;
    // The host shows and records the value; the framework then hands it to the processor once
    // more, as it does with every value set through the parameters object.
    effectParameters_[size_t(index)]->SetNormalizedValue(value);
    processor_->setParameter(index, value);
}

// An effect parameter's name is read from the processor at each call rather than from the
// registered parameter.
AAX_Result JuceAAX_Processor::GetParameterName(AAX_CParamID identifier, AAX_CString* name) const {
    const int index = effectIndexOf(identifier);
    if (index < 0) return AAX_CEffectParameters::GetParameterName(identifier, name);
    if (!name) return AAX_ERROR_NULL_OBJECT;
    name->Set(processor_->getParameterName(index).toStdString());
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetParameterNameOfLength(AAX_CParamID identifier, AAX_CString* name,
                                                       int32_t length) const {
    const int index = effectIndexOf(identifier);
    if (index < 0) return AAX_CEffectParameters::GetParameterNameOfLength(identifier, name, length);
    if (!name) return AAX_ERROR_NULL_OBJECT;
    // A negative length is clamped to 0 before the processor is asked.
    name->Set(processor_->getParameterName(index, juce::jmax(0, int(length))).toStdString());
    return AAX_SUCCESS;
}

// Read live from the processor; with the identity taper its value is the normalized one.
AAX_Result JuceAAX_Processor::GetParameterNormalizedValue(AAX_CParamID identifier, double* value) const {
    const int index = effectIndexOf(identifier);
    if (index < 0) return AAX_CEffectParameters::GetParameterNormalizedValue(identifier, value);
    if (!value) return AAX_ERROR_NULL_OBJECT;
    *value = processor_->getParameter(index);
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetParameterDefaultNormalizedValue(AAX_CParamID identifier, double* value) const {
    const int index = effectIndexOf(identifier);
    if (index < 0) return AAX_CEffectParameters::GetParameterDefaultNormalizedValue(identifier, value);
    if (!value) return AAX_ERROR_NULL_OBJECT;
    *value = processor_->getParameterDefaultValue(index);
    return AAX_SUCCESS;
}

// The whole state travels as one chunk, kStateChunkID.
AAX_Result JuceAAX_Processor::GetNumberOfChunks(int32_t* count) const {
    if (!count) return AAX_ERROR_NULL_OBJECT;
    *count = 1;
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const {
    if (index != 0) return AAX_ERROR_INVALID_CHUNK_ID;
    if (!chunkID) return AAX_ERROR_NULL_OBJECT;
    *chunkID = kStateChunkID;
    return AAX_SUCCESS;
}

// Captures the state into chunk_ under chunkMutex_ and keeps it for the following GetChunk; it is
// reset first so chunk_ holds this capture alone.
AAX_Result JuceAAX_Processor::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) {
    if (chunkID != kStateChunkID) return AAX_ERROR_INVALID_CHUNK_ID;
    if (!size) return AAX_ERROR_NULL_OBJECT;
    std::lock_guard<std::mutex> lock(chunkMutex_);
    chunk_.reset();
    processor_->getStateInformation(chunk_);
    *size = uint32_t(chunk_.getSize());
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetChunk(AAX_CTypeID chunkID, void* data, uint32_t capacity, uint32_t* written) {
    if (chunkID != kStateChunkID) return AAX_ERROR_INVALID_CHUNK_ID;
    if (!data || !written) return AAX_ERROR_NULL_OBJECT;
    std::lock_guard<std::mutex> lock(chunkMutex_);
    // The state measured by GetChunkSize, so size and content agree; else a fresh one.
    if (chunk_.isEmpty()) processor_->getStateInformation(chunk_);
    // A cut state would not load again: all of it or nothing.
    if (chunk_.getSize() > capacity) return AAX_ERROR_INVALID_ARGUMENT;
    // A 300-byte state meets capacity 256 with the error above and nothing written; with capacity
    // 512 all 300 bytes are copied and written becomes 300.
    std::memcpy(data, chunk_.getData(), chunk_.getSize());
    *written = uint32_t(chunk_.getSize());
    // Emptied after use, so a GetChunk without a fresh GetChunkSize captures the state anew.
    chunk_.reset();
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::SetChunk(AAX_CTypeID chunkID, const void* data, uint32_t size) {
    if (chunkID != kStateChunkID) return AAX_ERROR_INVALID_CHUNK_ID;
    // Sizes above INT_MAX are refused because setStateInformation takes an int.
    if (!data || size > uint32_t(INT_MAX)) return AAX_ERROR_INVALID_ARGUMENT;
    processor_->setStateInformation(data, int(size));
    return AAX_SUCCESS;
}

// For the instance field, writes this object's address into the host's field data, the pointer
// AlgorithmProcessFunction reads through context.instance; other fields go to the base class. The
// field must hold at least a pointer.
AAX_Result JuceAAX_Processor::ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const {
    if (field != kFieldInstance) return AAX_CEffectParameters::ResetFieldData(field, data, size);
    if (!data || size < sizeof(void*)) return AAX_ERROR_INVALID_ARGUMENT;
    const void* self = this;
    std::memcpy(data, &self, sizeof self);
    return AAX_SUCCESS;
}

}  // namespace tapestrine::bridge
