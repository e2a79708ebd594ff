// Fixture for the parameter rules: an engine state and a hooks object that records every call the
// rules make towards the editor, the program store and the host, and routes re-dispatches back
// into the rules the way the effect object does. Test code only; it allocates freely.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "effect/dsp/engine_state.h"
#include "effect/dsp/engine_timing.h"
#include "effect/parameter_application.h"
#include "effect/private_indices.h"
#include "parameters/parameter_index.h"
#include "parameters/parameter_table.h"

class RecordingHooks final : public tapestrine::effect::ParameterHooks {
public:
    explicit RecordingHooks(tapestrine::dsp::EngineState& state) : state(state) {}

    bool applyingPreset() const override { return applying; }
    bool editorExists() const override { return editor; }
    void setParameterInternal(int32_t index, float value) override {
        tapestrine::effect::applyParameter(state, *this, index, value);
    }
    void setParameter(int32_t index, float value) override { setParameterInternal(index, value); }
    void editorSetParameter(int32_t index, float value) override {
        if (editor) editorCalls.emplace_back(index, value);
    }
    void editorRefreshLfoRate() override { ++lfoRateRefreshes; }
    void editorRefreshGraphBars() override { ++graphBarRefreshes; }
    void editorShowTempoDigits(float tempoValue) override { shownTempos.push_back(tempoValue); }
    void editorInvalidateZoom() override { ++zoomInvalidations; }
    void storeProgramValue(int32_t index, float value) override {
        ++programStores;
        if (index >= 0 && index < kNumParams) program[index] = value;
    }
    HostTempo hostTempo(float& bpm) override {
        ++tempoQueries;
        if (!hostAskable) return HostTempo::kNotAsked;
        if (!hostHasTempo) return HostTempo::kNone;
        bpm = hostBpm;
        return HostTempo::kReported;
    }
    void setupReverb() override { ++reverbSetups; }
    void calcReverbCoefficients() override { ++reverbCoefficientRuns; }
    // The engine's own, as the effect's hooks reach them.
    void powerSwitched(bool on) override { state.reinitPending.store(on ? 0 : 1, std::memory_order_relaxed); }
    void metersStartAgain() override { state.meterPeaks.clear(); }
    bool processingStarted() override { return state.processingStarted.load(std::memory_order_relaxed) != 0; }

    // Editor calls with this index, in order.
    std::vector<float> editorValuesFor(int32_t index) const {
        std::vector<float> values;
        for (const auto& call : editorCalls)
            if (call.first == index) values.push_back(call.second);
        return values;
    }
    void clear() {
        editorCalls.clear();
        programStores = lfoRateRefreshes = graphBarRefreshes = zoomInvalidations = tempoQueries = 0;
        reverbSetups = reverbCoefficientRuns = 0;
        shownTempos.clear();
    }

    tapestrine::dsp::EngineState& state;
    bool applying = false;
    bool editor = true;
    bool hostHasTempo = false;
    // False: the rules run where the host may not be called (a host thread under the engine gate).
    bool hostAskable = true;
    float hostBpm = 120.0f;
    std::vector<std::pair<int32_t, float>> editorCalls;
    std::vector<float> shownTempos;
    float program[kNumParams] = {};
    int programStores = 0;
    int lfoRateRefreshes = 0;
    int graphBarRefreshes = 0;
    int zoomInvalidations = 0;
    int tempoQueries = 0;
    int reverbSetups = 0;
    int reverbCoefficientRuns = 0;
};

class ApplyTest : public ::testing::Test {
protected:
    ApplyTest() : statePtr(std::make_unique<tapestrine::dsp::EngineState>()), s(*statePtr), hooks(s) {
        applyDefaults();
        hooks.clear();
    }

    void set(int32_t index, float value) { tapestrine::effect::applyParameter(s, hooks, index, value); }
    float working(int32_t index) const { return tapestrine::effect::workingValue(s, index); }
    // As the effect reads them: the live read-backs from the engine, the rest from its values.
    float internal(int32_t index) const {
        if (tapestrine::effect::readBackIsLive(index)) return tapestrine::effect::liveReadBack(s, index);
        return tapestrine::effect::internalValue(s, index);
    }
    float host(int32_t index) { return tapestrine::effect::hostParameterValue(s, index); }
    void mirror() { tapestrine::effect::mirrorParameters(s); }

    // The default program, applied the way a program is selected: every value in index order.
    void applyDefaults() {
        float values[kNumParams];
        fillDefaultValues(values);
        hooks.applying = true;
        for (int32_t k = 0; k < kNumParams; ++k) set(k, values[k]);
        hooks.applying = false;
    }

    // The engine as setSampleRate and resume leave it for another rate (no lines needed here).
    void useRate(float rate) {
        s.sampleRate = rate;
        s.activeRate = rate;
        s.bufferLength = static_cast<int32_t>(rate) * 8;
        s.shownRate = rate;
        tapestrine::dsp::computeBarArithmetic(s, rate);
    }

    std::unique_ptr<tapestrine::dsp::EngineState> statePtr;
    tapestrine::dsp::EngineState& s;
    RecordingHooks hooks;
};

// Value of a choice parameter that selects entry `entry` of `steps` entries.
inline float choiceValue(int entry, int steps) {
    return static_cast<float>(entry) / static_cast<float>(steps - 1);
}
