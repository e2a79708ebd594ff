// WraperAudioProcessor: the JUCE AudioProcessor of one AAX instance. It has no audio engine of
// its own: it loads the effect library beside the bridge's module, creates one effect through its
// entry and from then on is that effect's VST 2.4 host (audio, MIDI, time information, parameters,
// programs, saved state), answering the effect's requests in hostCallback.
//
// Threads: constructed and destroyed on the host's thread; processBlock on the audio thread
// (no allocation, no lock of its own); parameter calls from the host's threads and, for the
// effect's automation, from the effect's editor or audio thread; timerCallback every 100 ms on the
// framework's message thread. The flags and the countdown shared among them are atomics.
// Uses JUCE's index-based parameter interface.
#pragma once

#include "aax/effect_editor_access.h"
#include "aax/effect_loader.h"
#include "aax/host_callback.h"
#include "aax/midi_event_block.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace tapestrine::bridge {

class WraperAudioProcessor final : public juce::AudioProcessor, public juce::Timer, public EffectHostSide {
public:
    WraperAudioProcessor();
    ~WraperAudioProcessor() override;

    // Framework operations with constant answers.
    const juce::String getName() const override;
    void releaseResources() override {}
    void processBlockBypassed(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    const juce::String getInputChannelName(int channelIndex) const override;
    const juce::String getOutputChannelName(int channelIndex) const override;
    bool isInputChannelStereoPair(int) const override { return true; }
    bool isOutputChannelStereoPair(int) const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    void reset() override {}
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    // Audio (wraper_audio_processor_audio.cpp).
    void prepareToPlay(double sampleRate, int estimatedBlockSize) override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    // Parameters and programs (wraper_audio_processor_parameters.cpp). The framework's forms with
    // a maximum length cut these texts.
    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    int getNumParameters() override;
    const juce::String getParameterName(int index) override;
    float getParameter(int index) override;
    void setParameter(int index, float value) override;
    const juce::String getParameterText(int index) override;
    int getParameterNumSteps(int index) override;
    bool isParameterAutomatable(int index) const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int, const juce::String&) override {}
    // Counts the refresh down; the refresh runs when it reaches 0.
    void timerCallback() override;

    // Saved state (wraper_audio_processor_state.cpp).
    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    // The bridge's own operations.
    int32_t getParameterStepCount() const { return 100; }
    VstTimeInfo* getHostTimeInfo() noexcept override { return &hostTimeInfo; }
    juce::String getEffectParameterLabel(int index);
    float getEffectParameter(int index);
    void setEffectParameter(int index, float value);
    void setEffectSampleRate(float rate);
    void setEffectBlockSize(int32_t size);
    // Tells the host every parameter's value as the effect holds it.
    void refreshFromEffect();
    void resumeEffect();
    void suspendEffect();
    void automateFromEffect(VstInt32 index, float value) noexcept override;
    void effectUpdatedDisplay() noexcept override;
    double hostSampleRate() const noexcept override { return getSampleRate(); }
    VstInt32 hostBlockSize() const noexcept override { return getBlockSize(); }

    // The way GUI objects reach the effect's editor; it outlives the effect.
    std::shared_ptr<EffectEditorAccess> editorAccess() const { return editorAccess_; }

    // The loaded effect, null without one. Set by the constructor, cleared by the destructor.
    AEffect* effect = nullptr;

    // Refresh countdown in timer ticks; -1: nothing pending.
    std::atomic<int32_t> refreshCountdown{-1};
    std::atomic<int32_t> cachedProgram{0};
    std::atomic<bool> ignoreFirstState{true};
    std::atomic<bool> refreshing{false};
    std::atomic<bool> applyingState{false};
    std::atomic<bool> hostWritesMuted{true};
    std::atomic<bool> effectReady{false};

private:
    bool inRange(int index) const { return effect && index >= 0 && index < effect->numParams; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f) const;

    void* effectLibrary = nullptr;
    VstTimeInfo hostTimeInfo;
    std::unique_ptr<MidiEventBlock> midiEventBuffer;
    std::shared_ptr<EffectEditorAccess> editorAccess_;
};

// The framework editor of the processor: an empty 400 x 300 component. The effect's own editor is
// what a host shows (JuceAAX_GUI).
class WraperAudioProcessorEditor final : public juce::AudioProcessorEditor {
public:
    explicit WraperAudioProcessorEditor(WraperAudioProcessor& processor);
};

}  // namespace tapestrine::bridge
