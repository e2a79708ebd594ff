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
// of the build. Run under ThreadSanitizer (label "threads").
#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "effect/dsp/engine_hold.h"
#include "tests/effect/effect_fixture.h"

namespace {

constexpr float kRate = 48000.0f;
constexpr VstInt32 kDelayT2 = kDelayTimeTap0 + 1;

// Blocks of noise through the effect, each checked against its input.
class NoiseBlocks {
public:
    explicit NoiseBlocks(VstInt32 frames, uint32_t seed) : in_(2 * size_t(frames)), out_(2 * size_t(frames)), frames_(frames), random_(seed) {}

    // One block; true when its output is its input, bit for bit (it did not process).
    bool dry(AEffect* e) {
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (float& x : in_) x = noise(random_);
        float* inputs[2] = {in_.data(), in_.data() + frames_};
        float* outputs[2] = {out_.data(), out_.data() + frames_};
        e->processReplacing(e, inputs, outputs, frames_);
        return std::memcmp(in_.data(), out_.data(), in_.size() * sizeof(float)) == 0;
    }

private:
    std::vector<float> in_;
    std::vector<float> out_;
    VstInt32 frames_;
    std::mt19937 random_;
};

// Stops the first preview that reaches its midway until released.
class StoppingWatch final : public tapestrine::effect::PreviewWatch {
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

class DryBlocks : public EffectTest {
protected:
    // Wet only, tap 1 alone at 50 ms in Time mode: no processed block equals its input.
    AEffect* start(VstInt32 frames) {
        createEffect();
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
        effect->watchPreviewForTesting(&watch);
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
        effect->watchPreviewForTesting(nullptr);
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

}  // namespace
