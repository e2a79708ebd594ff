// VEK417: the parameter display texts the host asks for (effGetParamDisplay), with the
// DisplayProbe that lets a caller name the value to format, and the four text helpers.
//
// Called by the host and by the AAX bridge on their own threads while the audio thread may run;
// reads the latest view (effect/vek417_latest_view.cpp), takes no lock that waits and allocates
// nothing; a text made from the same inputs as the last one of its parameter is copied
// (effect/display_text_cache.h). Texts go into the caller's
// buffer of kParameterDisplayBytes bytes; the texts themselves are parameter_display.cpp's.
#include "effect/display_probe.h"
#include "effect/dsp/lookup_tables.h"
#include "effect/parameter_application_curves.h"
#include "effect/parameter_display.h"
#include "effect/vek417.h"
#include "parameters/parameter_table.h"
#include "platform/vst/vst_strings.h"

namespace {

using tapestrine::effect::widthFor;

bool isWidth(VstInt32 index) {
    return index >= kWidthTap0 && index < kWidthTap0 + tapestrine::dsp::kTapCount;
}

// A probe's value as the working value it stands for: the host scale 0..1 is ZoomDel's 0..18
// divided by zoomDelayScale, and, like a value the host sets, it is limited to the parameter's
// range (NaN and negative values count as 0), so that no text reads outside its list or outgrows
// the buffer.
float workingValueOfProbe(VstInt32 index, float probe) {
    const ParameterInfo* info = parameterInfo(index);
    const bool raw = info != nullptr && info->kind == ParameterKind::Raw;
    const float high = raw ? static_cast<float>(info->steps - 1) : 1.0f;
    const float v = index == kZoomDelay ? probe * VEK417::zoomDelayScale : probe;
    if (!(v > 0.0f)) return 0.0f;
    return v < high ? v : high;
}

}  // namespace

void VEK417::getParameterDisplay(VstInt32 index, char* text) {
    if (text == nullptr) return;
    if (index < 0 || index >= kNumParams) {
        text[0] = '\0';
        return;
    }
    float probe = 0.0f;
    const bool probed = tapestrine::effect::readDisplayProbe(text, probe);
    // Every value of one text from one set, the latest: a change the host made shows at once. A width
    // text shows the side gain the tap applies; a probe's value goes through the same mapping, so that
    // it reads as the parameter would after being set to that value. The delay texts use the rate the
    // delay lines are sized for, which differs from the host's last rate while that rate is refused.
    enum { kValue, kFeedbackMode, kRate, kRead };
    const int32_t indices[kRead] = {isWidth(index) ? int32_t(kSideTap0 + index - kWidthTap0) : index, kModeFB,
                                    tapestrine::effect::kRateOfView};
    float read[kRead] = {};
    readShown(indices, kRead, read);
    float v = read[kValue];
    if (probed)
        v = isWidth(index) ? widthFor(workingValueOfProbe(index, probe), {}).side : workingValueOfProbe(index, probe);

    const float rate = read[kRate];
    // The same inputs make the same text: a host that reads every text again pays for those that changed.
    using Inputs = tapestrine::effect::DisplayTextCache::Inputs;
    const Inputs inputs = Inputs::of(v, rate, read[kFeedbackMode]);
    if (displayTexts.find(index, inputs, text)) return;
    const tapestrine::effect::DisplayContext context{tapestrine::dsp::bufferLengthForRate(rate), rate,
                                                     read[kFeedbackMode], engine.lfoNumerators, engine.lfoDenominators};
    tapestrine::effect::formatParameterDisplay(index, v, context, text);
    displayTexts.keep(index, inputs, text);
}

void VEK417::delayToString(float fraction, char* text, int16_t decimals) {
    const float rate = shownRate();
    vst::delayToString(fraction, tapestrine::dsp::bufferLengthForRate(rate), rate, text, decimals);
}

void VEK417::gainToDbString(float gain, char* text, int16_t decimals) {
    vst::gainToDbString(gain, text, decimals);
}

void VEK417::samplesToMsString(float samples, char* text, int16_t decimals) {
    vst::samplesToMsString(samples, shownRate(), text, decimals);
}

void VEK417::gainToDbUnitString(float gain, char* text, int16_t decimals) {
    vst::gainToDbUnitString(gain, text, decimals);
}
