// VEK417: the AEffect parameter functions, the status byte, the reset request and the peak meters.
//
// getParameterClass / setParameterClass are called by the host on any thread; they catch
// everything and scale ZoomDel (index 7) between the host's 0..1 and the effect's 0..18. Every index
// of the effect's number space passes, the private command indices and read-backs included (a
// bridge acting as host reads the tempo and the delays through them); anything outside it is
// ignored and reads 0.0. requestReset runs on the host or editor thread, the meter reads on the editor's thread.
// Nothing here allocates.
#include "effect/vek417.h"

static_assert(kZoomDelay == 7, "the host-scaled parameter");

using tapestrine::dsp::kInputLeftMeter;
using tapestrine::dsp::kInputRightMeter;
using tapestrine::dsp::kOutputLeftMeter;
using tapestrine::dsp::kOutputRightMeter;

namespace {

bool inNumberSpace(VstInt32 index) {
    return index >= 0 && index <= kAllParams;
}

}  // namespace

void VEK417::setParameterClass(AEffect* e, VstInt32 index, float value) {
    try {
        AudioEffect* effect = fromAeffect(e);
        if (!effect || !inNumberSpace(index)) return;
        effect->setParameter(index, index == kZoomDelay ? value * zoomDelayScale : value);
    } catch (...) {}
}

float VEK417::getParameterClass(AEffect* e, VstInt32 index) {
    try {
        AudioEffect* effect = fromAeffect(e);
        if (!effect || !inNumberSpace(index)) return 0.0f;
        const float value = effect->getParameter(index);
        return index == kZoomDelay ? value / zoomDelayScale : value;
    } catch (...) {
        return 0.0f;
    }
}

uint8_t VEK417::getStatus() {
    return engine.effectStatus.load(std::memory_order_relaxed);
}

void VEK417::requestReset(bool reset) {
    // The audio thread must never see the mute without the reinit that goes with it: a request
    // raises the reinit first, a withdrawal lowers the mute first. Release stores, read by the
    // block processor with an acquire load of muteRequest, keep that order on any processor.
    if (reset) {
        engine.reinitPending.store(1, std::memory_order_release);
        engine.muteRequest.store(1, std::memory_order_release);
    } else {
        engine.muteRequest.store(0, std::memory_order_release);
        engine.reinitPending.store(0, std::memory_order_release);
    }
}

void VEK417::readInputPeaks(float* left, float* right) {
    const float l = engine.meterPeaks.take(kInputLeftMeter);
    const float r = engine.meterPeaks.take(kInputRightMeter);
    if (left) *left = l;
    if (right) *right = r;
}

void VEK417::readOutputPeaks(float* left, float* right) {
    const float l = engine.meterPeaks.take(kOutputLeftMeter);
    const float r = engine.meterPeaks.take(kOutputRightMeter);
    if (left) *left = l;
    if (right) *right = r;
}
