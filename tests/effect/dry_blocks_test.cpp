// No block plays its input through because of a parameter change. At Mix 100 % wet with tap 1 alone
// at tens of milliseconds and noise in, a block that processes never gives out its input bit for
// bit; one that passes it through (the engine held by another thread) does.
//
// Stopped midway: a change made while processing counts as paused, or right after a resume before
// any block, is stopped midway through what it does (the effect's preview watch, a test seam) on a
// host thread, while the audio thread plays blocks: each of them processes, and once the change goes
// on, the next block plays what it showed. Host patterns: an audio thread that comes late (each
// block after more than the stall limit), a transport that starts over and over (suspend, resume,
// four blocks), and bursts of small blocks with gaps near the stall limit, while a host thread sets
// DelayT1, Tempo, Mix, DelayT2 and ZoomDel in turn and another reads their texts: no block is dry.
// The pauses are made on the test clock, so the host's threads meet every state whatever the speed
// of the build.
//
// A resume meets a change made while suspended: a host thread that saw the effect suspended (and
// asked the host its tempo, for Tempo and TimeMode) is stopped before its try-hold (the gate's
// watch, a test seam) while the audio thread resumes and plays; then it goes on, and is stopped
// again midway through its preview or, had it taken the engine, as it lets go of it. Every block
// processes, and what shows, reads back and plays is what the same change made between blocks on
// one thread gives. The host pattern of it: a host thread sets Tempo and DelayT1 back to back, its
// host taking up to 100 us to answer its tempo, while the audio thread suspends, resumes and plays
// a few blocks, over and over. Run under ThreadSanitizer (label "threads").
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "effect/dsp/engine_hold.h"
#include "effect/engine_gate.h"
#include "tests/audio_thread/sanitizer_build.h"
#include "tests/effect/effect_fixture.h"

namespace {

constexpr float kRate = 48000.0f;
constexpr VstInt32 kDelayT2 = kDelayTimeTap0 + 1;

// Blocks of noise through the effect, each checked against its input.
class NoiseBlocks {
public:
    explicit NoiseBlocks(VstInt32 frames, uint32_t seed)
        : in_(2 * size_t(frames)), out_(2 * size_t(frames)), frames_(frames), random_(seed) {}

    // One block; true when its output is its input, bit for bit (it did not process). The output is
    // appended to `kept` when one is given.
    bool dry(AEffect* e, std::vector<float>* kept = nullptr) {
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (float& x : in_) x = noise(random_);
        float* inputs[2] = {in_.data(), in_.data() + frames_};
        float* outputs[2] = {out_.data(), out_.data() + frames_};
        e->processReplacing(e, inputs, outputs, frames_);
        if (kept) kept->insert(kept->end(), out_.begin(), out_.end());
        return std::memcmp(in_.data(), out_.data(), in_.size() * sizeof(float)) == 0;
    }

private:
    std::vector<float> in_;
    std::vector<float> out_;
    VstInt32 frames_;
    std::mt19937 random_;
};

// Stops the first fold of the waiting changes that reaches its midway until released.
class StoppingWatch final : public tapestrine::effect::FoldWatch {
public:
    void midway() noexcept override {
        if (!armed.exchange(false)) return;
        reached.store(true);
        while (!released.load()) std::this_thread::yield();
    }
    std::atomic<bool> armed{false};
    std::atomic<bool> reached{false};
    std::atomic<bool> released{false};
};

// Stops one thread the first time it passes, until released (a release before it comes lets it
// pass). The test arms it for the thread to stop.
class StopPoint {
public:
    void arm(std::thread::id thread) { thread_.store(thread); }
    void pass() noexcept {
        if (thread_.load() != std::this_thread::get_id()) return;
        thread_.store(std::thread::id{});
        reached_.store(true);
        while (!released_.load()) std::this_thread::yield();
    }
    bool reached() const { return reached_.load(); }
    void release() { released_.store(true); }

private:
    std::atomic<std::thread::id> thread_{};
    std::atomic<bool> reached_{false};
    std::atomic<bool> released_{false};
};

// Stops a try-hold before it looks at the gate: its caller saw the effect suspended and holds nothing.
class TryHoldStop final : public tapestrine::effect::GateWatch {
public:
    void takeThatWaits() noexcept override {}
    void beforeTryHold() noexcept override { stop.pass(); }
    StopPoint stop;
};

// The effect as the entry glue makes it, its gate open to the test, with one stop for the thread the
// test arms: where it is midway through folding the waiting changes (effect/folded_view.h), or where,
// as the engine's owner under a quiet hold, it lets go (blocks are still kept out there).
class StoppingEffect final : public VEK417, public tapestrine::effect::FoldWatch {
public:
    explicit StoppingEffect(audioMasterCallback audioMaster) : VEK417(audioMaster, makeVEK417Editor) {
        watchFoldsForTesting(this);
    }
    tapestrine::effect::EngineGate& engineGate() { return gate; }
    void midway() noexcept override { stop.pass(); }
    StopPoint stop;

protected:
    void ownerLetsGo() noexcept override {
        stop.pass();
        VEK417::ownerLetsGo();
    }
};

class DryBlocks : public EffectTest {
protected:
    // Wet only, tap 1 alone at 50 ms in Time mode: no processed block equals its input.
    AEffect* start(VstInt32 frames) {
        createEffect();
        return prepare(frames);
    }
    // The same on the effect made already.
    AEffect* prepare(VstInt32 frames) {
        dispatch(effSetSampleRate, 0, 0, nullptr, kRate);
        dispatch(effSetBlockSize, 0, frames);
        set(kTimeTempoSync, 0.0f);
        for (int t = 0; t < 8; ++t) set(kOnOffTap0 + t, t == 0 ? 1.0f : 0.0f);
        set(kDelayTimeTap0, 0.00625f);
        set(kOutputMix, 1.0f);
        dispatch(effMainsChanged, 0, 1);
        return effect->getAeffect();
    }
    uint32_t stallLimit(VstInt32 frames) const { return tapestrine::dsp::blockStallLimitMs(frames, kRate); }
};

TEST_F(DryBlocks, BlocksThatMeetAChangeStoppedMidwayProcess) {
    constexpr VstInt32 kFrames = 256;
    struct Case {
        const char* name;
        bool afterAResume;  // else processing counts as paused
        bool byARead;       // the change was left for a block, and a read after the limit shows it
    };
    const Case cases[] = {
        {"a set while processing counts as paused", false, false},
        {"a text read once processing counts as paused, of a change left for a block", false, true},
        {"a set right after a resume", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AEffect* e = start(kFrames);
        NoiseBlocks blocks(kFrames, 11);
        for (int b = 0; b < 20; ++b) ASSERT_FALSE(blocks.dry(e));
        if (c.afterAResume) {
            dispatch(effMainsChanged, 0, 0);
            dispatch(effMainsChanged, 0, 1);
        } else if (!c.byARead) {
            clock.now += stallLimit(kFrames) + 1;
        }
        StoppingWatch watch;
        effect->watchFoldsForTesting(&watch);
        watch.armed.store(true);
        std::atomic<bool> hostDone{false};
        std::thread host([&] {
            e->setParameter(e, kDelayT2, 0.04f);
            if (c.byARead) {
                clock.now += stallLimit(kFrames) + 1;
                display(kDelayT2);
            }
            hostDone.store(true);
        });
        while (!watch.reached.load() && !hostDone.load()) std::this_thread::yield();
        // The host thread is midway through what its change does: the blocks go on.
        const bool midway = watch.reached.load();
        int dry = 0;
        for (int b = 0; b < 8; ++b) dry += blocks.dry(e) ? 1 : 0;
        watch.released.store(true);
        host.join();
        effect->watchFoldsForTesting(nullptr);
        EXPECT_TRUE(midway) << "the change showed without working out what it does";
        EXPECT_EQ(dry, 0) << "of 8 blocks played while another thread's change was midway";
        // What shows after a pause is what the next block plays.
        clock.now += stallLimit(kFrames) + 1;
        effect->setParameter(kDelayT2, 0.05f);
        const std::string shown = display(kDelayT2);
        const float readBack = hostValue(kDelayT2);
        EXPECT_FALSE(blocks.dry(e));
        EXPECT_EQ(display(kDelayT2), shown);
        EXPECT_EQ(hostValue(kDelayT2), readBack);
        closeEffect();
    }
}

// Where a host thread that saw the effect suspended goes on, once the audio thread has resumed it.
// Before the first block and once processing counts as paused no block takes the changes, so only
// the gate's own look tells the thread that blocks may come; after the first blocks they take them.
enum class GoesOn { kBeforeTheFirstBlock, kAfterBlocks, kOncePaused };

const char* nameOf(GoesOn when) {
    switch (when) {
        case GoesOn::kBeforeTheFirstBlock:
            return "goes on after the resume, before the first block";
        case GoesOn::kAfterBlocks:
            return "goes on after the first blocks";
        case GoesOn::kOncePaused:
            return "goes on after the first blocks, once processing counts as paused";
    }
    return "";
}

// The sanitizer builds, where each new effect's seconds of delay line take long to clear, take the
// two places where only the gate's look keeps the host thread out, and leave the check that each
// change is heard at all (no second thread in it) to the native build.
#ifdef TAPESTRINE_SANITIZED
constexpr GoesOn kGoesOn[] = {GoesOn::kBeforeTheFirstBlock, GoesOn::kOncePaused};
constexpr bool kCheckHeard = false;
#else
constexpr GoesOn kGoesOn[] = {GoesOn::kBeforeTheFirstBlock, GoesOn::kAfterBlocks, GoesOn::kOncePaused};
constexpr bool kCheckHeard = true;
#endif

// Who makes the change: nobody (what plays without it), the audio thread between two blocks, or a
// host thread stopped after it saw the effect suspended.
enum class Maker { kNobody, kBetweenBlocks, kStoppedHostThread };

// A change of the effect's: a parameter set, or a tap's fade restarted (VEK417::restartTapFade).
struct ResumedChange {
    const char* name;
    bool fadeRestart;
    VstInt32 index;
    float value;     // the value set
    float timeMode;  // the effect's TimeMode from before the suspend
};

// What a run gives: every block after the resume, how many were dry, whether the host thread was
// stopped at its try-hold, what shows and reads back once it has gone on (and four blocks), and the
// effect's state at the end.
struct ResumedRun {
    std::vector<float> out;
    int dry = 0;
    bool stoppedAtTryHold = false;
    std::string text;
    float readBack = 0.0f;
    EffectState state;
};

// The first sample where two runs' outputs differ; -1 when none does.
long firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return long(i);
    return a.size() == b.size() ? -1 : long(std::min(a.size(), b.size()));
}

TEST_F(DryBlocks, AChangeThatSawTheEffectSuspendedWaitsOnceItIsResumed) {
    // Tap 1 is heard 50 ms late and no block is dry: 12 blocks of 256 frames reach past the first
    // echo, and 24 more hear what the change did to it.
    constexpr VstInt32 kFrames = 256;
    const ResumedChange changes[] = {
        {"DelayT1 set", false, kDelayTimeTap0, 0.004f, 0.0f},
        {"Tempo set in Tempo mode (the host is asked its tempo first)", false, kCurrentTempo, 0.375f, 0.5f},
        {"TimeMode set to Sync (the host is asked its tempo first)", false, kTimeTempoSync, 1.0f, 0.0f},
        {"tap 1's fade restarted", true, kDelayTimeTap0, 0.0f, 0.0f},
    };
    setHostTempo(90.0, kRate);  // what Sync takes over

    auto run = [&](const ResumedChange& change, GoesOn when, Maker maker) {
        ResumedRun seen;
        auto* made = new StoppingEffect(host.callback());
        effect = made;
        AEffect* e = prepare(kFrames);
        // Tap 1 keeps about 50 ms in Tempo and Sync too: five 1/192 notes at the effect's 120 BPM.
        set(kCurrentNote, 1.0f);
        if (change.timeMode != 0.0f) set(kTimeTempoSync, change.timeMode);
        NoiseBlocks blocks(kFrames, 17);
        auto play = [&](int count) {
            for (int b = 0; b < count; ++b) seen.dry += blocks.dry(e, &seen.out) ? 1 : 0;
        };
        auto makeChange = [&] {
            if (change.fadeRestart) {
                made->restartTapFade(change.index);
            } else {
                e->setParameter(e, change.index, change.value);
            }
        };
        dispatch(effMainsChanged, 0, 0);
        TryHoldStop tryHold;
        std::atomic<bool> hostDone{false};
        std::thread hostThread;
        if (maker == Maker::kStoppedHostThread) {
            made->engineGate().watchForTesting(&tryHold);
            hostThread = std::thread([&] {
                tryHold.stop.arm(std::this_thread::get_id());
                makeChange();
                hostDone.store(true);
            });
            while (!tryHold.stop.reached() && !hostDone.load()) std::this_thread::yield();
            seen.stoppedAtTryHold = tryHold.stop.reached();
        }
        // Meanwhile the host's audio thread resumes the effect and plays.
        dispatch(effMainsChanged, 0, 1);
        if (when != GoesOn::kBeforeTheFirstBlock) play(12);
        if (when == GoesOn::kOncePaused) {
            clock.now += stallLimit(kFrames) + 1;
            set(kDelayT2, 0.04f);  // a host's change finds it paused (tap 2 is off: not heard)
        }
        if (maker == Maker::kBetweenBlocks) makeChange();
        if (hostThread.joinable()) {
            // The host thread goes on, up to its preview's midway or its letting go of the engine.
            made->stop.arm(hostThread.get_id());
            tryHold.stop.release();
            while (!made->stop.reached() && !hostDone.load()) std::this_thread::yield();
        }
        play(4);
        if (hostThread.joinable()) {
            made->stop.release();
            hostThread.join();
            made->engineGate().watchForTesting(nullptr);
        }
        seen.text = display(change.index);
        seen.readBack = hostValue(change.index);
        play(20);
        seen.state = state();
        closeEffect();
        return seen;
    };

    for (const ResumedChange& change : changes) {
        SCOPED_TRACE(change.name);
        for (const GoesOn when : kGoesOn) {
            SCOPED_TRACE(nameOf(when));
            const ResumedRun between = run(change, when, Maker::kBetweenBlocks);
            const ResumedRun stopped = run(change, when, Maker::kStoppedHostThread);
            if (kCheckHeard) {
                EXPECT_NE(firstDifference(between.out, run(change, when, Maker::kNobody).out), -1)
                    << "the change is not heard";
            }
            EXPECT_TRUE(stopped.stoppedAtTryHold) << "the host thread never tried to hold the engine";
            EXPECT_EQ(stopped.dry, 0) << "of " << stopped.out.size() / (2 * kFrames) << " blocks after the resume";
            EXPECT_EQ(between.dry, 0);
            EXPECT_EQ(firstDifference(stopped.out, between.out), -1)
                << "(sample) plays unlike the same change between blocks";
            EXPECT_EQ(stopped.text, between.text);
            EXPECT_EQ(stopped.readBack, between.readBack);
            if (!change.fadeRestart) {
                EXPECT_EQ(stopped.readBack, change.value);
            }
            EXPECT_EQ(stopped.state.hostValues, between.state.hostValues);
            EXPECT_EQ(stopped.state.working, between.state.working);
            EXPECT_EQ(stopped.state.program, between.state.program);
        }
    }
}

// The host patterns, each a fixed number of blocks, beside a setting and a reading thread.
enum class Pattern { kComesLate, kTransportStarts, kBursts };

const char* nameOf(Pattern pattern) {
    switch (pattern) {
        case Pattern::kComesLate:
            return "256 frames, each block more than the stall limit after the last";
        case Pattern::kTransportStarts:
            return "suspend, resume and four blocks, over and over";
        case Pattern::kBursts:
            return "bursts of 32 blocks of 64 frames, 46 to 54 ms apart";
    }
    return "";
}

TEST_F(DryBlocks, NoBlockIsDryWhileOtherThreadsSetAndRead) {
    for (const Pattern pattern : {Pattern::kComesLate, Pattern::kTransportStarts, Pattern::kBursts}) {
        SCOPED_TRACE(nameOf(pattern));
        const VstInt32 frames = pattern == Pattern::kBursts ? 64 : 256;
        AEffect* e = start(frames);
        const uint32_t limit = stallLimit(frames);
        std::atomic<bool> done{false};
        std::atomic<int> dry{0}, played{0};

        std::thread audio([&] {
            NoiseBlocks blocks(frames, 5);
            std::mt19937 random(3);
            auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
            auto play = [&] {
                if (blocks.dry(e)) dry.fetch_add(1);
                played.fetch_add(1);
            };
            for (int round = 0; round < 60; ++round) {
                switch (pattern) {
                    case Pattern::kComesLate:
                        clock.now += limit + uint32_t(between(1, 30));
                        std::this_thread::sleep_for(std::chrono::microseconds(500));
                        play();
                        break;
                    case Pattern::kTransportStarts:
                        e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
                        e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
                        for (int b = 0; b < 4; ++b) play();
                        break;
                    case Pattern::kBursts:
                        for (int b = 0; b < 32; ++b) play();
                        clock.now += uint32_t(between(46, 54));
                        std::this_thread::sleep_for(std::chrono::microseconds(500));
                        break;
                }
            }
            done.store(true);
        });
        std::thread setter([&] {
            const VstInt32 indices[] = {kDelayTimeTap0, kCurrentTempo, kOutputMix, kDelayT2, kZoomDelay};
            for (int i = 0; !done.load(); ++i) {
                const float step = float(i % 17) / 16.0f;
                const VstInt32 index = indices[i % 5];
                // Tap 1 stays tens of milliseconds away and the mix mostly wet: a processed block
                // never equals its input.
                const float value = index == kDelayTimeTap0 ? 0.004f + 0.01f * step
                                    : index == kOutputMix   ? 0.6f + 0.4f * step
                                                            : step;
                e->setParameter(e, index, value);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
        std::thread reader([&] {
            char text[kVstMaxParamStrLen * 4] = {};
            const VstInt32 indices[] = {kDelayTimeTap0, kCurrentTempo, kOutputMix, kDelayT2, kZoomDelay, kFreqMod};
            for (int i = 0; !done.load(); ++i) {
                e->dispatcher(e, effGetParamDisplay, indices[i % 6], 0, text, 0.0f);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        audio.join();
        setter.join();
        reader.join();
        EXPECT_EQ(dry.load(), 0) << "of " << played.load() << " blocks";
        closeEffect();
    }
}

// Waits without sleeping: a sleep's least is longer than the waits of a host pattern.
void spinFor(std::chrono::microseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {}
}

TEST_F(DryBlocks, NoBlockIsDryAsTheTransportRestartsBesideAHostThatAnswersSlowly) {
    // A host thread sets Tempo and DelayT1 in turn, back to back: a Tempo change asks the host its
    // tempo first, and the host locks its transport to answer (0 to 100 us, on any thread that asks).
    // Meanwhile the audio thread suspends, resumes and plays four blocks 0 to 50 us later, over and
    // over: a resume comes between a set's look at the effect and its try-hold again and again.
    constexpr VstInt32 kFrames = 256;
#ifdef TAPESTRINE_SANITIZED
    constexpr int kRestarts = 150;  // each suspend clears seconds of delay line, many times slower there
#else
    constexpr int kRestarts = 1200;
#endif
    const std::function<void(const HostCall&)> previous = host.onCall();
    host.setOnCall([previous](const HostCall& call) {
        if (previous) previous(call);
        if (call.opcode != audioMasterGetTime) return;
        thread_local std::minstd_rand random(uint32_t(std::hash<std::thread::id>{}(std::this_thread::get_id())));
        spinFor(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 100)(random)));
    });
    setHostTempo(120.0, kRate);
    AEffect* e = start(kFrames);
    std::atomic<bool> done{false};
    std::atomic<int> dry{0}, played{0};

    std::thread audio([&] {
        NoiseBlocks blocks(kFrames, 5);
        std::mt19937 random(9);
        for (int restart = 0; restart < kRestarts; ++restart) {
            e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
            e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
            spinFor(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 50)(random)));
            for (int b = 0; b < 4; ++b) {
                if (blocks.dry(e)) dry.fetch_add(1);
                played.fetch_add(1);
            }
        }
        done.store(true);
    });
    std::thread setter([&] {
        for (int i = 0; !done.load(); ++i) {
            // DelayT1 stays tens of milliseconds: a processed block never equals its input.
            const float step = float(i % 17) / 16.0f;
            if (i % 2 == 0) {
                e->setParameter(e, kCurrentTempo, step);
            } else {
                e->setParameter(e, kDelayTimeTap0, 0.004f + 0.01f * step);
            }
        }
    });
    audio.join();
    setter.join();
    EXPECT_EQ(dry.load(), 0) << "of " << played.load() << " blocks";
    closeEffect();
    host.setOnCall(previous);
}

}  // namespace
