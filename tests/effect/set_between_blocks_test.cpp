// Every host parameter set between two running blocks reads back at once as the block that takes it
// leaves it. An instance plays (resumed, blocks on the host's audio thread, the host reporting its
// tempo); between two blocks each of the 216 parameters is set to a value whose text differs from the
// one showing, then back to the value it had, and right after each set the host reads back every
// value, every text, every working value and the engine's read-backs (the taps' delays in ms and note
// units, the bar span, the synced LFO rate): all must equal, bit for bit and character for character,
// what the same instance shows once the next block has taken the set. So a rule's result (the
// delays re-timed by TimeMode, Tempo and Note, DelayT fitted to the note grid, ZoomDel limited to the
// bars, the synced rate FreqMod's text shows, the host's tempo over a Tempo set in Sync) reads back
// at once, never the last block's values. In Time, Tempo and Sync mode, at blocks of 512 and 8192
// frames; the sets made on the host's thread, or on the audio thread between its blocks (a host that
// automates there), which then reads back on its own thread.
//
// The fixture's clock stands still, so processing never counts as paused: every set waits for a
// block, as it does while a host plays.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/audio_thread/sanitizer_build.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/effect_view.h"
#include "tests/support/lockstep_audio.h"

namespace {

using effecttest::EffectView;

constexpr float kRate = 48000.0f;
constexpr double kHostBpm = 133.0;
// "*init PingPong": every tap on at its own delay, the LFO synced, feedback on.
constexpr VstInt32 kStartProgram = 4;

struct TimeMode {
    const char* name;
    float value;
};
const TimeMode kTimeModes[] = {{"Time", 0.0f}, {"Tempo", 0.5f}, {"Sync", 1.0f}};
void PrintTo(const TimeMode& mode, std::ostream* out) {
    *out << mode.name;
}

// The sanitizer builds, many times slower, take blocks of 512 only.
#ifdef TAPESTRINE_SANITIZED
const VstInt32 kBlockSizes[] = {512};
#else
const VstInt32 kBlockSizes[] = {512, 8192};
#endif

enum class Setter { kHostThread, kAudioThread };

const char* nameOf(Setter setter) {
    return setter == Setter::kHostThread ? "set on the host's thread" : "set on the audio thread between its blocks";
}

// Values tried in turn: the first whose own text differs from the one showing is set. Off the note
// grid and off the steps of the choices' own values, so that rules have something to fit.
const float kCandidates[] = {0.8113f, 0.1871f, 1.0f, 0.0f, 0.4419f};

class SetBetweenBlocks : public EffectTest {
protected:
    // A playing instance: the program, the mode, resumed and a few blocks on the audio thread.
    void start(VstInt32 block, float mode) {
        closeEffect();
        createEffect();
        setHostTempo(kHostBpm, kRate);
        dispatch(effSetSampleRate, 0, 0, nullptr, kRate);
        dispatch(effSetBlockSize, 0, block);
        effect->selectPreset(kStartProgram);
        dispatch(effMainsChanged, 0, 1);
        set(kTimeTempoSync, mode);
        audio.run([&] { processBlocks(6, block); });
    }

    // The first candidate whose own text differs from the one showing; where no value's text does (the
    // LFO's sync switch has none, SelectFB names no tap outside ModeFB's first mode), the first that
    // differs from the value read back.
    float anotherValue(VstInt32 index) {
        const std::string showing = display(index);
        for (float value : kCandidates)
            if (textOf(index, value) != showing) return value;
        const float had = hostValue(index);
        for (float value : kCandidates)
            if (value != had) return value;
        return kCandidates[0];
    }

    // One set between two blocks, the view read right after it on the setter's thread, then the next
    // block's; what differs, in words.
    std::vector<std::string> setAndCompare(Setter setter, VstInt32 block, VstInt32 index, float value) {
        EffectView atOnce;
        auto setAndRead = [&] {
            set(index, value);
            atOnce = effecttest::viewOf(*effect);
        };
        if (setter == Setter::kHostThread) {
            setAndRead();
        } else {
            audio.run(setAndRead);
        }
        audio.run([&] { processBlocks(1, block); });
        std::vector<std::string> found;
        for (const effecttest::ViewDifference& d :
             effecttest::differences(atOnce, effecttest::viewOf(*effect), "the block after the set"))
            found.push_back(d.text);
        return found;
    }

    LockStepAudio audio{0};
};

class SetBetweenBlocksInMode : public SetBetweenBlocks, public ::testing::WithParamInterface<TimeMode> {};

TEST_P(SetBetweenBlocksInMode, EveryParameterReadsBackAtOnceAsTheNextBlockLeavesIt) {
    const TimeMode& mode = GetParam();
    int cases = 0;
    int failing = 0;
    std::ostringstream report;
    for (VstInt32 block : kBlockSizes) {
        for (Setter setter : {Setter::kHostThread, Setter::kAudioThread}) {
            start(block, mode.value);
            int failingHere = 0;
            for (VstInt32 index = 0; index < kNumParams; ++index) {
                const float had = hostValue(index);
                const float value = anotherValue(index);
                for (const float v : {value, had}) {
                    ++cases;
                    const std::vector<std::string> found = setAndCompare(setter, block, index, v);
                    if (found.empty()) continue;
                    ++failingHere;
                    if (++failing > 8) continue;
                    report << "\n"
                           << parameterIndexName(index) << " = " << v << ", blocks of " << block << ", "
                           << nameOf(setter) << " (" << found.size() << " differences):";
                    for (size_t i = 0; i < found.size() && i < 4; ++i) report << "\n  " << found[i];
                }
            }
            if (failingHere > 0)
                report << "\n(" << failingHere << " failing sets with blocks of " << block << ", " << nameOf(setter)
                       << ")";
        }
    }
    EXPECT_EQ(failing, 0) << "of " << cases << " sets in " << mode.name << " mode" << report.str();
}

INSTANTIATE_TEST_SUITE_P(EachTimeMode, SetBetweenBlocksInMode, ::testing::ValuesIn(kTimeModes),
                         [](const ::testing::TestParamInfo<TimeMode>& info) { return std::string(info.param.name); });

}  // namespace
