// TEMPORARY bodies of VEK417 operations whose real versions are being written in their own files.
// They keep the plug-in linking and loadable meanwhile: audio passes through unchanged, parameter
// values are stored and read back, and nothing claims more. Each owner deletes its functions here
// when the real ones land; the file goes when it is empty.
#include <cstring>

#include "effect/vek417.h"
#include "platform/vst/vst_strings.h"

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

void VEK417::calcReverbCoefficients() {}
