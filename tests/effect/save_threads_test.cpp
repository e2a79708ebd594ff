// Saves beside loads and beside an audio thread that stops and starts. A host saves its session or
// an undo point (effGetChunk) on one thread while a bank loads on another: every save must be one
// whole bank, the data a save hands out must stay as it is while another thread saves, and every
// program name the host reads must be one program's whole name. A host sets a parameter, reads it
// back and saves while its audio thread plays, then stops calling process without suspending, then
// plays again: every save holds what was read back. Run under ThreadSanitizer (label "threads").
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "effect/display_probe.h"
#include "preset/save_format_chunk.h"
#include "tests/effect/effect_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class SaveThreads : public EffectTest {
protected:
    Bytes save() {
        void* data = nullptr;
        const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
        if (size <= 0 || data == nullptr) return {};
        return Bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    }
    VstIntPtr load(const Bytes& chunk) {
        Bytes copy = chunk;  // the host's bytes
        return dispatch(effSetChunk, 0, VstIntPtr(copy.size()), copy.data());
    }
    std::string nameOf(VstInt32 program) {
        char text[kVstMaxProgNameLen + 1] = {};
        dispatch(effGetProgramNameIndexed, program, 0, text);
        return text;
    }
    // The factory bank, and a second bank whose every program differs from the first one's in name
    // and values and whose current program is another; each as the effect saves it again after
    // loading it.
    void makeTwoBanks() {
        first = save();
        tapestrine::PresetBank& bank = *effect->getPresetBank();
        for (int i = 0; i < tapestrine::kNumPresets; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "second bank %03d ~~~~~~", i);
            bank.presets[i].setName(name);
            for (int k = 0; k < kNumParams; ++k)
                if (k != kZoomDelay && k != kModeFB) bank.presets[i].setValue(k, float((i + k) % 7) / 7.0f);
        }
        effect->selectPreset(5);
        second = save();
        ASSERT_EQ(load(first), 0);
        first = save();
        ASSERT_EQ(load(second), 0);
        second = save();
        ASSERT_NE(first, second);
        ASSERT_EQ(load(first), 0);
        for (VstInt32 i = 0; i < tapestrine::kNumPresets; ++i) firstNames.push_back(nameOf(i));
        ASSERT_EQ(load(second), 0);
        for (VstInt32 i = 0; i < tapestrine::kNumPresets; ++i) {
            secondNames.push_back(nameOf(i));
            ASSERT_NE(firstNames[size_t(i)], secondNames.back());
        }
    }

    Bytes first, second;
    std::vector<std::string> firstNames, secondNames;
};

TEST_F(SaveThreads, EverySaveBesideBankLoadsIsOneWholeBankAndStaysIntact) {
    createEffect();
    makeTwoBanks();
    AEffect* e = effect->getAeffect();
    std::atomic<bool> done{false};
    std::atomic<int> loads{0};
    std::thread loader([&] {
        for (int i = 0; !done.load(); ++i) {
            load(i % 2 ? second : first);
            loads.fetch_add(1);
        }
    });
    // Two savers: each compares every save with the two banks, then looks again at the data it was
    // handed after the other saver has saved meanwhile.
    std::atomic<int> saves{0}, mixed{0}, overwritten{0}, names{0}, badNames{0};
    std::atomic<int> savesOf[2] = {0, 0};
    auto saver = [&](int me, VstInt32 program) {
        while (!done.load()) {
            void* data = nullptr;
            const VstIntPtr size = e->dispatcher(e, effGetChunk, 0, 0, &data, 0.0f);
            const auto* bytes = static_cast<const uint8_t*>(data);
            const Bytes copy(bytes, bytes + std::max<VstIntPtr>(size, 0));
            if (copy != first && copy != second) mixed.fetch_add(1);
            saves.fetch_add(1);
            savesOf[me].fetch_add(1);
            const std::string name = nameOf(program);
            if (name != firstNames[size_t(program)] && name != secondNames[size_t(program)]) badNames.fetch_add(1);
            names.fetch_add(1);
            std::this_thread::yield();
            if (!std::equal(copy.begin(), copy.end(), bytes)) overwritten.fetch_add(1);
        }
    };
    std::thread saverA(saver, 0, 3);
    std::thread saverB(saver, 1, 200);
    // On until each saver has saved many times beside the other and beside loads of both banks,
    // however slow the build.
    while (savesOf[0].load() < 50 || savesOf[1].load() < 50 || loads.load() < 40) std::this_thread::yield();
    done.store(true);
    loader.join();
    saverA.join();
    saverB.join();
    EXPECT_EQ(mixed.load(), 0) << "of " << saves.load() << " saves";
    EXPECT_EQ(overwritten.load(), 0) << "of " << saves.load() << " saves";
    EXPECT_EQ(badNames.load(), 0) << "of " << names.load() << " names";
}

// A clock that moves only while the test's audio thread pauses: then each sleep of a saving thread
// moves it on, so a save finds the pause once its stall limit has passed; while blocks come it
// stands still, so a save waits for them, however slowly the build runs.
class PauseClock final : public tapestrine::os::ClockSource {
public:
    uint32_t tickCountMs() noexcept override { return now_.load(); }
    void sleepMs(uint32_t ms) override {
        if (paused.load()) {
            now_.fetch_add(ms);
        } else {
            std::this_thread::yield();
        }
    }
    std::atomic<bool> paused{false};

private:
    std::atomic<uint32_t> now_{0};
};

TEST_F(SaveThreads, EverySaveHoldsWhatTheHostReadBackWhileTheAudioThreadPlaysAndPauses) {
    PauseClock pauseClock;
    tapestrine::os::setClockForTesting(&pauseClock);
    createEffect();
    AEffect* e = effect->getAeffect();
    constexpr VstInt32 kFrames = 256;
    dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch(effSetBlockSize, 0, kFrames);
    dispatch(effMainsChanged, 0, 1);

    // The audio thread's schedule: play, pause, play, ... Each phase lasts until the host thread has
    // finished two saves that it began in that phase (a phase of play at least ten blocks).
    constexpr int kPhases = 12;
    std::atomic<int> phase{0};
    std::atomic<int> savesIn[kPhases + 1] = {};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> left(kFrames, 0.1f), right(kFrames, -0.1f);
        float* channels[2] = {left.data(), right.data()};
        for (int p = 0; p < kPhases; ++p) {
            const bool playing = p % 2 == 0;
            pauseClock.paused.store(!playing);
            phase.store(p);
            for (int b = 0; savesIn[p].load() < 2 || (playing && b < 10); ++b) {
                if (playing) {
                    e->processReplacing(e, channels, channels, kFrames);
                    blocks.fetch_add(1);
                } else {
                    std::this_thread::yield();
                }
            }
        }
        // The end: a save still under way finds the host stopped.
        pauseClock.paused.store(true);
        phase.store(kPhases);
    });

    // The host thread: a new Input value each time, read back, saved, then its text.
    auto bank = std::make_unique<tapestrine::PresetBank>();
    int saves = 0, readBacksOff = 0, missing = 0, textsOff = 0;
    for (int i = 0; phase.load() < kPhases; ++i) {
        const int began = phase.load();
        const float value = 0.1f + 0.8f * float((i * 37) % 100) / 100.0f;
        e->setParameter(e, kInputGain, value);
        const float readBack = e->getParameter(e, kInputGain);
        if (readBack != value) ++readBacksOff;
        void* data = nullptr;
        const VstIntPtr size = e->dispatcher(e, effGetChunk, 0, 0, &data, 0.0f);
        const tapestrine::BlobLoadResult saved = tapestrine::applyHostChunk(*bank, data, VstInt32(size));
        if (!saved.accepted || bank->presets[saved.presetToSelect].values[kInputGain] != readBack) ++missing;
        char text[kVstMaxParamStrLen * 4] = {}, expected[kVstMaxParamStrLen * 4] = {};
        e->dispatcher(e, effGetParamDisplay, kInputGain, 0, text, 0.0f);
        tapestrine::effect::writeDisplayProbe(expected, readBack);
        e->dispatcher(e, effGetParamDisplay, kInputGain, 0, expected, 0.0f);
        if (std::strcmp(text, expected) != 0) ++textsOff;
        ++saves;
        savesIn[began].fetch_add(1);
    }
    audio.join();
    tapestrine::os::setClockForTesting(&clock);

    EXPECT_EQ(readBacksOff, 0) << "of " << saves << " read-backs";
    EXPECT_EQ(missing, 0) << "of " << saves << " saves";
    EXPECT_EQ(textsOff, 0) << "of " << saves << " texts after a save";
    EXPECT_GE(blocks.load(), kPhases / 2 * 10);
}

}  // namespace
