// Small helpers shared by the engine tests: a heap-held engine, a rate change with a counting
// reverb set-up, and the host's usual order of calls.
#pragma once

#include <memory>

#include "effect/dsp/engine_lifecycle.h"
#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp::testing {

// The working value of SpeedEF at its default.
constexpr float kDefaultSpeedEf = 0.31622776f;

inline std::unique_ptr<EngineState> makeEngine() {
    return std::make_unique<EngineState>();
}

struct RateChangeOutcome {
    RateChange result;
    int reverbSetups;
};

inline RateChangeOutcome setRate(EngineState& engine, float rate) {
    int setups = 0;
    const RateChange result = changeSampleRate(engine, rate, [&setups] { ++setups; });
    return {result, setups};
}

// setSampleRate followed by resume, as a host starts an effect.
inline void startAt(EngineState& engine, float rate) {
    setRate(engine, rate);
    resumeEngine(engine, kDefaultSpeedEf);
}

}  // namespace tapestrine::dsp::testing
