// WraperAudioProcessor: starting the effect, and one effect call per block (MIDI first, then the
// audio in place), with the time information brought up to date in between.
#include "aax/block_plumbing.h"
#include "aax/wraper_audio_processor.h"

#include <cmath>
#include <limits>

namespace tapestrine::bridge {

void WraperAudioProcessor::prepareToPlay(double, int) {
    // The framework has set its current rate and block size to the same values just before.
    suspendEffect();
    setEffectSampleRate(float(getSampleRate()));
    setEffectBlockSize(getBlockSize());
    resumeEffect();
}

void WraperAudioProcessor::setEffectSampleRate(float rate) {
    // NaN fails both comparisons and is kept out as well.
    if (!(rate >= 15000.0f && rate <= 200000.0f)) rate = 44100.0f;
    dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

void WraperAudioProcessor::setEffectBlockSize(int32_t size) {
    dispatch(effSetBlockSize, size, size);
}

void WraperAudioProcessor::resumeEffect() {
    dispatch(effMainsChanged, 1, 1);
}

void WraperAudioProcessor::suspendEffect() {
    dispatch(effMainsChanged, 0, 0);
}

void WraperAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) {
    const int channels = buffer.getNumChannels();
    if (channels <= 0) return;
    const int inputs = getTotalNumInputChannels();
    const int outputs = getTotalNumOutputChannels();
    const int frames = buffer.getNumSamples();
    for (int c = inputs; c < outputs && c < channels; ++c) buffer.clear(c, 0, frames);

    midiEventBuffer->clear();
    for (const juce::MidiMessageMetadata event : midiMessages)
        midiEventBuffer->add(event.data, event.numBytes, event.samplePosition);
    if (midiEventBuffer->count() > 0) dispatch(effProcessEvents, 0, 0, midiEventBuffer->events());

    double bpm = std::numeric_limits<double>::quiet_NaN();
    double ppq = 0.0;
    bool playing = false;
    if (juce::AudioPlayHead* head = getPlayHead()) {
        if (const auto position = head->getPosition()) {
            if (const auto b = position->getBpm()) bpm = *b;
            if (const auto p = position->getPpqPosition()) ppq = *p;
            playing = position->getIsPlaying();
        }
    }
    updateHostTimeInfo(hostTimeInfo, bpm, ppq, playing);

    if (!effect) return;
    float* in[2];
    float* out[2];
    mapEffectChannels(buffer.getArrayOfWritePointers(), juce::jmin(inputs, channels), juce::jmin(outputs, channels), in,
                      out);
    effect->processReplacing(effect, in, out, frames);
}

}  // namespace tapestrine::bridge
