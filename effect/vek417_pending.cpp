// TEMPORARY bodies of VEK417 operations whose real versions are being written in their own files.
// They keep the plug-in linking and loadable meanwhile: audio passes through unchanged, parameter
// values are stored and read back, and nothing claims more. Each owner deletes its functions here
// when the real ones land; the file goes when it is empty.
#include <cstring>

#include "effect/vek417.h"
#include "platform/vst/vst_strings.h"

// ---- Sample rate, buffers and lifecycle ----

void VEK417::setSampleRate(float newSampleRate) {
    AudioEffect::setSampleRate(newSampleRate);
    engine.sampleRate = newSampleRate;
}

void VEK417::resume() {
    using namespace tapestrine::dsp;
    const bool rateValid = engine.sampleRate >= kMinSampleRate && engine.sampleRate <= kMaxSampleRate;
    engine.sampleRateValid.store(rateValid ? 1 : 0, std::memory_order_relaxed);
    // No buffers are allocated yet: never ready.
    engine.effectReady.store(0, std::memory_order_relaxed);
    engine.effectStatus.store(kStatusBuffersMissing, std::memory_order_relaxed);
    requestReset(false);
    AudioEffectX::resume();
}

void VEK417::suspend() {
    engine.effectReady.store(0, std::memory_order_relaxed);
    engine.effectStatus.store(tapestrine::dsp::kStatusSuspended, std::memory_order_relaxed);
}

void VEK417::freeBuffers() { engine.effectReady.store(0, std::memory_order_relaxed); }

void VEK417::resetDspState() {}

void VEK417::reinitDsp() {}

// ---- Processing ----

void VEK417::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    if (!inputs || !outputs || sampleFrames <= 0) return;
    for (int channel = 0; channel < 2; ++channel) {
        if (inputs[channel] && outputs[channel] && inputs[channel] != outputs[channel])
            std::memmove(outputs[channel], inputs[channel], sizeof(float) * size_t(sampleFrames));
    }
    if (engine.mirrorPending.load(std::memory_order_relaxed)) mirrorParameters();
}

// ---- Parameter application and read-backs ----

void VEK417::setParameter(VstInt32 index, float value) { setParameterInternal(index, value); }

void VEK417::setParameterInternal(VstInt32 index, float value) {
    if (index < 0 || index >= kNumParams) return;
    engine.working[index] = value;
    engine.mirrorPending.store(1, std::memory_order_relaxed);
    if (!isApplyingPreset()) CPresetSystemEffect::setParameter(index, value);
}

float VEK417::getParameter(VstInt32 index) {
    if (index == kZoomDelay) return engine.working[kZoomDelay];
    if (index < 0 || index >= kNumParams) return 0.0f;
    return engine.hostValues[index];
}

float VEK417::getParameterInternal(VstInt32 index) {
    if (index < 0 || index >= kNumParams) return 0.0f;
    return engine.working[index];
}

void VEK417::mirrorParameters() {
    std::memcpy(engine.hostValues, engine.working, sizeof engine.hostValues);
    engine.mirrorPending.store(0, std::memory_order_relaxed);
}

void VEK417::restartTapFade() {}

// ---- Display texts ----

void VEK417::getParameterDisplay(VstInt32 index, char* text) {
    vst::float2string(getParameterInternal(index), text, kVstMaxParamStrLen);
}

void VEK417::delayToString(float value, char* text) { vst::float2string(value, text, kVstMaxParamStrLen); }

void VEK417::gainToDbString(float value, char* text) { vst::dB2string(value, text, kVstMaxParamStrLen); }

void VEK417::samplesToMsString(float value, char* text) { vst::float2string(value, text, kVstMaxParamStrLen); }

void VEK417::gainToDbUnitString(float value, char* text) { vst::dB2string(value, text, kVstMaxParamStrLen); }

// ---- MIDI controller map and learn ----

VstInt32 VEK417::processEvents(VstEvents* events) { return 0; }

void VEK417::clearMidiMap() {}

void VEK417::learnMidiCC(uint8_t controller) {}

VstInt32 VEK417::findMidiCC(VstInt32 index) { return -1; }

const uint8_t* VEK417::getMidiMap() { return midiCcMap; }

void VEK417::learnMidiForTag(VstInt32 tag) {}

void VEK417::loadMidiMap() {}

void VEK417::saveMidiMap() {}

void VEK417::resetMidiMap() {}

// ---- Reverb ----

void VEK417::setupRefinedSpring() {}

void VEK417::calcRefinedSpringCoefficients() {}

void VEK417::setupRefinedPlate() {}

void VEK417::calcRefinedPlateCoefficients() {}

void VEK417::setupReverb() {}

void VEK417::calcReverbCoefficients() {}

void VEK417::clearReverb() {}
