// AudioEffect: construction, the C trampolines, flag setters and host queries.
//
// The trampolines are what the host calls through AEffect. Each one checks the AEffect pointer,
// forwards to one virtual, and swallows any exception so that none reaches the host's C code.
#include "platform/vst/audioeffect.h"

#include "platform/vst/aeffeditor.h"
#include "platform/vst/vst_strings.h"

// cEffect is value-initialised, so fields not set here (flags, resvd1, resvd2, initialDelay, user,
// future) start at zero; the counts go both to the members that the range checks read and to the
// fields the host reads.
AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams) {
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEffectClass;
    cEffect.process = processClass;
    cEffect.setParameter = setParameterClass;
    cEffect.getParameter = getParameterClass;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    // Defaults; processDoubleReplacing's loop uses numOutputs, so setNumOutputs also changes how
    // many output pointers it touches.
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.uniqueID = ('N' << 24) | ('o' << 16) | ('E' << 8) | 'f';  // placeholder until setUniqueID
    cEffect.version = 1;
    cEffect.processReplacing = processClassReplacing;
    cEffect.processDoubleReplacing = processClassDoubleReplacing;
}

// The effect owns its editor, so it is deleted here.
AudioEffect::~AudioEffect() {
    delete editor;
    editor = nullptr;
}

// A null or foreign AEffect and any exception both answer 0.
VstIntPtr AudioEffect::dispatchEffectClass(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                           float opt) {
    try {
        AudioEffect* effect = fromAeffect(e);
        return effect ? effect->dispatcher(opcode, index, value, ptr, opt) : 0;
    } catch (...) {
        return 0;
    }
}

// Indices outside 0..numParams - 1 are dropped; e.g. with numParams 4, index 4 never reaches
// setParameter.
void AudioEffect::setParameterClass(AEffect* e, VstInt32 index, float value) {
    try {
        AudioEffect* effect = fromAeffect(e);
        if (effect && effect->isHostParameter(index)) effect->setParameter(index, value);
    } catch (...) {}
}

// Out-of-range indices, a null or foreign AEffect, and exceptions all yield 0.0f.
float AudioEffect::getParameterClass(AEffect* e, VstInt32 index) {
    try {
        AudioEffect* effect = fromAeffect(e);
        if (effect && effect->isHostParameter(index)) return effect->getParameter(index);
    } catch (...) {}
    return 0.0f;
}

// The accumulating form is deprecated and no host of this interface version calls it; adding into
// the host's buffers would need scratch memory on the audio thread, so it leaves them unchanged.
void AudioEffect::processClass(AEffect*, float**, float**, VstInt32) {}

void AudioEffect::processClassReplacing(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames) {
    try {
        AudioEffect* effect = fromAeffect(e);
        // A negative frame count is dropped; zero frames still reach processReplacing.
        if (effect && sampleFrames >= 0) effect->processReplacing(inputs, outputs, sampleFrames);
    } catch (...) {}
}

void AudioEffect::processClassDoubleReplacing(AEffect* e, double** inputs, double** outputs, VstInt32 sampleFrames) {
    try {
        AudioEffect* effect = fromAeffect(e);
        if (effect && sampleFrames >= 0) effect->processDoubleReplacing(inputs, outputs, sampleFrames);
    } catch (...) {}
}

// Inputs are ignored; one pointer per cEffect.numOutputs is read from outputs, and null channels
// are skipped; e.g. two outputs and 64 frames zero two blocks of 64 doubles.
void AudioEffect::processDoubleReplacing(double**, double** outputs, VstInt32 sampleFrames) {
    if (!outputs) return;
    for (VstInt32 channel = 0; channel < cEffect.numOutputs; ++channel) {
        double* out = outputs[channel];
        if (!out) continue;
        for (VstInt32 i = 0; i < sampleFrames; ++i) out[i] = 0.0;
    }
}

// setParameter receives any index; only indices inside 0..numParams - 1 are reported, so private
// commands never reach the host's table.
void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    setParameter(index, value);
    if (audioMaster && isHostParameter(index)) audioMaster(&cEffect, audioMasterAutomate, index, 0, nullptr, value);
}

// The flag follows the pointer, so the host sees effFlagsHasEditor exactly when an editor is set.
void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    if (editor)
        cEffect.flags |= effFlagsHasEditor;
    else
        cEffect.flags &= ~effFlagsHasEditor;
}

static void setFlag(AEffect& effect, VstInt32 flag, bool state) {
    if (state)
        effect.flags |= flag;
    else
        effect.flags &= ~flag;
}

void AudioEffect::canProcessReplacing(bool state) {
    setFlag(cEffect, effFlagsCanReplacing, state);
}
void AudioEffect::canDoubleReplacing(bool state) {
    setFlag(cEffect, effFlagsCanDoubleReplacing, state);
}
void AudioEffect::programsAreChunks(bool state) {
    setFlag(cEffect, effFlagsProgramChunks, state);
}

// Without a host callback this answers 0; the host's pointer-sized answer is narrowed to 32 bits.
VstInt32 AudioEffect::getMasterVersion() {
    if (!audioMaster) return 0;
    return static_cast<VstInt32>(audioMaster(&cEffect, audioMasterVersion, 0, 0, nullptr, 0.0f));
}

// The && chain short-circuits, so the callback is never called without a host or for a private
// index.
bool AudioEffect::beginEdit(VstInt32 index) {
    return audioMaster && isHostParameter(index) &&
           audioMaster(&cEffect, audioMasterBeginEdit, index, 0, nullptr, 0.0f) != 0;
}

bool AudioEffect::endEdit(VstInt32 index) {
    return audioMaster && isHostParameter(index) &&
           audioMaster(&cEffect, audioMasterEndEdit, index, 0, nullptr, 0.0f) != 0;
}

// These forward to the vst:: helpers, which keep the same maxLen bound.
void AudioEffect::float2string(float value, char* text, VstInt32 maxLen) {
    vst::float2string(value, text, maxLen);
}
void AudioEffect::dB2string(float value, char* text, VstInt32 maxLen) {
    vst::dB2string(value, text, maxLen);
}
void AudioEffect::int2string(VstInt32 value, char* text, VstInt32 maxLen) {
    vst::int2string(value, text, maxLen);
}
