// WraperAudioProcessor: construction, destruction and the framework's constant answers.
#include "aax/wraper_audio_processor.h"

#include "aax/block_plumbing.h"
#include "aax/bridge_identity.h"

namespace tapestrine::bridge {

namespace {
constexpr int kTimerPeriodMs = 100;
}

WraperAudioProcessor::WraperAudioProcessor()
    : hostTimeInfo(initialHostTimeInfo()), midiEventBuffer(std::make_unique<MidiEventBlock>()) {
    const LoadedEffect loaded = loadEffectLibrary(&hostCallback);
    effectLibrary = loaded.library;
    effect = loaded.effect;
    editorAccess_ = std::make_shared<EffectEditorAccess>(effect);
    if (!effect) return;  // lives on without an effect: muted, no timer
    attachHostSide(effect, this);

    setLatencySamples(effect->initialDelay);
    // The framework's rate and block size are still 0 here: the effect starts at 44100 Hz with
    // block size 0 until the first prepareToPlay. No effOpen: effMainsChanged 0 comes first.
    suspendEffect();
    setEffectSampleRate(float(getSampleRate()));
    setEffectBlockSize(getBlockSize());
    resumeEffect();
    effectReady = true;
    startTimer(kTimerPeriodMs);
}

WraperAudioProcessor::~WraperAudioProcessor() {
    stopTimer();
    suspendEffect();
    // GUI objects that outlive this processor see no effect from here on.
    editorAccess_->detach();
    if (AEffect* closing = std::exchange(effect, nullptr)) {
        closing->dispatcher(closing, effClose, 0, 0, nullptr, 0.0f);
    }
    unloadEffectLibrary(std::exchange(effectLibrary, nullptr));
}

const juce::String WraperAudioProcessor::getName() const {
    return kProductName;
}

const juce::String WraperAudioProcessor::getInputChannelName(int channelIndex) const {
    return juce::String(channelIndex + 1);
}

const juce::String WraperAudioProcessor::getOutputChannelName(int channelIndex) const {
    return juce::String(channelIndex + 1);
}

juce::AudioProcessorEditor* WraperAudioProcessor::createEditor() {
    return new WraperAudioProcessorEditor(*this);
}

VstIntPtr WraperAudioProcessor::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) const {
    return effect ? effect->dispatcher(effect, opcode, index, value, ptr, opt) : 0;
}

WraperAudioProcessorEditor::WraperAudioProcessorEditor(WraperAudioProcessor& processor)
    : juce::AudioProcessorEditor(processor) {
    setSize(400, 300);
}

}  // namespace tapestrine::bridge
