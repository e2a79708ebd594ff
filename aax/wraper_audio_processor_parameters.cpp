// WraperAudioProcessor: the effect's parameters and programs under their VST indices, the host's
// writes (muted until the first refresh), the effect's own automation, and the refresh countdown.
#include "aax/wraper_audio_processor.h"

#include <cstring>

namespace tapestrine::bridge {

namespace {
constexpr size_t kTextBufferSize = 1024;
constexpr int32_t kUpdateDisplayDelayTicks = 3;

// The text an effect wrote into buffer, read no further than the buffer.
juce::String textOf(const char (&buffer)[kTextBufferSize]) {
    return juce::String(buffer, strnlen(buffer, kTextBufferSize));
}
}  // namespace

int WraperAudioProcessor::getNumParameters() {
    return effect ? effect->numParams : 0;
}

const juce::String WraperAudioProcessor::getParameterName(int index) {
    if (!effect) return {};
    char name[kTextBufferSize] = {};
    if (inRange(index)) dispatch(effGetParamName, index, 0, name);
    return juce::String(index) + ": " + textOf(name);
}

float WraperAudioProcessor::getParameter(int index) {
    return inRange(index) ? effect->getParameter(effect, index) : 0.0f;
}

void WraperAudioProcessor::setParameter(int index, float value) {
    if (hostWritesMuted || !inRange(index)) return;
    effect->setParameter(effect, index, value);
}

const juce::String WraperAudioProcessor::getParameterText(int index) {
    if (!inRange(index)) return {};
    // A first byte of 0: the effect formats the current value, never a probe.
    char text[kTextBufferSize] = {};
    dispatch(effGetParamDisplay, index, 0, text);
    return textOf(text);
}

int WraperAudioProcessor::getParameterNumSteps(int) {
    return getParameterStepCount();
}

bool WraperAudioProcessor::isParameterAutomatable(int index) const {
    if (!inRange(index)) return false;
    char name[kTextBufferSize] = {};
    dispatch(effGetParamName, index, 0, name);
    return name[0] != '\0' && name[0] != '-' && name[0] != '~';
}

int WraperAudioProcessor::getNumPrograms() {
    return effect ? effect->numPrograms : 1;
}

int WraperAudioProcessor::getCurrentProgram() {
    if (!effect) return 0;
    const int program = int(dispatch(effGetProgram));
    cachedProgram = program;
    return program;
}

void WraperAudioProcessor::setCurrentProgram(int index) {
    cachedProgram = index;
    dispatch(effSetProgram, 0, VstIntPtr(index));
}

const juce::String WraperAudioProcessor::getProgramName(int) {
    if (!effect) return {};
    char name[kTextBufferSize] = {};
    dispatch(effGetProgramName, 0, 0, name);
    return textOf(name);
}

juce::String WraperAudioProcessor::getEffectParameterLabel(int index) {
    if (!inRange(index)) return {};
    char label[kTextBufferSize] = {};
    dispatch(effGetParamLabel, index, 0, label);
    return textOf(label);
}

float WraperAudioProcessor::getEffectParameter(int index) {
    return inRange(index) ? effect->getParameter(effect, index) : 0.0f;
}

void WraperAudioProcessor::setEffectParameter(int index, float value) {
    if (inRange(index)) effect->setParameter(effect, index, value);
}

void WraperAudioProcessor::automateFromEffect(VstInt32 index, float value) noexcept {
    if (inRange(index)) setParameterNotifyingHost(index, value);
}

void WraperAudioProcessor::effectUpdatedDisplay() noexcept {
    if (effectReady) refreshCountdown = kUpdateDisplayDelayTicks;
}

void WraperAudioProcessor::timerCallback() {
    int32_t count = refreshCountdown.load();
    while (count >= 0 && !refreshCountdown.compare_exchange_weak(count, count - 1)) {}
    if (count == 1) refreshFromEffect();
}

void WraperAudioProcessor::refreshFromEffect() {
    if (!effect || applyingState || refreshing.exchange(true)) return;
    hostWritesMuted = true;
    // The mute drops the echo of each value back into the effect; only the host learns them.
    for (int index = 0; index < effect->numParams; ++index) setParameterNotifyingHost(index, getEffectParameter(index));
    const int program = int(dispatch(effGetProgram));
    hostWritesMuted = false;
    refreshing = false;
    cachedProgram = program;
}

}  // namespace tapestrine::bridge
