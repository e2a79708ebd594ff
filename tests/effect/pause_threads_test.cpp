// Changes made while the host's audio thread stays away for longer than the stall limit, and while
// it comes back: an audio thread that plays, pauses and comes back late, beside a host thread that
// keeps setting, reading back and reading texts. While no block comes, each change is in effect at
// once (the working value the editor shows, the text, the read-back); when the blocks come back,
// whichever thread gets to the engine first, no change is lost or left waiting, and the instance
// ends as a new one restored from its save. Run under ThreadSanitizer (label "threads").
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "effect/dsp/engine_hold.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/effect_view.h"
#include "tests/effect/host_chunk.h"

namespace {

class PauseThreads : public EffectTest {
protected:
    static constexpr VstInt32 kFrames = 256;
    static constexpr float kRate = 48000.0f;

    VEK417* openInstance() {
        createEffect();
        dispatch(effSetSampleRate, 0, 0, nullptr, kRate);
        dispatch(effSetBlockSize, 0, kFrames);
        dispatch(effMainsChanged, 0, 1);
        return effect;
    }
};

TEST_F(PauseThreads, ChangesWhileTheAudioThreadStaysAwayAreInEffectAtOnceAndNoneIsLostWhenItComesBack) {
    setHostTempo(97.0, kRate);
    VEK417* live = openInstance();
    AEffect* e = live->getAeffect();
    // Sync with the LFO synced: a NumMod change derives FreqMod.
    set(kTimeTempoSync, 1.0f);
    set(kSyncMod, 1.0f);
    const uint32_t stallLimit = tapestrine::dsp::blockStallLimitMs(kFrames, kRate);

    // The audio thread's schedule: play, stay away, come back late, ... Each phase lasts until the
    // host thread has made a few changes in it (and a phase of play at least four blocks), so the
    // host's changes fall in every phase and beside every return, however slow the build.
    constexpr int kPhases = 40;
    constexpr int kChangesPerPhase = 3;
    std::atomic<int> phase{0};
    std::atomic<bool> away{false};
    std::atomic<int> changesIn[kPhases + 1] = {};
    std::thread audio([&] {
        std::vector<float> left(kFrames, 0.1f), right(kFrames, -0.1f);
        float* channels[2] = {left.data(), right.data()};
        for (int p = 0; p < kPhases; ++p) {
            const bool playing = p % 2 == 0;
            if (!playing) {
                // No block for longer than the stall limit from here on.
                clock.now += stallLimit + 1;
                away.store(true);
            }
            phase.store(p);
            for (int b = 0; changesIn[p].load() < kChangesPerPhase || (playing && b < 4); ++b) {
                if (playing) {
                    e->processReplacing(e, channels, channels, kFrames);
                } else {
                    std::this_thread::yield();
                }
            }
            // Back, late: the next block may start while the host thread is making a change.
            away.store(false);
        }
        phase.store(kPhases);
    });

    // The host thread: a new Input and NumMod value each time. Input reads back as set at once in
    // every phase; while the audio thread stays away for the whole change, both are in effect at
    // once, and FreqMod's read-back is what its text shows.
    int changes = 0, readBacksOff = 0, notInEffect = 0, textsOff = 0, madeAway = 0;
    float lastInput = 0.0f, lastNumMod = 0.0f;
    for (int i = 0; phase.load() < kPhases; ++i) {
        const int began = phase.load();
        const bool awayBefore = away.load();
        lastInput = 0.1f + 0.8f * float((i * 37) % 100) / 100.0f;
        lastNumMod = float((i * 53) % 100) / 100.0f;
        e->setParameter(e, kInputGain, lastInput);
        e->setParameter(e, kNumMod, lastNumMod);
        if (e->getParameter(e, kInputGain) != lastInput) ++readBacksOff;
        if (awayBefore && away.load() && phase.load() == began) {
            ++madeAway;
            if (live->getParameterInternal(kInputGain) != lastInput) ++notInEffect;
            const float freqMod = e->getParameter(e, kFreqMod);
            if (display(kFreqMod) != textOf(kFreqMod, freqMod)) ++textsOff;
            if (live->getParameterInternal(kFreqMod) != freqMod) ++notInEffect;
        }
        ++changes;
        changesIn[began].fetch_add(1);
    }
    audio.join();

    EXPECT_EQ(readBacksOff, 0) << "of " << changes << " read-backs";
    EXPECT_EQ(notInEffect, 0) << "of " << madeAway << " changes made while no block came";
    EXPECT_EQ(textsOff, 0) << "of " << madeAway << " texts";
    EXPECT_GT(madeAway, 0);

    // The blocks come back: the last changes are in effect and saved, as a restore of the save has them.
    processBlocks(2, kFrames);
    EXPECT_EQ(live->getParameterInternal(kInputGain), lastInput);
    EXPECT_EQ(hostValue(kInputGain), lastInput);
    EXPECT_EQ(live->getCurrentPreset()->sharedValue(kInputGain), lastInput);
    const std::vector<uint8_t> bank = effecttest::chunkOf(e);
    ASSERT_FALSE(bank.empty());
    const effecttest::EffectView seen = effecttest::viewOf(*live);
    VEK417* restored = openInstance();
    ASSERT_EQ(dispatch(effSetChunk, 0, VstIntPtr(bank.size()), const_cast<uint8_t*>(bank.data())), 0);
    processBlocks(2, kFrames);
    for (const effecttest::ViewDifference& d :
         effecttest::differences(seen, effecttest::viewOf(*restored), "a restore"))
        ADD_FAILURE() << d.text;
    closeEffect();
    effect = live;
}

}  // namespace
