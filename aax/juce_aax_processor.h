// JuceAAX_Processor: the parameters object of one AAX instance, the framework's side of the bridge
// towards the AAX host. It owns the instance's WraperAudioProcessor and speaks for it: the master
// bypass and one AAX parameter per effect parameter (identifier "<index>: <name>"), the 'All '
// chunk, the instance's processing context, and the play head the processor reads.
//
// Threads: created, initialised and destroyed on the host's thread; parameter and chunk calls on
// host threads; AlgorithmProcessFunction on the audio thread (no allocation unless a block is
// longer than any before, no lock); the processor's automation reaches the host from whichever
// thread the effect automates on (atomics in the parameters, the controller's own hand-over).
#pragma once

#include "aax/framework_runtime.h"
#include "aax/wraper_audio_processor.h"
#include "platform/aax/aax_effect_parameters.h"

#include <memory>
#include <mutex>
#include <vector>

namespace tapestrine::bridge {

// The instance's processing context, one pointer-sized field each, in this order.
struct JuceAAX_ProcessContext {
    float* const* audioInputs;
    float* const* audioOutputs;
    int32_t* bufferLength;
    int32_t* bypass;  // the master bypass packet: 0 or 1
    AAX_IMIDINode* midiInput;
    void* const* instance;  // private data: the instance's JuceAAX_Processor
};

enum JuceAAX_Field : AAX_CFieldIndex {
    kFieldAudioIn = AAX_FIELD_INDEX(JuceAAX_ProcessContext, audioInputs),
    kFieldAudioOut = AAX_FIELD_INDEX(JuceAAX_ProcessContext, audioOutputs),
    kFieldBufferLength = AAX_FIELD_INDEX(JuceAAX_ProcessContext, bufferLength),
    kFieldBypass = AAX_FIELD_INDEX(JuceAAX_ProcessContext, bypass),
    kFieldMidiInput = AAX_FIELD_INDEX(JuceAAX_ProcessContext, midiInput),
    kFieldInstance = AAX_FIELD_INDEX(JuceAAX_ProcessContext, instance),
};

inline constexpr char kMasterBypassID[] = "MasterBypassID";
inline constexpr AAX_CTypeID kStateChunkID = AAX_FourCharCode("All ");

class JuceAAX_Processor final : public AAX_CEffectParameters,
                                private juce::AudioPlayHead,
                                private juce::AudioProcessorListener {
public:
    // The creation procedure registered with the host.
    static AAX_IEffectParameters* Create();

    JuceAAX_Processor();
    ~JuceAAX_Processor() override;

    WraperAudioProcessor& bridgeProcessor() { return *processor_; }

    // Names, values and defaults of the effect's parameters come from the bridge processor.
    AAX_Result GetParameterName(AAX_CParamID identifier, AAX_CString* name) const override;
    AAX_Result GetParameterNameOfLength(AAX_CParamID identifier, AAX_CString* name, int32_t length) const override;
    AAX_Result GetParameterNormalizedValue(AAX_CParamID identifier, double* value) const override;
    AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID identifier, double* value) const override;

    // One chunk, 'All ': the processor's saved state.
    AAX_Result GetNumberOfChunks(int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
    AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) override;
    AAX_Result GetChunk(AAX_CTypeID chunkID, void* data, uint32_t capacity, uint32_t* written) override;
    AAX_Result SetChunk(AAX_CTypeID chunkID, const void* data, uint32_t size) override;

    // The instance field receives this object's address.
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const override;

    // The native processing procedure: each context's instance processes its block.
    static void AlgorithmProcessFunction(void* const instancesBegin[], const void* instancesEnd);

protected:
    // The master bypass, then the effect's parameters; then the processor is prepared.
    AAX_Result EffectInit() override;
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID identifier, double value) override;

private:
    // The effect index an identifier stands for; -1 for the bypass and for unknown identifiers.
    int effectIndexOf(AAX_CParamID identifier) const;
    void addAudioProcessorParameters();
    void prepare(int blockSize);
    void process(const JuceAAX_ProcessContext& context) noexcept;

    juce::Optional<PositionInfo> getPosition() const override;
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    FrameworkScope framework_;  // first in, last out: JUCE outlives the processor
    std::unique_ptr<WraperAudioProcessor> processor_;
    std::vector<AAX_CParameter<float>*> effectParameters_;  // by effect index; owned by the manager
    juce::MidiBuffer midi_;
    int numInputs_ = 2;
    int numOutputs_ = 2;
    int preparedBlockSize_ = 0;
    double sampleRate_ = 44100.0;
    std::mutex chunkMutex_;
    juce::MemoryBlock chunk_;  // the state measured by the last GetChunkSize
};

}  // namespace tapestrine::bridge
