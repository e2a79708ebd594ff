// An index set again around a coupled change (Tempo around a delay in Tempo mode, TimeMode switched
// twice, Note around a delay, a delay around a TimeMode change, a Tempo set in Sync with the host's tempo)
// on every path a change can take. Where no block takes the changes (the host stopped calling process
// without suspending, for a moment or 1.2 s past the stall limit, saving its chunk after each change or
// after a load of the program in use; right after a resume before its first block; before the first
// resume) each ends, in read-back, text, saved program and sound, as the same changes each followed by
// a block and as the same changes made while suspended, and after each change the host reads back and
// the texts show what that change followed by a block shows (never an older value). Where blocks take
// them (all before one block, the program's name read after each, learned controllers in one event
// list where the values are controller values) they end as each followed by a block, and, but for the
// event list, read back and show after each change what it shows followed by a block. An instance that
// has never played is compared with one that has not played either, suspended. Some cases start on an
// instance whose blocks have published nothing since its resume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "effect/change_journal.h"
#include "effect/dsp/engine_hold.h"
#include "tests/audio_thread/sanitizer_build.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/effect_view.h"
#include "tests/effect/host_chunk.h"
#include "tests/effect/midi_fixture.h"

namespace {

using Writes = std::vector<std::pair<VstInt32, float>>;

// An index set again around a coupled change, in Tempo mode unless the case says otherwise, the host
// reporting its tempo; 48 kHz, blocks of 512 frames.
struct SetAgainCase {
    const char* name;
    double hostBpm;
    Writes before;  // each followed by a block (or, before the first resume, as they come)
    Writes writes;  // the changes under test, with no block between them
    // The parameter whose text (and, unless negative, read-back) the case ends with; without one the
    // case is compared with the references only.
    VstInt32 watched = -1;
    float readBack = -1.0f;
    const char* text = nullptr;
    // `before` made while suspended before the instance starts playing, so that its blocks publish
    // nothing new: the last values the engine published are those of the resume, before any block.
    bool setUpBeforePlaying = false;
};

constexpr VstInt32 kDelayT1 = kDelayTimeTap0;
// Tap 1 at 375 ms in Time mode.
constexpr float kDelay375Ms = 0.046875f;

// A controller value as a learned controller delivers it: the cases made only of these also meet the
// same changes as learned controllers in one event list.
constexpr float cc(int value) {
    return float(value) / 127.0f;
}
bool isControllerValue(float value) {
    return cc(int(std::lround(value * 127.0f))) == value;
}
bool learnable(const SetAgainCase& c) {
    return std::all_of(c.writes.begin(), c.writes.end(), [](const auto& w) { return isControllerValue(w.second); });
}

const SetAgainCase kSetAgainCases[] = {
    {"Tempo 94 BPM, DelayT1, Tempo 222 BPM",
     120.0,
     {{kTimeTempoSync, 0.5f}},
     {{kCurrentTempo, 0.2f}, {kDelayT1, 0.3f}, {kCurrentTempo, 0.6f}},
     kDelayT1,
     0.126687f,
     "1014"},
    {"Sync, then Time", 109.0, {{kTimeTempoSync, 0.5f}}, {{kTimeTempoSync, 1.0f}, {kTimeTempoSync, 0.0f}},
     kCurrentTempo, -1.0f, "109.0"},
    {"Sync, Tempo, then Time",
     151.0,
     {{kTimeTempoSync, 0.5f}},
     {{kTimeTempoSync, 1.0f}, {kCurrentTempo, 0.969f}, {kTimeTempoSync, 0.0f}},
     kCurrentTempo,
     -1.0f,
     "151.0"},
    {"Note, DelayT1, Note", 120.0, {{kTimeTempoSync, 0.5f}}, {{kCurrentNote, 0.3f}, {kDelayT1, 0.8f}, {kCurrentNote, 0.45f}}},
    {"Time, DelayT1, Tempo, DelayT1", 133.0, {{kTimeTempoSync, 1.0f}},
     {{kTimeTempoSync, 0.0f}, {kDelayT1, 0.2f}, {kTimeTempoSync, 0.5f}, {kDelayT1, 0.35f}}},
    // A Tempo set in Sync: the tempo in use is the host's, on an instance that has played, whatever
    // the engine published last.
    {"played, nothing published since: Sync, Tempo 318 BPM", 120.0, {{kTimeTempoSync, 0.0f}, {kDelayT1, kDelay375Ms}},
     {{kTimeTempoSync, 1.0f}, {kCurrentTempo, 0.9f}}, kCurrentTempo, 0.28125f, "120.0", true},
    {"played, nothing published since: Sync, Tempo, DelayT1, Tempo", 120.0,
     {{kTimeTempoSync, 0.0f}, {kDelayT1, kDelay375Ms}},
     {{kTimeTempoSync, 1.0f}, {kCurrentTempo, 0.1f}, {kDelayT1, 0.3f}, {kCurrentTempo, 0.6f}}, kCurrentTempo, 0.28125f,
     "120.0", true},
    {"played, nothing published since: Sync, Note, Tempo, Note", 120.0, {{kTimeTempoSync, 0.0f}, {kDelayT1, kDelay375Ms}},
     {{kTimeTempoSync, 1.0f}, {kCurrentNote, 0.75f}, {kCurrentTempo, 0.05f}, {kCurrentNote, 0.25f}}, kCurrentTempo,
     0.28125f, "120.0", true},
    {"played, nothing published since: Tempo mode, Tempo, Sync, Tempo, Time", 120.0,
     {{kTimeTempoSync, 0.0f}, {kDelayT1, kDelay375Ms}},
     {{kTimeTempoSync, 0.5f}, {kCurrentTempo, 0.7f}, {kTimeTempoSync, 1.0f}, {kCurrentTempo, 0.2f}, {kTimeTempoSync, 0.0f}},
     kCurrentTempo, 0.28125f, "120.0", true},
    {"played, nothing published since: Sync, Tempo, DelayT1, Sync again", 120.0,
     {{kTimeTempoSync, 0.0f}, {kDelayT1, kDelay375Ms}},
     {{kTimeTempoSync, 1.0f}, {kCurrentTempo, 0.838938f}, {kDelayT1, 0.166021f}, {kTimeTempoSync, 1.0f}}, kDelayT1, -1.0f,
     "1375", true},
    // Controller values, so that learned controllers in one event list meet them too.
    {"controller values: Tempo, DelayT1, Tempo in Tempo mode", 120.0, {{kTimeTempoSync, 0.5f}},
     {{kCurrentTempo, cc(25)}, {kDelayT1, cc(38)}, {kCurrentTempo, cc(76)}}},
    {"controller values: Note, DelayT1, Note in Sync", 133.0, {{kTimeTempoSync, 1.0f}},
     {{kCurrentNote, cc(40)}, {kDelayT1, cc(90)}, {kCurrentNote, cc(60)}}},
    {"controller values, played, nothing published since: Sync, Tempo, DelayT1, Tempo", 120.0,
     {{kTimeTempoSync, 0.0f}, {kDelayT1, kDelay375Ms}},
     {{kTimeTempoSync, cc(127)}, {kCurrentTempo, cc(13)}, {kDelayT1, cc(38)}, {kCurrentTempo, cc(76)}}, kCurrentTempo,
     0.28125f, "120.0", true},
};

// The sanitizer builds, many times slower, take the first of the cases set up before playing only, and
// the paths beyond paused, suspended and right after a resume only for the cases in controller values.
bool runsInThisBuild(const SetAgainCase& c) {
#ifdef TAPESTRINE_SANITIZED
    for (const SetAgainCase& first : kSetAgainCases)
        if (first.setUpBeforePlaying) return !c.setUpBeforePlaying || &c == &first;
#endif
    static_cast<void>(c);
    return true;
}

class SetAgain : public EffectTest {
protected:
    static constexpr float kRate = 48000.0f;
    static constexpr VstInt32 kBlock = 512;

    enum class Path {
        kEachFollowedByABlock,
        kSuspended,
        kPaused,
        kAfterALongPause,
        kPausedSavedAfterEach,
        kPausedAfterALoad,
        kRightAfterAResume,
        kBeforeTheFirstResume,
        kSuspendedBeforeTheFirstResume,
        kBeforeOneBlock,
        kBesideNameReads,
        kInOneEventList,
    };
    static const char* nameOf(Path path) {
        switch (path) {
            case Path::kEachFollowedByABlock:
                return "each followed by a block";
            case Path::kSuspended:
                return "while suspended";
            case Path::kPaused:
                return "while the host has stopped calling process (paused)";
            case Path::kAfterALongPause:
                return "after a pause 1.2 s longer than the stall limit";
            case Path::kPausedSavedAfterEach:
                return "paused, the host saving its chunk after each change";
            case Path::kPausedAfterALoad:
                return "paused, after a load of the program in use";
            case Path::kRightAfterAResume:
                return "right after a resume, before its first block";
            case Path::kBeforeTheFirstResume:
                return "before the first resume";
            case Path::kSuspendedBeforeTheFirstResume:
                return "suspended before the first resume";
            case Path::kBeforeOneBlock:
                return "between two blocks, all before one";
            case Path::kBesideNameReads:
                return "between two blocks, the program's name read after each";
            case Path::kInOneEventList:
                return "learned controllers in one event list";
        }
        return "";
    }
    static bool beforeTheFirstResume(Path path) {
        return path == Path::kBeforeTheFirstResume || path == Path::kSuspendedBeforeTheFirstResume;
    }
    static bool resumedAfterTheChanges(Path path) {
        return path == Path::kSuspended || path == Path::kRightAfterAResume || beforeTheFirstResume(path);
    }

    // What the host reads back and the texts show after each change, and what the instance ends with.
    struct Run {
        std::vector<std::vector<float>> readBacks;
        std::vector<std::vector<std::string>> texts;
        effecttest::EffectView view;
        std::vector<float> program;
        std::vector<float> sound;
    };

    void seen(Run& run) {
        std::vector<float> readBacks;
        std::vector<std::string> texts;
        for (VstInt32 k = 0; k < kNumParams; ++k) {
            readBacks.push_back(hostValue(k));
            texts.push_back(display(k));
        }
        run.readBacks.push_back(std::move(readBacks));
        run.texts.push_back(std::move(texts));
    }

    Run run(const SetAgainCase& c, Path path) {
        closeEffect();
        createEffect();
        setHostTempo(c.hostBpm, kRate);
        dispatch(effSetSampleRate, 0, 0, nullptr, kRate);
        dispatch(effSetBlockSize, 0, kBlock);
        if (beforeTheFirstResume(path)) {
            for (const auto& [index, value] : c.before) set(index, value);
        } else if (c.setUpBeforePlaying) {
            for (const auto& [index, value] : c.before) set(index, value);
            dispatch(effMainsChanged, 0, 1);
            processBlocks(20, kBlock);
        } else {
            dispatch(effMainsChanged, 0, 1);
            for (const auto& [index, value] : c.before) {
                set(index, value);
                processBlocks(1, kBlock);
            }
            processBlocks(4, kBlock);
        }
        const uint32_t stallLimit = tapestrine::dsp::blockStallLimitMs(kBlock, kRate);
        switch (path) {
            case Path::kSuspended:
            case Path::kSuspendedBeforeTheFirstResume:
                dispatch(effMainsChanged, 0, 0);
                break;
            case Path::kPaused:
            case Path::kPausedSavedAfterEach:
                clock.now += stallLimit + 1;
                break;
            case Path::kAfterALongPause:
                clock.now += stallLimit + 1200;
                break;
            case Path::kPausedAfterALoad:
                clock.now += stallLimit + 1;
                loadProgramInUse();
                break;
            case Path::kRightAfterAResume:
                dispatch(effMainsChanged, 0, 0);
                dispatch(effMainsChanged, 0, 1);
                break;
            case Path::kEachFollowedByABlock:
            case Path::kBeforeTheFirstResume:
            case Path::kBeforeOneBlock:
            case Path::kBesideNameReads:
            case Path::kInOneEventList:
                break;
        }
        Run seenRun;
        if (path == Path::kInOneEventList) {
            learnedInOneEventList(c.writes);
        } else {
            for (const auto& [index, value] : c.writes) {
                set(index, value);
                if (path == Path::kEachFollowedByABlock) processBlocks(1, kBlock);
                if (path == Path::kPausedSavedAfterEach) {
                    EXPECT_FALSE(effecttest::chunkOf(effect->getAeffect()).empty());
                }
                if (path == Path::kBesideNameReads) {
                    char name[kVstMaxProgNameLen * 4] = {};
                    dispatch(effGetProgramName, 0, 0, name);
                }
                seen(seenRun);
            }
        }
        if (resumedAfterTheChanges(path)) dispatch(effMainsChanged, 0, 1);
        processBlocks(2, kBlock);
        seenRun.view = effecttest::viewOf(*effect);
        seenRun.program = savedProgram();
        seenRun.sound = effecttest::renderImpulse(*effect, kRate, kBlock, 8.2,
                                                  [](const std::function<void()>& job) { job(); });
        return seenRun;
    }

    // The program in use loaded again from its own program chunk, as a host restores it.
    void loadProgramInUse() {
        std::vector<uint8_t> chunk = effecttest::chunkOf(effect->getAeffect(), true);
        ASSERT_FALSE(chunk.empty());
        EXPECT_EQ(dispatch(effSetChunk, 1, VstIntPtr(chunk.size()), chunk.data()), 0) << "the program chunk is refused";
    }

    // The changes as learned controllers, one controller each, in one event list.
    void learnedInOneEventList(const Writes& writes) {
        std::vector<MidiBytes> messages;
        for (size_t i = 0; i < writes.size(); ++i) {
            const int controller = 20 + int(i);
            effect->getMidiMap()->setEntry(controller, uint8_t(writes[i].first));
            messages.push_back({0xB0, uint8_t(controller), uint8_t(std::lround(writes[i].second * 127.0f))});
        }
        EventList events(messages);
        dispatch(effProcessEvents, 0, 0, events.list());
    }

    // After every change where the other path shows them before a block; at the end on every path.
    static void expectAlike(const Run& other, const Run& reference, const char* referenceName) {
        SCOPED_TRACE(std::string("against the same changes ") + referenceName);
        for (size_t i = 0; i < reference.readBacks.size() && i < other.readBacks.size(); ++i) {
            for (VstInt32 k = 0; k < kNumParams; ++k) {
                EXPECT_TRUE(effecttest::sameBits(other.readBacks[i][size_t(k)], reference.readBacks[i][size_t(k)]))
                    << "after change " << i + 1 << " the host reads back " << parameterIndexName(k) << " = "
                    << other.readBacks[i][size_t(k)] << " where it reads " << reference.readBacks[i][size_t(k)];
                EXPECT_EQ(other.texts[i][size_t(k)], reference.texts[i][size_t(k)])
                    << "after change " << i + 1 << ", the text of " << parameterIndexName(k);
            }
        }
        for (const effecttest::ViewDifference& d : effecttest::differences(other.view, reference.view, referenceName))
            ADD_FAILURE() << d.text;
        for (VstInt32 k = 0; k < kNumParams; ++k)
            EXPECT_TRUE(effecttest::sameBits(other.program[size_t(k)], reference.program[size_t(k)]))
                << "the save holds " << parameterIndexName(k) << " = " << other.program[size_t(k)] << " against "
                << reference.program[size_t(k)];
        const std::string sound = effecttest::soundDifference(other.sound, reference.sound, kRate);
        EXPECT_TRUE(sound.empty()) << sound;
    }
};

TEST_F(SetAgain, EveryPathWhereNoBlockTakesTheChangesEndsAsEachAppliedAtOnce) {
    for (const SetAgainCase& c : kSetAgainCases) {
        if (!runsInThisBuild(c)) continue;
        SCOPED_TRACE(c.name);
        const Run eachFollowed = run(c, Path::kEachFollowedByABlock);
        const Run suspended = run(c, Path::kSuspended);
        if (c.watched >= 0) {
            if (c.readBack >= 0.0f) {
                EXPECT_NEAR(eachFollowed.view.readBacks[size_t(c.watched)], c.readBack, 1e-6f);
            }
            EXPECT_EQ(eachFollowed.view.texts[size_t(c.watched)], c.text);
        }
        expectAlike(suspended, eachFollowed, nameOf(Path::kEachFollowedByABlock));
        const bool everyPath = !kSanitizedBuild || learnable(c);
        for (const Path path : {Path::kPaused, Path::kAfterALongPause, Path::kPausedSavedAfterEach, Path::kPausedAfterALoad,
                                Path::kRightAfterAResume}) {
            if (!everyPath && path != Path::kPaused && path != Path::kRightAfterAResume) continue;
            SCOPED_TRACE(nameOf(path));
            const Run paused = run(c, path);
            EXPECT_EQ(paused.readBacks.size(), c.writes.size());
            expectAlike(paused, eachFollowed, nameOf(Path::kEachFollowedByABlock));
            expectAlike(paused, suspended, nameOf(Path::kSuspended));
        }
        for (const Path path : {Path::kBeforeOneBlock, Path::kBesideNameReads, Path::kInOneEventList}) {
            if (!everyPath || (path == Path::kInOneEventList && !learnable(c))) continue;
            SCOPED_TRACE(nameOf(path));
            expectAlike(run(c, path), eachFollowed, nameOf(Path::kEachFollowedByABlock));
        }
        // An instance that has never played takes its changes as one that has not yet processed.
        SCOPED_TRACE(nameOf(Path::kBeforeTheFirstResume));
        expectAlike(run(c, Path::kBeforeTheFirstResume), run(c, Path::kSuspendedBeforeTheFirstResume),
                    nameOf(Path::kSuspendedBeforeTheFirstResume));
    }
}

// More changes than the journal holds wait for one block (a host writing thousands of values while it
// does not call process): past the journal each index waits at its latest change. What shows before
// the block is what the block plays, and it equals the journal's changes each applied at once, then
// those past it at their latest values in the order of those (every step of a stepper counted).
TEST_F(SetAgain, PastTheJournalWhatShowsIsWhatTheBlockPlays) {
    constexpr VstInt32 kStepUpT2 = kDelayTimeTap0Up + 1;
    constexpr int kSteps = 10;
    const int fill = int(tapestrine::effect::ChangeJournal::kCapacity) + 6;
    auto mixOf = [](int n) { return float(n % 100) / 100.0f; };
    auto start = [&] {
        closeEffect();
        createEffect();
        setHostTempo(120.0, kRate);
        dispatch(effSetSampleRate, 0, 0, nullptr, kRate);
        dispatch(effSetBlockSize, 0, kBlock);
        dispatch(effMainsChanged, 0, 1);
        set(kTimeTempoSync, 0.5f);
        set(kOnOffTap0 + 1, 1.0f);
        processBlocks(4, kBlock);
    };
    auto ending = [&](Run& run) {
        processBlocks(2, kBlock);
        run.view = effecttest::viewOf(*effect);
        run.program = savedProgram();
        run.sound = effecttest::renderImpulse(*effect, kRate, kBlock, 8.2, [](const std::function<void()>& job) { job(); });
    };

    start();
    clock.now += tapestrine::dsp::blockStallLimitMs(kBlock, kRate) + 1;
    for (int n = 0; n < fill; ++n) set(kOutputMix, mixOf(n));
    set(kCurrentTempo, 0.2f);
    set(kDelayTimeTap0, 0.3f);
    set(kCurrentTempo, 0.6f);
    for (int i = 0; i < kSteps; ++i) set(kStepUpT2, 1.0f);
    const effecttest::EffectView shown = effecttest::viewOf(*effect);
    const std::vector<float> shownProgram = savedProgram();
    processBlocks(1, kBlock);
    const effecttest::EffectView played = effecttest::viewOf(*effect);
    for (const effecttest::ViewDifference& d : effecttest::differences(shown, played, "the block after them"))
        ADD_FAILURE() << "before the block: " << d.text;
    EXPECT_EQ(shownProgram, savedProgram()) << "the save before the block holds another program";
    Run paused;
    ending(paused);

    // The same, each applied at once while suspended: Mix at its last value, then the rest past the
    // journal in the order of their latest changes.
    start();
    dispatch(effMainsChanged, 0, 0);
    set(kOutputMix, mixOf(fill - 1));
    set(kDelayTimeTap0, 0.3f);
    set(kCurrentTempo, 0.6f);
    for (int i = 0; i < kSteps; ++i) set(kStepUpT2, 1.0f);
    dispatch(effMainsChanged, 0, 1);
    Run suspended;
    ending(suspended);
    suspended.readBacks.clear();
    suspended.texts.clear();
    expectAlike(paused, suspended, "made while suspended, past the journal each at its latest");
}

}  // namespace
