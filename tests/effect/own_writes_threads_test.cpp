// What a host thread reads right after it sets a value holds that value and what its rules derive,
// while an audio thread plays blocks as fast as it can: read before the next block takes the change,
// while that block runs with it taken but not yet published, and after. In Tempo mode DelayT1 set off
// the note grid reads back fitted, with its ms text; TimeMode re-times a tap's delay; Tempo re-times
// the delays, and in Sync reads back the host's tempo; Note re-fits the delays; NumMod sets the synced
// LFO rate FreqMod shows; ZoomDel is limited to the bars. The value, its text, the derived value and
// its text are read again and again after each set until two more blocks have ended, and each read
// must equal what the same set followed by a block shows on an instance with no audio thread (never
// the value before the set, never the raw value before its rule). Alone, and beside a second host
// thread that sets other parameters and reads each one back at once. Run under ThreadSanitizer (label
// "threads"). Each test makes a fixed number of sets and decides from counts and states.
#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/audio_thread/sanitizer_build.h"
#include "tests/effect/audio_thread.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/effect_view.h"

namespace {

using SetUpWrites = std::vector<std::pair<VstInt32, float>>;

// Tap 2 on at 500 ms, the Tempo parameter at 94 BPM (not the host's): what the modes time apart.
const SetUpWrites kSecondTapAndTempo = {{kOnOffTap0 + 1, 1.0f}, {kDelayTimeTap0 + 1, 0.0625f}, {kCurrentTempo, 0.2f}};

struct OwnWriteCase {
    const char* name;
    SetUpWrites setUp;  // after kSecondTapAndTempo, before the instance plays
    VstInt32 index;
    std::vector<float> values;  // set in turn, round after round
    VstInt32 derived;           // read back with its text beside the set parameter
};

const OwnWriteCase kOwnWriteCases[] = {
    {"DelayT1 off the note grid in Tempo mode, fitted",
     {{kTimeTempoSync, 0.5f}},
     kDelayTimeTap0,
     {0.3f, 0.1237f, 0.0571f},
     kDelayTimeTap0 + 1},
    {"TimeMode, a tap's delay", {}, kTimeTempoSync, {0.5f, 1.0f, 0.0f}, kDelayTimeTap0 + 1},
    {"Tempo in Tempo mode re-times the delays",
     {{kTimeTempoSync, 0.5f}},
     kCurrentTempo,
     {0.25f, 0.45f, 0.7f},
     kDelayTimeTap0 + 1},
    {"Tempo in Sync, the host's tempo", {{kTimeTempoSync, 1.0f}}, kCurrentTempo, {0.25f, 0.7f}, kDelayTimeTap0 + 1},
    {"Note in Tempo mode re-fits the delays",
     {{kTimeTempoSync, 0.5f}},
     kCurrentNote,
     {0.3f, 0.45f, 0.7f},
     kDelayTimeTap0 + 1},
    {"NumMod in Sync, the synced LFO rate",
     {{kTimeTempoSync, 1.0f}, {kSyncMod, 1.0f}},
     kNumMod,
     {0.25f, 0.5f, 1.0f},
     kFreqMod},
    {"ZoomDel in Tempo mode, limited to the bars",
     {{kTimeTempoSync, 0.5f}, {kCurrentTempo, 0.05f}},
     kZoomDelay,
     {1.0f, 0.3f, 0.75f},
     kDelayTimeTap0 + 1},
};

// Parameters the second host thread sets, none of them timing, and its values.
const VstInt32 kOtherIndices[] = {kOutputMix, kAmtTap0 + 3, kGainTap0 + 5, kCutFilter0 + 2};
constexpr int kOtherValues = 16;
float otherValue(int n) {
    return float(n % kOtherValues + 1) / float(kOtherValues + 1);
}

// The set parameter's and the derived one's read-back and text.
struct ReadAfterSet {
    float value = 0.0f;
    std::string text;
    float derived = 0.0f;
    std::string derivedText;
};

class OwnWritesThreads : public EffectTest {
protected:
    // The sanitizer builds, many times slower and looking for unordered hand-overs rather than for a
    // rate of faults, make fewer sets.
    static constexpr int kSets = kSanitizedBuild ? 60 : 300;
    static constexpr VstInt32 kBlock = 64;
    static constexpr float kRate = 44100.0f;
    static constexpr double kHostBpm = 137.0;

    // An instance as the case plays it, a few blocks played on this thread.
    void open(const OwnWriteCase& c) {
        createEffect();
        setHostTempo(kHostBpm, kRate);
        dispatch(effSetSampleRate, 0, 0, nullptr, kRate);
        dispatch(effSetBlockSize, 0, kBlock);
        dispatch(effMainsChanged, 0, 1);
        for (const auto& [index, value] : kSecondTapAndTempo) set(index, value);
        for (const auto& [index, value] : c.setUp) set(index, value);
        processBlocks(4, kBlock);
    }

    ReadAfterSet readAfterSet(const OwnWriteCase& c) {
        return {hostValue(c.index), display(c.index), hostValue(c.derived), display(c.derived)};
    }

    // What each set of the case shows once a block has taken it, on an instance that plays only
    // after each set, on this thread.
    std::vector<ReadAfterSet> expected(const OwnWriteCase& c) {
        open(c);
        std::vector<ReadAfterSet> each;
        for (int n = 0; n < kSets; ++n) {
            set(c.index, c.values[size_t(n) % c.values.size()]);
            processBlocks(1, kBlock);
            each.push_back(readAfterSet(c));
        }
        closeEffect();
        return each;
    }

    // The texts the second host thread's values show.
    std::vector<std::string> otherTexts() {
        std::vector<std::string> texts;
        for (VstInt32 index : kOtherIndices)
            for (int n = 0; n < kOtherValues; ++n) texts.push_back(textOf(index, otherValue(n)));
        return texts;
    }

    // The case's sets beside an audio thread playing blocks of 64 frames (and a second host thread),
    // every read after each compared with what the same set shows followed by a block.
    void run(const OwnWriteCase& c, bool secondHost) {
        const std::vector<ReadAfterSet> expect = expected(c);
        open(c);
        const std::vector<std::string> texts = otherTexts();
        AEffect* e = effect->getAeffect();
        AudioThread audio(e, kBlock);
        std::atomic<bool> done{false};
        std::atomic<int> otherSets{0}, otherWrong{0};
        std::ostringstream otherReport;  // the second host thread's, read once it has ended
        std::thread second([&] {
            if (!secondHost) return;
            uint64_t block = audio.blocks();
            for (int n = 0; !done.load(); ++n) {
                const size_t which = size_t(n) % std::size(kOtherIndices);
                const int round = n / int(std::size(kOtherIndices));
                const VstInt32 index = kOtherIndices[which];
                const float value = otherValue(round);
                e->setParameter(e, index, value);
                char text[kVstMaxParamStrLen * 4] = {};
                e->dispatcher(e, effGetParamDisplay, index, 0, text, 0.0f);
                const float read = e->getParameter(e, index);
                const std::string& want = texts[which * kOtherValues + size_t(round % kOtherValues)];
                if (read != value || text != want) {
                    if (otherWrong.fetch_add(1) < 4)
                        otherReport << "\n"
                                    << parameterIndexName(index) << " set " << value << " reads back " << read << " \""
                                    << text << "\" where its text is \"" << want << "\"";
                }
                otherSets.fetch_add(1);
                // A few sets a block, as a host's automation makes them.
                if (n % 4 == 3) {
                    while (audio.blocks() == block && !done.load()) std::this_thread::yield();
                    block = audio.blocks();
                }
            }
        });
        int reads = 0, wrong = 0;
        std::ostringstream report;
        int otherSetsSeen = 0;
        for (int n = 0; n < kSets; ++n) {
            const float value = c.values[size_t(n) % c.values.size()];
            const ReadAfterSet& want = expect[size_t(n)];
            // Beside the second host thread: it has set something since the last set here.
            while (secondHost && otherSets.load() == otherSetsSeen) std::this_thread::yield();
            otherSetsSeen = otherSets.load();
            e->setParameter(e, c.index, value);
            const uint64_t until = audio.blocks() + 3;  // two whole blocks after the set
            do {
                const uint64_t blocksBefore = audio.blocks();
                const ReadAfterSet got = readAfterSet(c);
                ++reads;
                // Lets the audio thread on where it shares a core with this one.
                std::this_thread::yield();
                if (effecttest::sameBits(got.value, want.value) && got.text == want.text &&
                    effecttest::sameBits(got.derived, want.derived) && got.derivedText == want.derivedText)
                    continue;
                if (++wrong > 12) continue;
                report << "\nset " << n + 1 << " (" << value << "), " << blocksBefore + 3 - until
                       << " blocks after it: reads " << got.value << " \"" << got.text << "\", "
                       << parameterIndexName(c.derived) << " " << got.derived << " \"" << got.derivedText
                       << "\" where the block shows " << want.value << " \"" << want.text << "\", " << want.derived
                       << " \"" << want.derivedText << "\"";
            } while (audio.blocks() < until);
        }
        done.store(true);
        second.join();
        audio.stop();
        EXPECT_TRUE(audio.outputFinite());
        EXPECT_EQ(wrong, 0) << "of " << reads << " reads after " << kSets << " sets" << report.str();
        EXPECT_EQ(otherWrong.load(), 0) << "of " << otherSets.load() << " sets by the second host thread"
                                        << otherReport.str();
        closeEffect();
    }
};

TEST_F(OwnWritesThreads, EachReadAfterASetHoldsItWhileBlocksRun) {
    for (const OwnWriteCase& c : kOwnWriteCases) {
        SCOPED_TRACE(c.name);
        run(c, false);
    }
}

TEST_F(OwnWritesThreads, EachReadAfterASetHoldsItBesideASecondHostThread) {
    for (const OwnWriteCase& c : kOwnWriteCases) {
        SCOPED_TRACE(c.name);
        run(c, true);
    }
}

}  // namespace
