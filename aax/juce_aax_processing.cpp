// JuceAAX_Processor: preparing the processor, one processing context per block, and the play head
// the processor reads from the host's transport.
#include "aax/juce_aax_processor.h"

#include <algorithm>
#include <cstring>

namespace tapestrine::bridge {

namespace {
// Room for this many short MIDI messages per block before the buffer would have to grow.
constexpr int kMidiEventsReserved = 4096;
// Together with kMidiEventsReserved this gives the 65536 bytes (4096 × 16) that prepare reserves
// in the MIDI buffer.
constexpr int kMidiBytesPerEvent = 16;
}  // namespace

// Keeps the earlier sample rate when the query fails or answers 0 or less, and a failed stem query
// counts as stereo; channel counts are clamped to 1..2, so a mono stem gives 1 and a 5.1 stem
// gives 2.
void JuceAAX_Processor::prepare(int blockSize) {
    if (AAX_IController* controller = Controller()) {
        AAX_CSampleRate rate = 0.0f;
        if (controller->GetSampleRate(&rate) == AAX_SUCCESS && rate > 0.0f) sampleRate_ = rate;
        AAX_EStemFormat in = AAX_eStemFormat_Stereo, out = AAX_eStemFormat_Stereo;
        controller->GetInputStemFormat(&in);
        controller->GetOutputStemFormat(&out);
        numInputs_ = std::clamp(int(AAX_StemFormatChannelCount(in)), 1, 2);
        numOutputs_ = std::clamp(int(AAX_StemFormatChannelCount(out)), 1, 2);
    }
    // Remembered so that process prepares again only when a block longer than this arrives.
    preparedBlockSize_ = blockSize;
    midi_.ensureSize(size_t(kMidiEventsReserved * kMidiBytesPerEvent));
    processor_->setPlayConfigDetails(numInputs_, numOutputs_, sampleRate_, blockSize);
    processor_->prepareToPlay(sampleRate_, blockSize);
    // Read after prepareToPlay, so the host hears the latency of the configuration just set.
    if (AAX_IController* controller = Controller()) controller->SetSignalLatency(processor_->getLatencySamples());
}

// Walks the host's context pointers up to instancesEnd, skipping a null context, instance field or
// instance; each instance field holds the address ResetFieldData wrote.
void JuceAAX_Processor::AlgorithmProcessFunction(void* const instancesBegin[], const void* instancesEnd) {
    for (void* const* walk = instancesBegin; walk < static_cast<void* const*>(instancesEnd); ++walk) {
        const auto* context = static_cast<const JuceAAX_ProcessContext*>(*walk);
        if (!context || !context->instance || !*context->instance) continue;
        static_cast<JuceAAX_Processor*>(*context->instance)->process(*context);
    }
}

void JuceAAX_Processor::process(const JuceAAX_ProcessContext& context) noexcept {
    // A missing length counts as 0 frames; such a block, or one without input or output buffers,
    // leaves the outputs untouched.
    const int frames = context.bufferLength ? *context.bufferLength : 0;
    if (frames <= 0 || !context.audioInputs || !context.audioOutputs) return;
    // A longer block than any before: prepared again on this thread, as the block asks.
    if (frames > preparedBlockSize_) prepare(frames);

    // The processor works in place on the outputs, holding the input.
    for (int c = 0; c < std::min(numInputs_, numOutputs_); ++c)
        if (context.audioOutputs[c] != context.audioInputs[c])
            std::memcpy(context.audioOutputs[c], context.audioInputs[c], sizeof(float) * size_t(frames));
    // Refers to the host's output channels without copying, so the processor's results land in
    // them directly.
    juce::AudioBuffer<float> buffer(context.audioOutputs, numOutputs_, frames);

    // Emptied each block, so no event of the last block is played again.
    midi_.clear();
    if (context.midiInput) {
        if (const AAX_CMidiStream* stream = context.midiInput->GetNodeBuffer()) {
            for (uint32_t i = 0; stream->mBuffer && i < stream->mBufferSize; ++i) {
                const AAX_CMidiPacket& packet = stream->mBuffer[i];
                // Packets of a length outside 1..4 bytes are dropped.
                if (packet.mLength < 1 || packet.mLength > 4) continue;
                // A timestamp past the block is clamped to its last frame: stamp 600 in a
                // 512-frame block lands at 511.
                midi_.addEvent(packet.mData, int(packet.mLength), std::min(int(packet.mTimestamp), frames - 1));
            }
        }
    }

    // Any nonzero bypass value selects the bypassed path, with the same buffer and MIDI.
    if (context.bypass && *context.bypass != 0)
        processor_->processBlockBypassed(buffer, midi_);
    else
        processor_->processBlock(buffer, midi_);
}

// Without a controller or transport the play head reports nothing; otherwise tempo, position and
// play state are each set only when their query succeeds. Ticks become quarter notes: 2 ×
// kAAX_TicksPerQuarter ticks give a position of 2.0.
juce::Optional<juce::AudioPlayHead::PositionInfo> JuceAAX_Processor::getPosition() const {
    AAX_IController* controller = Controller();
    AAX_ITransport* transport = controller ? controller->GetTransport() : nullptr;
    if (!transport) return {};
    PositionInfo info;
    double bpm = 0.0;
    if (transport->GetCurrentTempo(&bpm) == AAX_SUCCESS) info.setBpm(bpm);
    int64_t ticks = 0;
    if (transport->GetCurrentTickPosition(&ticks) == AAX_SUCCESS)
        info.setPpqPosition(double(ticks) / double(kAAX_TicksPerQuarter));
    bool playing = false;
    if (transport->IsTransportPlaying(&playing) == AAX_SUCCESS) info.setIsPlaying(playing);
    return info;
}

}  // namespace tapestrine::bridge
