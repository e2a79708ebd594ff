// The two read operations of the effect and the private indices' read-backs: what the host sees
// (getParameter), the effect's own working values (getParameterInternal), and the engine values
// the editor polls through private indices (tempo, bar span, tap delays in milliseconds, note
// units and fractions, width side coefficients, buffer length, sample rate, last MIDI time).
//
// Called by the host, the editor (GUI thread), the save format and the parameter tail, without a
// lock: a plain selection by index, every value read whole. Unknown, negative and too large
// indices answer 0.0. No allocation, noexcept.
#pragma once

#include <cstdint>

#include "effect/dsp/engine_state.h"
#include "parameters/parameter_index.h"

namespace tapestrine::effect {

// Highest index of the effect's number space (kAllParams).
constexpr int32_t kLastEffectIndex = kAllParams;

// The host parameters whose working value the timing rules and the block start keep in an engine
// field of their own (workingValue reads them there).
inline constexpr int32_t kWorkingValuesInFields[] = {
    kTimeTempoSync,     kZoomDelay,         kDelayTimeTap0,     kDelayTimeTap0 + 1, kDelayTimeTap0 + 2,
    kDelayTimeTap0 + 3, kDelayTimeTap0 + 4, kDelayTimeTap0 + 5, kDelayTimeTap0 + 6, kDelayTimeTap0 + 7,
};
static_assert(sizeof kWorkingValuesInFields / sizeof kWorkingValuesInFields[0] == 2 + dsp::kTapCount,
              "TimeMode, ZoomDel and every tap's delay");

// Working value of a host parameter 0..215 (quantised and forced values as the rules leave them;
// ZoomDel unscaled 0..18); 0.0 for any other index. Inline: a publication reads every one.
inline float workingValue(const dsp::EngineValues& s, int32_t index) noexcept {
    if (index < 0 || index >= kNumParams) return 0.0f;
    if (index == kTimeTempoSync) return s.timeMode;
    if (index == kZoomDelay) return s.zoomDelay;
    if (index >= kDelayTimeTap0 && index < kDelayTimeTap0 + dsp::kTapCount)
        return s.tapDelayValue[index - kDelayTimeTap0];
    return s.working[index];
}
// workingValue of every host parameter, into values (kNumParams of them), in one pass.
void workingValues(const dsp::EngineValues& s, float* values) noexcept;

// The read-back of a private index kNumParams..kAllParams; 0.0 for indices without one and for the
// live ones.
float readBackValue(const dsp::EngineValues& s, int32_t index) noexcept;

// Read-backs that a thread other than the engine's owner writes (the time of the last MIDI event, the
// host's last rate): read from the engine itself (liveReadBack), not from what the owner publishes.
inline bool readBackIsLive(int32_t index) noexcept {
    return index == kMIDIEvents || index == kSampleRate;
}
float liveReadBack(const dsp::EngineState& s, int32_t index) noexcept;

// Working values for 0..215, read-backs above: what the published set holds for each index.
float internalValue(const dsp::EngineValues& s, int32_t index) noexcept;
// internalValue of every index 0..kLastEffectIndex, into values, in one pass (a whole publication).
void internalValues(const dsp::EngineValues& s, float* values) noexcept;

// VEK417::getParameter: the host's values for 0..215, except ZoomDel, which answers the working
// value unscaled and copies it into the host values; read-backs above. internal(index) answers
// the working values and read-backs (the published set, or the engine's own for the rules' tests).
template <typename Internal>
float hostValueOf(dsp::EngineValues& s, int32_t index, Internal&& internal) noexcept {
    if (index == kZoomDelay) {
        const float zoom = internal(kZoomDelay);
        s.hostValues[kZoomDelay] = zoom;
        return zoom;
    }
    if (index >= 0 && index < kNumParams) return s.hostValues[index];
    return internal(index);
}

// hostValueOf with the engine's own values, the live read-backs from the engine.
float hostParameterValue(dsp::EngineState& s, int32_t index) noexcept;

}  // namespace tapestrine::effect
