// The parameter operations through the effect object itself: the host's calls reach the rules,
// the current program receives the working values, a selected program is applied without being
// rewritten, and the host's tempo is taken over in Sync.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/effect/effect_fixture.h"

using namespace tapestrine;

class EffectParameters : public EffectTest {};

TEST_F(EffectParameters, HostChangesReachTheEngineAndTheCurrentProgram) {
    createEffect();
    AEffect* e = effect->getAeffect();
    // No block has run since the resume: the host reads back the value in effect at once; the
    // engine and the current program take it at the next block start.
    e->setParameter(e, kNumMod, 0.6f);
    EXPECT_EQ(effect->getParameter(kNumMod), 0.5f);
    EXPECT_EQ(effect->getParameterInternal(kNumMod), 0.5f);
    e->setParameter(e, kWidthTap0 + 1, 0.0f);
    EXPECT_NEAR(effect->getParameterInternal(kSideTap0 + 1), -1.995262f, 1e-5f);
    EXPECT_EQ(effect->getParameter(-1), 0.0f);
    EXPECT_EQ(effect->getParameter(kTapPad), 0.0f);

    processBlocks(1);
    EXPECT_EQ(effect->getCurrentPreset()->values[kNumMod], 0.5f);
    EXPECT_EQ(tapestrine::effect::internalValue(effect->getEngine(), kNumMod), 0.5f);
    EXPECT_NEAR(tapestrine::effect::internalValue(effect->getEngine(), kSideTap0 + 1), -1.995262f, 1e-5f);
}

TEST_F(EffectParameters, SelectingAProgramLeavesTheBankAsItWas) {
    createEffect();
    const PresetBank before = *effect->getPresetBank();
    effect->selectPreset(5);
    EXPECT_EQ(std::memcmp(before.presets, effect->getPresetBank()->presets, sizeof before.presets), 0);
    // The program's values are in force: ZoomDel unscaled, the rest as stored.
    const Preset& program = effect->getPresetBank()->presets[5];
    EXPECT_EQ(effect->getParameterInternal(kZoomDelay), program.values[kZoomDelay]);
    EXPECT_EQ(effect->getParameterInternal(kGainTap0), program.values[kGainTap0]);
}

TEST_F(EffectParameters, DelayReadBackShowsTheValueInTimeAndTheDelayInTempo) {
    createEffect();
    effect->setSampleRate(96000.0f);
    // Time mode shows the value the host set; Tempo the delay the taps snapped to.
    for (float mode : {0.0f, 0.5f}) {
        effect->resume();  // no block since: the changes show before the block that applies them
        effect->setParameter(kTimeTempoSync, mode);
        for (int tap = 0; tap < 8; ++tap) effect->setParameter(kDelayTimeTap0 + tap, 0.11f * (tap + 1));
        // What shows before the next block is what that block plays.
        std::vector<float> shownBefore;
        for (int tap = 0; tap < 8; ++tap) shownBefore.push_back(effect->getParameterInternal(kDelayDisplay0 + tap));
        processBlocks(1);
        for (int tap = 0; tap < 8; ++tap) {
            EXPECT_EQ(effect->getParameterInternal(kDelayDisplay0 + tap), shownBefore[size_t(tap)]) << tap;
            const float shown = effect->getParameterInternal(kDelayDisplay0 + tap);
            if (mode == 0.0f) {
                EXPECT_EQ(shown, 0.11f * (tap + 1)) << tap;
            } else {
                const float samples = shown * effect->getParameterInternal(kBufferSize);
                EXPECT_EQ(std::lround(samples), effect->getEngine().tapDelaySamples[tap]) << tap;
            }
        }
    }
}

TEST_F(EffectParameters, DefaultsApplyEveryFilterTypeInFull) {
    createEffect();
    tapestrine::dsp::EngineState& engine = effect->getEngine();
    // Types already at their defaults, with set-ups that do not belong to them: the defaults must
    // set every filter up afresh rather than trust the type they find.
    for (int tap = 0; tap < 8; ++tap) engine.filterKind[tap] = 7;
    engine.fbFilterOutput = 2;
    engine.midiLearnFlag = 1.0f;
    effect->setDefaultParameters();
    for (int tap = 0; tap < 8; ++tap) EXPECT_EQ(engine.filterKind[tap], 0) << tap;
    EXPECT_EQ(engine.fbFilterOutput, 0);
    EXPECT_EQ(effect->getParameterInternal(kMIDILearnVEK417), 0.0f);
}

TEST_F(EffectParameters, ATempoChangeThatMakesATapTooShortTakesItsPostFeedbackOff) {
    // One sixteenth at 120 BPM (125 ms) takes its feedback after processing; at 190 BPM the same
    // sixteenth lasts 79 ms, too short for that, whether the tempo comes from the Tempo parameter
    // or from the host in Sync. Saved and restored, the program must come back as it was saved.
    struct Case {
        const char* how;
        float mode;
    };
    for (const Case c : {Case{"Tempo parameter", 0.5f}, Case{"host tempo in Sync", 1.0f}}) {
        SCOPED_TRACE(c.how);
        VstTimeInfo info{};
        info.tempo = 120.0;
        info.flags = kVstTempoValid;
        host.setTimeInfo(info);
        createEffect();
        AEffect* e = effect->getAeffect();
        e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, 44100.0f);
        e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
        std::vector<float> l(64), r(64);
        float* io[2] = {l.data(), r.data()};
        e->setParameter(e, kTimeTempoSync, c.mode);
        e->setParameter(e, kCurrentNote, 0.55f);
        e->setParameter(e, kDelayTimeTap0, 0.0156f);
        e->setParameter(e, kAmtPostTap0, 1.0f);
        e->processReplacing(e, io, io, 64);
        ASSERT_EQ(effect->getParameterInternal(kAmtPostTap0), 1.0f);

        if (c.mode == 0.5f) {
            e->setParameter(e, kCurrentTempo, (190.0f - 30.0f) / 320.0f);
        } else {
            info.tempo = 190.0;
            host.setTimeInfo(info);
        }
        e->processReplacing(e, io, io, 64);
        EXPECT_LT(effect->getParameterInternal(kDelayTimeTap0), 0.0125f);
        EXPECT_EQ(effect->getParameterInternal(kAmtPostTap0), 0.0f);

        void* data = nullptr;
        const VstIntPtr size = e->dispatcher(e, effGetChunk, 0, 0, &data, 0.0f);
        std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        const Preset saved = *effect->getCurrentPreset();
        ASSERT_EQ(e->dispatcher(e, effSetChunk, 0, size, chunk.data(), 0.0f), 0);
        for (int32_t k = 0; k < kNumParams; ++k)
            EXPECT_EQ(effect->getCurrentPreset()->values[k], saved.values[k]) << parameterIndexName(k);
        closeEffect();
    }
}

TEST_F(EffectParameters, SyncTakesTheHostTempo) {
    VstTimeInfo info{};
    info.tempo = 90.0;
    info.flags = kVstTempoValid;
    host.setTimeInfo(info);
    createEffect();
    effect->setParameter(kTimeTempoSync, 1.0f);
    EXPECT_EQ(effect->getParameterInternal(kCurrentTempoProcess), 90.0f);
    EXPECT_EQ(effect->getParameterInternal(kCurrentTempo), 0.1875f);
}
