// A value that a rule derives reads back at once as its text shows it and as a reload of the save
// reads it, while no block runs: suspended; resumed with the host no longer calling process, a change
// made right after the last block (it waits for the next one until the stall limit has passed, and a
// look then shows it); a change made after a long pause, and one made right after a resume before
// any block, each read once right after it (the first read shows it, whether a text or a
// read-back). In Sync with the LFO synced, NumMod derives FreqMod;
// Tempo re-times the delays (DelayT1) and the synced rate. Ten rounds of each, every round another
// value, at several block sizes and rates: the stall limit follows them.
//
// Between rounds the host's tempo changes, to another tempo or from or to none: just before the set,
// and right after it (before the look that shows a change left waiting). A reload only shows that
// the save holds what reads back, whatever tempo the rule ran with; so each round also makes the
// same set at once on a reload of the save from just before it, with the host reporting the tempo it
// reported at the set, then its later tempo: the live instance reads back and shows the same. The
// rule runs with the host's tempo as the set asked it and the engine's tempo as it stood; no block
// comes to take the host's later tempo over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect/dsp/engine_hold.h"
#include "tests/audio_thread/sanitizer_build.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/host_chunk.h"

namespace {

enum class Stopped { kSuspended, kPausedAfterTheChange, kPausedBeforeTheChange, kRightAfterAResume };

const char* nameOf(Stopped stopped) {
    switch (stopped) {
        case Stopped::kSuspended:
            return "suspended";
        case Stopped::kPausedAfterTheChange:
            return "no block since just before the change, looked at until the stall limit";
        case Stopped::kPausedBeforeTheChange:
            return "no block for a long pause before the change, read once";
        case Stopped::kRightAfterAResume:
            return "resumed just before the change, no block since, read once";
    }
    return "";
}

// What the host reports in a round (BPM, 0: no tempo): from before the set (the round's block, a
// pause) and right after it.
struct HostTempos {
    double atTheSet;
    double afterIt;
};

struct Derivation {
    const char* name;
    VstInt32 set;      // the parameter the host sets
    VstInt32 derived;  // the one its rule derives
    float values[10];
    HostTempos tempos[10];  // the first round's tempo at the set is the host's from the start
};

const Derivation kDerivations[] = {
    {"NumMod derives FreqMod", kNumMod, kFreqMod,
     {0.1f, 0.3f, 0.55f, 0.8f, 1.0f, 0.0f, 0.45f, 0.7f, 0.2f, 0.95f},
     {{97, 97}, {97, 131}, {131, 131}, {88, 88}, {88, 0}, {0, 0}, {120, 120}, {120, 64}, {150, 72}, {72, 72}}},
    // With a tempo, Tempo in Sync takes the host's over; with none, the value set is the tempo.
    {"Tempo re-times DelayT1", kCurrentTempo, kDelayTimeTap0,
     {0.35f, 0.1f, 0.62f, 0.2f, 0.9f, 0.05f, 0.4f, 0.75f, 0.27f, 0.5f},
     {{0, 0}, {0, 120}, {120, 120}, {0, 0}, {0, 97}, {140, 140}, {140, 0}, {0, 0}, {90, 160}, {160, 160}}},
};

// Block sizes and rates whose stall limits run from the floor (50 ms) to far above it. The sanitizer
// builds, many times slower, take the floor, one in between and the longest.
struct Processing {
    VstInt32 block;
    float rate;
};
#ifdef TAPESTRINE_SANITIZED
const Processing kProcessings[] = {{256, 44100.0f}, {2048, 48000.0f}, {8192, 44100.0f}};
#else
const Processing kProcessings[] = {
    {256, 44100.0f}, {512, 48000.0f}, {2048, 48000.0f}, {8192, 44100.0f}, {1024, 96000.0f}};
#endif

// The long pauses before a change: the host stopped a while ago (200 ms, 1 s), or only just longer
// than the stall limit (0).
const uint32_t kPausesMs[] = {200, 1000, 0};

class DerivedReadBacks : public EffectTest {
protected:
    void hostReports(double bpm, const Processing& p) {
        if (bpm > 0.0) {
            setHostTempo(bpm, p.rate);
        } else {
            host.setTimeInfo(VstTimeInfo{});
        }
    }
    VEK417* openInstance(double hostBpm, const Processing& p) {
        hostReports(hostBpm, p);
        createEffect();
        dispatch(effSetSampleRate, 0, 0, nullptr, p.rate);
        dispatch(effSetBlockSize, 0, p.block);
        dispatch(effMainsChanged, 0, 1);
        return effect;
    }
};

TEST_F(DerivedReadBacks, ReadBackAtOnceAsTheTextShowsAndAReloadReads) {
    int failing = 0;
    int rounds = 0;
    for (const Processing& p : kProcessings) {
        const uint32_t stallLimit = tapestrine::dsp::blockStallLimitMs(p.block, p.rate);
        for (Stopped stopped : {Stopped::kSuspended, Stopped::kPausedAfterTheChange, Stopped::kPausedBeforeTheChange,
                                Stopped::kRightAfterAResume}) {
            for (const Derivation& d : kDerivations) {
                // Each round's set is made again at once, on the save from just before it, in a second
                // instance: it has played, as the live one has (a Tempo set in Sync takes the host's
                // tempo over only once processing has started), and is suspended.
                VEK417* const atOnce = openInstance(d.tempos[0].atTheSet, p);
                processBlocks(1, p.block);
                dispatch(effMainsChanged, 0, 0);
                VEK417* const live = openInstance(d.tempos[0].atTheSet, p);
                set(kTimeTempoSync, 1.0f);
                set(kSyncMod, 1.0f);
                set(kDelayTimeTap0, 0.0132031f);
                processBlocks(10, p.block);
                if (stopped == Stopped::kSuspended) dispatch(effMainsChanged, 0, 0);
                for (size_t round = 0; round < std::size(d.values); ++round) {
                    const float value = d.values[round];
                    const HostTempos& tempos = d.tempos[round];
                    SCOPED_TRACE(std::string(d.name) + ", " + nameOf(stopped) + ", blocks of " +
                                 std::to_string(p.block) + " at " + std::to_string(int(p.rate)) + " Hz, " +
                                 std::to_string(value) + ", the host at " + std::to_string(tempos.atTheSet) +
                                 " BPM, then " + std::to_string(tempos.afterIt) + " (0: no tempo)");
                    const testing::TestResult& result =
                        *testing::UnitTest::GetInstance()->current_test_info()->result();
                    const int failuresBefore = result.total_part_count();
                    ++rounds;
                    effect = live;
                    // The host plays a moment, then stops calling process.
                    if (stopped != Stopped::kSuspended) processBlocks(1, p.block);
                    if (stopped == Stopped::kPausedBeforeTheChange)
                        clock.now += stallLimit + kPausesMs[round % std::size(kPausesMs)];
                    // Or it starts its transport again: the change comes before the first block.
                    if (stopped == Stopped::kRightAfterAResume) {
                        dispatch(effMainsChanged, 0, 0);
                        dispatch(effMainsChanged, 0, 1);
                    }
                    hostReports(tempos.atTheSet, p);
                    const std::vector<uint8_t> bankBefore = effecttest::chunkOf(effect->getAeffect());
                    ASSERT_FALSE(bankBefore.empty());
                    set(d.set, value);
                    hostReports(tempos.afterIt, p);
                    // Made right after a block, the change waits for the next one; a host that has
                    // stopped shows it once no block came for the stall limit: its display, polled
                    // meanwhile, shows it then.
                    if (stopped == Stopped::kPausedAfterTheChange) {
                        display(d.derived);
                        clock.now += stallLimit;
                    }
                    // After a long pause the first read, a read-back or a text, is right at once.
                    const bool readBackFirst = round % 2 == 0;
                    const float firstReadBack = readBackFirst ? hostValue(d.derived) : 0.0f;
                    const std::string text = display(d.derived);
                    const float readBack = hostValue(d.derived);
                    if (readBackFirst) {
                        EXPECT_EQ(firstReadBack, readBack) << "the first read-back";
                    }
                    EXPECT_EQ(textOf(d.derived, readBack), text)
                        << "the read-back " << readBack << " is not what shows";
                    EXPECT_EQ(effect->getParameterInternal(d.derived), readBack);
                    const std::string ownText = display(d.set);
                    const std::vector<uint8_t> bank = effecttest::chunkOf(effect->getAeffect());
                    ASSERT_FALSE(bank.empty());

                    effect = openInstance(tempos.afterIt, p);
                    ASSERT_EQ(dispatch(effSetChunk, 0, VstIntPtr(bank.size()), const_cast<uint8_t*>(bank.data())), 0);
                    EXPECT_EQ(hostValue(d.derived), readBack) << "a reload reads back otherwise";
                    EXPECT_EQ(display(d.derived), text);
                    EXPECT_EQ(display(d.set), ownText) << "the set parameter's own text";
                    closeEffect();

                    // The same set made at once where the live one started from, as the host then was.
                    effect = atOnce;
                    hostReports(tempos.atTheSet, p);
                    ASSERT_EQ(
                        dispatch(effSetChunk, 0, VstIntPtr(bankBefore.size()), const_cast<uint8_t*>(bankBefore.data())),
                        0);
                    set(d.set, value);
                    hostReports(tempos.afterIt, p);
                    EXPECT_EQ(hostValue(d.derived), readBack) << "the set made at once reads back otherwise";
                    EXPECT_EQ(display(d.derived), text) << "the set made at once shows otherwise";
                    EXPECT_EQ(display(d.set), ownText) << "the set parameter's own text, made at once";
                    if (result.total_part_count() != failuresBefore) ++failing;
                }
                effect = live;
                closeEffect();
                effect = atOnce;
                closeEffect();
            }
        }
    }
    EXPECT_EQ(failing, 0) << "of " << rounds << " rounds";
}

}  // namespace
