// The effect under a busy host: one thread runs audio blocks (with MIDI) while the host's thread, in
// a seeded random order, sets parameters, selects programs, loads bank and program chunks, saves
// chunks, reads displays, and suspends, changes the rate and resumes. Run under ThreadSanitizer
// (label "threads"): any unordered hand-over between the two is a report, and a freed line still in
// use is one under AddressSanitizer. The output must stay finite and bounded all along, and the
// effect must end in a state it can save and process.
//
// The work is a fixed schedule of steps, never a time: each round holds every operation, shuffled,
// and ends with a rate change; so every operation runs however slow the build or busy the machine.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "tests/audio_thread/sanitizer_build.h"
#include "tests/effect/audio_thread.h"
#include "tests/effect/host_chunk.h"
#include "tests/effect/midi_fixture.h"

namespace {

enum Op { kSet, kProgram, kLoad, kSave, kDisplay, kRate, kOpCount };
// How often each operation comes in one round, in a shuffled order. One rate change, the slowest
// step by far (it clears and refills every line), ends each round.
constexpr int kPerRound[kOpCount] = {12, 3, 2, 2, 3, 0};
// Each six rate changes hold both rates, each with and without a suspend around it. The sanitizer
// builds (several times slower) make one such turn, the native build four.
#ifdef TAPESTRINE_SANITIZED
constexpr int kRounds = 6;
#else
constexpr int kRounds = 24;
#endif
// Every this many steps the host's thread waits for the audio thread to finish a block, so blocks
// run between the steps all along, on any machine.
constexpr int kStepsPerBlock = 4;
// Two rates: a rate change clears and refills the lines, which at 192 kHz takes most of a second
// (the program sweep covers the higher rates).
constexpr float kRates[] = {44100.0f, 48000.0f};
// Full-scale input through the loudest gains stays well inside this; a runaway feedback loop or a
// read from a freed line does not.
constexpr float kOutputBound = 256.0f;

// The steps of the whole run: each round's operations shuffled with `random`, then its rate change.
std::vector<Op> stepSchedule(std::mt19937& random) {
    std::vector<Op> steps;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Op> ops;
        for (int k = 0; k < kOpCount; ++k) ops.insert(ops.end(), size_t(kPerRound[k]), Op(k));
        std::shuffle(ops.begin(), ops.end(), random);
        steps.insert(steps.end(), ops.begin(), ops.end());
        steps.push_back(kRate);
    }
    return steps;
}

// The audio thread: a learned controller and a note before each block, output checked as it comes.
// Blocks come at a device's pace, one a millisecond: a caller with no pause between blocks would keep
// every hold of the engine waiting until its limit.
class MidiAudioThread {
public:
    explicit MidiAudioThread(AEffect* e) : effect_(e), in_(2, std::vector<float>(kFrames)), out_(in_) {
        for (int i = 0; i < kFrames; ++i) {
            in_[0][size_t(i)] = (i / 8) % 2 ? 1.0f : -1.0f;  // full-scale square
            in_[1][size_t(i)] = 0.5f * std::sin(0.1f * float(i));
        }
        thread_ = std::thread([this] { run(); });
    }
    ~MidiAudioThread() { stop(); }
    void stop() {
        running_.store(false);
        if (thread_.joinable()) thread_.join();
    }
    // Waits until `count` more blocks have ended (each of them started after this call).
    void waitBlocks(int count) const {
        const int target = blocks_.load() + count + 1;
        while (blocks_.load() < target) std::this_thread::yield();
    }
    float peak() const { return peak_.load(); }
    bool finite() const { return finite_.load(); }

private:
    static constexpr int kFrames = 96;

    void run() {
        float* inputs[2] = {in_[0].data(), in_[1].data()};
        float* outputs[2] = {out_[0].data(), out_[1].data()};
        auto next = std::chrono::steady_clock::now();
        for (int block = 0; running_.load(); ++block) {
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
            const uint8_t value = uint8_t(block % 128);
            EventList events({{0xB0, 7, value}, {0x90, 60, 100}, {0xB0, 74, uint8_t(127 - value)}}, {0, 10, 50});
            effect_->dispatcher(effect_, effProcessEvents, 0, 0, events.list(), 0.0f);
            effect_->processReplacing(effect_, inputs, outputs, kFrames);
            float peak = peak_.load(std::memory_order_relaxed);
            for (const std::vector<float>& channel : out_) {
                for (float x : channel) {
                    if (!std::isfinite(x)) finite_.store(false);
                    peak = std::max(peak, std::fabs(x));
                }
            }
            peak_.store(peak, std::memory_order_relaxed);
            blocks_.fetch_add(1);
        }
    }

    AEffect* effect_;
    std::vector<std::vector<float>> in_, out_;
    std::atomic<bool> running_{true};
    std::atomic<int> blocks_{0};
    std::atomic<float> peak_{0.0f};
    std::atomic<bool> finite_{true};
    std::thread thread_;
};

class HostStress : public MidiTest {
protected:
    void SetUp() override {
        MidiTest::SetUp();
        dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
        dispatch(effMainsChanged, 0, 1);
    }

    // Learns the two controllers the audio thread sends, so its blocks change parameters too.
    void learnControllers() {
        map().setEntry(7, kAmtTap0 + 1);
        map().setEntry(74, kCutFilter0 + 2);
    }

    // setParameters: the host also changes parameters while blocks run (off: it only reads them).
    void stress(bool setParameters);

    // A value a host might send for parameter k: anything in 0..1; ModeFB takes its modes 0..2.
    static float randomValue(VstInt32 k, std::mt19937& random) {
        if (k == kModeFB) return float(std::uniform_int_distribution<int>(0, 2)(random));
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    }
};

void HostStress::stress(bool setParameters) {
    AEffect* e = effect->getAeffect();
    // Two banks and a program to swap in: the factory state and one with every tap and stage on.
    const std::vector<uint8_t> factoryBank = effecttest::chunkOf(e, false);
    for (VstInt32 t = 0; t < 8; ++t) {
        e->setParameter(e, kOnOffTap0 + t, 1.0f);
        e->setParameter(e, kActiveFilter0 + t, 1.0f);
        e->setParameter(e, kTapToFB0 + t, 1.0f);
    }
    e->setParameter(e, kActiveRev, 1.0f);
    e->setParameter(e, kActiveMod, 1.0f);
    e->setParameter(e, kModeFB, 2.0f);
    const std::vector<uint8_t> busyBank = effecttest::chunkOf(e, false);
    const std::vector<uint8_t> busyProgram = effecttest::chunkOf(e, true);
    ASSERT_FALSE(factoryBank.empty());
    ASSERT_FALSE(busyProgram.empty());

    std::mt19937 random(24);
    const std::vector<Op> schedule = stepSchedule(random);
    int rateChanges = 0;
    MidiAudioThread audio(e);
    audio.waitBlocks(1);
    for (size_t step = 0; step < schedule.size(); ++step) {
        switch (schedule[step]) {
            case kSet: {
                const VstInt32 k = std::uniform_int_distribution<VstInt32>(0, kNumParams - 1)(random);
                const float value = randomValue(k, random);
                if (setParameters) e->setParameter(e, k, value);
                e->getParameter(e, k);
                break;
            }
            case kProgram:
                effect->selectPreset(std::uniform_int_distribution<int>(0, tapestrine::kNumPresets - 1)(random));
                break;
            case kLoad: {
                const int which = std::uniform_int_distribution<int>(0, 2)(random);
                std::vector<uint8_t> chunk = which == 0 ? factoryBank : which == 1 ? busyBank : busyProgram;
                EXPECT_EQ(
                    e->dispatcher(e, effSetChunk, which == 2 ? 1 : 0, VstIntPtr(chunk.size()), chunk.data(), 0.0f), 0);
                break;
            }
            case kSave:
                EXPECT_FALSE(effecttest::chunkOf(e, std::uniform_int_distribution<int>(0, 1)(random) == 0).empty());
                break;
            case kDisplay: {
                char text[kVstMaxParamStrLen * 4] = {};
                e->dispatcher(e, effGetParamDisplay, std::uniform_int_distribution<int>(0, kNumParams - 1)(random), 0,
                              text, 0.0f);
                break;
            }
            default: {
                // The host's order, and every third time a host that changes the rate without suspending.
                ++rateChanges;
                const float rate = kRates[rateChanges % 2];
                const bool suspend = rateChanges % 3 != 0;
                if (suspend) e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
                e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, rate);
                if (suspend) e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
                break;
            }
        }
        if (step % kStepsPerBlock == kStepsPerBlock - 1) audio.waitBlocks(1);
    }
    audio.stop();

    EXPECT_TRUE(audio.finite());
    EXPECT_LT(audio.peak(), kOutputBound);

    // Whatever the storm left behind loads back and processes.
    e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
    const std::vector<uint8_t> finalBank = effecttest::chunkOf(e, false);
    std::vector<uint8_t> reload = finalBank;
    EXPECT_EQ(e->dispatcher(e, effSetChunk, 0, VstIntPtr(reload.size()), reload.data(), 0.0f), 0);
    EXPECT_TRUE(effecttest::chunkOf(e, false) == finalBank);
    AudioThread after(e, 64);
    after.waitBlocks(4);
    after.stop();
    EXPECT_TRUE(after.outputFinite());
}

// Program selections and chunk loads replace every value, but under the engine's hold, so blocks
// pass their input through meanwhile.
TEST_F(HostStress, ProgramsChunksAndRatesAgainstRunningAudio) {
    stress(false);
}

// Parameter changes of the host's thread while blocks run: each waits for the next block start,
// which runs its rule (tap switches, gains, widths, filter and feedback coefficients) as the
// engine's owner, so no sample reads a value a rule is writing.
TEST_F(HostStress, ParameterChangesAgainstRunningAudio) {
    stress(true);
}

// Learned controllers run the parameter rules on the audio thread, inside its events, while the
// host's thread changes parameters too: only the engine's owner runs the rules, so the two never
// run them at once.
TEST_F(HostStress, LearnedControllersAgainstHostParameterChanges) {
    learnControllers();
    stress(true);
}

}  // namespace
