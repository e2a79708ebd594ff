// The taper and the display delegate of the bridge's AAX parameters.
//
// AAX_CLinearTaperNoRounding maps the host's normalised value straight onto the range
// [minValue, maxValue], keeping values inside it and rounding nothing to steps.
// AAX_CVST_Bound_DisplayDelegate asks the effect itself for the text of any value: it sends
// effGetParamDisplay with a probe in the text buffer (displayTag, then the value), and the effect
// writes the text of that value over it. Texts typed in the host convert to 0.0.
// Callers: any host thread asking for a value text (no lock; the probe lives on the stack).
#pragma once

#include "platform/aax/aax_delegates.h"
#include "platform/vst/aeffect.h"

#include <cstdint>
#include <cstring>

namespace tapestrine::bridge {

// "1EAD" in memory on a little-endian machine: the effect formats the float that follows.
inline constexpr uint32_t kDisplayTag = 0x44414531;
inline constexpr size_t kDisplayProbeBufferSize = 1024;

// The integer argument belongs to the taper's published form; it plays no part here.
template <typename T, int32_t RealPrecision>
class AAX_CLinearTaperNoRounding final : public AAX_ITaperDelegate<T> {
public:
    AAX_CLinearTaperNoRounding(T minValue, T maxValue) : minValue_(minValue), maxValue_(maxValue) {}
    AAX_CLinearTaperNoRounding* Clone() const override { return new AAX_CLinearTaperNoRounding(*this); }
    T GetMaximumValue() const override { return maxValue_; }
    T GetMinimumValue() const override { return minValue_; }
    // A NaN fails both tests and passes unchanged.
    T ConstrainRealValue(T value) const override {
        if (value > maxValue_) return maxValue_;
        if (value < minValue_) return minValue_;
        return value;
    }
    T NormalizedToReal(double normalizedValue) const override {
        const double real = (double(maxValue_) - double(minValue_)) * normalizedValue + double(minValue_);
        return ConstrainRealValue(T(real));
    }
    double RealToNormalized(T realValue) const override {
        const T kept = ConstrainRealValue(realValue);
        return (double(kept) - double(minValue_)) / (double(maxValue_) - double(minValue_));
    }

private:
    T minValue_;
    T maxValue_;
};

template <typename T>
class AAX_CVST_Bound_DisplayDelegate final : public AAX_IDisplayDelegate<T> {
public:
    // effect is not owned: the bridge processor closes it only after the parameters are gone.
    AAX_CVST_Bound_DisplayDelegate(AEffect* effect, int32_t parameterIndex)
        : effect_(effect), parameterIndex_(parameterIndex) {}
    AAX_CVST_Bound_DisplayDelegate* Clone() const override { return new AAX_CVST_Bound_DisplayDelegate(*this); }

    // The effect's text is short: the maximum is not looked at.
    bool ValueToString(T value, int32_t, AAX_CString* valueString) const override {
        return ValueToString(value, valueString);
    }
    bool ValueToString(T value, AAX_CString* valueString) const override {
        if (!valueString || !effect_) return false;
        char probe[kDisplayProbeBufferSize];
        const uint32_t tag = kDisplayTag;
        const float shown = float(value);
        std::memcpy(probe, &tag, 4);
        std::memcpy(probe + 4, &shown, 4);
        probe[8] = '\0';
        effect_->dispatcher(effect_, effGetParamDisplay, parameterIndex_, 0, probe, 0.0f);
        // Read no further than the buffer, whatever the effect left in it.
        valueString->Set(std::string_view(probe, strnlen(probe, sizeof probe)));
        return true;
    }
    bool StringToValue(const AAX_CString&, T* value) const override {
        if (!value) return false;
        *value = T(0);
        return true;
    }

    AEffect* Effect() const { return effect_; }
    int32_t ParameterIndex() const { return parameterIndex_; }

private:
    AEffect* effect_;
    int32_t parameterIndex_;
};

}  // namespace tapestrine::bridge
