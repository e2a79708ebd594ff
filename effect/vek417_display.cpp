// VEK417: the parameter display texts the host asks for (effGetParamDisplay) and the four text
// helpers behind them. Host or GUI thread; no allocation, the texts go into the caller's buffer
// (kVstMaxParamStrLen bytes and its NUL).
#include "effect/vek417.h"
#include "platform/vst/vst_strings.h"

// Each value is shown as the plain number of its working value.
void VEK417::getParameterDisplay(VstInt32 index, char* text) {
    vst::float2string(getParameterInternal(index), text, kVstMaxParamStrLen);
}

void VEK417::delayToString(float value, char* text) {
    vst::float2string(value, text, kVstMaxParamStrLen);
}

void VEK417::gainToDbString(float value, char* text) {
    vst::dB2string(value, text, kVstMaxParamStrLen);
}

void VEK417::samplesToMsString(float value, char* text) {
    vst::float2string(value, text, kVstMaxParamStrLen);
}

void VEK417::gainToDbUnitString(float value, char* text) {
    vst::dB2string(value, text, kVstMaxParamStrLen);
}
