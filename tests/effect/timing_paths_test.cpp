// The timing rules (TimeMode, Tempo, a DelayT after a Tempo) use the host's tempo whichever way a
// change reaches them: set while the effect is suspended, set between two blocks while it plays,
// sent by learned controllers in a block's events, left waiting (as another thread's change waits
// while the engine is held) and applied by a save or by a rate change as it lets go, or left for the
// next block by a host that then stops calling process, and applied by its save. With
// the host's tempo away from the plug-in's own, each case ends with the same host values, the same
// stored program and the same sound on every path. Made by another thread while a program load
// pushes its program, the changes end as the same changes made once the load is done. Made after the
// host's tempo changed and before the block that takes it over, changes end alike in either order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "effect/dsp/engine_hold.h"
#include "tests/audio_thread/sanitizer_build.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/midi_fixture.h"
#include "tests/effect/placing_effect.h"

namespace {

// A controller value as a learned controller delivers it (value / 127), so that every path sets
// exactly the same float.
float cc(int value) {
    return static_cast<float>(value) / 127;
}

// Parameter and controller value. Every change counts on every path, also a parameter written twice.
using Writes = std::vector<std::pair<VstInt32, int>>;

struct TimingCase {
    const char* name;
    Writes before;  // set first, a block after each
    Writes writes;  // the changes under test, made on one path
};

constexpr VstInt32 kTap2On = kOnOffTap0 + 1;
constexpr VstInt32 kDelayT2 = kDelayTimeTap0 + 1;
constexpr VstInt32 kDelayT2Ms = kDelayTimeTap0Proces_ms + 1;

const TimingCase kCases[] = {
    {"to Sync from Time", {{kTimeTempoSync, 0}}, {{kTimeTempoSync, 127}}},
    {"Tempo in Sync", {{kTimeTempoSync, 127}}, {{kCurrentTempo, 114}}},
    {"Tempo then DelayT2 in Sync", {{kTimeTempoSync, 127}}, {{kCurrentTempo, 0}, {kDelayT2, 86}}},
    {"DelayT2 then Tempo in Sync", {{kTimeTempoSync, 127}}, {{kDelayT2, 86}, {kCurrentTempo, 90}}},
    {"to Time from Sync", {{kTimeTempoSync, 127}}, {{kTimeTempoSync, 0}}},
    {"back to Sync", {{kTimeTempoSync, 127}, {kTimeTempoSync, 0}}, {{kTimeTempoSync, 127}}},
    {"Tempo in Tempo mode then Sync", {{kTimeTempoSync, 64}}, {{kCurrentTempo, 20}, {kTimeTempoSync, 127}}},
    {"Note then Sync", {{kTimeTempoSync, 0}}, {{kCurrentNote, 40}, {kTimeTempoSync, 127}}},
    {"Sync, then Time", {{kTimeTempoSync, 64}}, {{kTimeTempoSync, 127}, {kTimeTempoSync, 0}}},
    {"Tempo, DelayT2, Tempo in Tempo mode", {{kTimeTempoSync, 64}}, {{kCurrentTempo, 25}, {kDelayT2, 38}, {kCurrentTempo, 76}}},
};

enum class Path {
    kSuspended,
    kBetweenBlocks,
    kInEvents,
    kBesideSave,
    kBesideRateChange,
    kBeforeAPausedSave,
    kAfterLoad,  // the program in use loaded again, then the changes while suspended
    kDuringLoad,
};

const char* nameOf(Path path) {
    switch (path) {
        case Path::kSuspended:
            return "suspended";
        case Path::kBetweenBlocks:
            return "between blocks";
        case Path::kInEvents:
            return "learned controllers in a block's events";
        case Path::kBesideSave:
            return "left waiting, applied by a save";
        case Path::kBesideRateChange:
            return "left waiting, applied as a rate change lets go";
        case Path::kBeforeAPausedSave:
            return "left for the next block, the host stops processing, applied by its save";
        case Path::kAfterLoad:
            return "after a load of the program in use";
        case Path::kDuringLoad:
            return "made by another thread during a load of the program in use";
    }
    return "";
}

// What the host and a save see after a case.
struct Outcome {
    std::vector<float> hostValues;
    std::vector<float> program;
    float delayT2Ms = 0.0f;
    std::vector<uint8_t> saved;  // the chunk saved right after the changes
    std::vector<float> sound;    // an impulse through the effect afterwards, left then right per frame
};

class TimingPaths : public EffectTest {
protected:
    static constexpr VstInt32 kBlock = 512;

    void start(double hostBpm, VstInt32 program) {
        closeEffect();
        waiting = new PlacingEffect(host.callback());
        effect = waiting;
        setHostTempo(hostBpm);
        dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
        dispatch(effSetBlockSize, 0, kBlock);
        dispatch(effMainsChanged, 0, 1);
        if (program >= 0) {
            effect->selectPreset(program);
        } else {
            // Tap 2 on at the longest delay (8000 ms), the plug-in's own tempo about 85 BPM.
            set(kTimeTempoSync, 0.0f);
            set(kCurrentTempo, 0.171775f);
            set(kTap2On, 1.0f);
            set(kDelayT2, 1.0f);
        }
        processBlocks(1);
    }
    void setHostTempo(double bpm) { EffectTest::setHostTempo(bpm, 48000.0); }
    // What the effect now plays: from silent lines (a suspend and a resume, alike on every path), an
    // impulse and the whole line's length after it, so every tap's echo and its feedback are heard.
    std::vector<float> renderImpulse() {
        dispatch(effMainsChanged, 0, 0);
        dispatch(effMainsChanged, 0, 1);
        constexpr int kBlocks = 48000 * 81 / 10 / kBlock;  // 8.1 s
        std::vector<float> l(kBlock), r(kBlock), sound;
        sound.reserve(size_t(2 * kBlocks * kBlock));
        float* in[2] = {l.data(), r.data()};
        AEffect* e = effect->getAeffect();
        for (int b = 0; b < kBlocks; ++b) {
            std::fill(l.begin(), l.end(), 0.0f);
            std::fill(r.begin(), r.end(), 0.0f);
            if (b == 0) l[0] = r[0] = 1.0f;
            e->processReplacing(e, in, in, kBlock);
            for (VstInt32 i = 0; i < kBlock; ++i) {
                sound.push_back(l[size_t(i)]);
                sound.push_back(r[size_t(i)]);
            }
        }
        return sound;
    }
    void processBlocks(int blocks) { EffectTest::processBlocks(blocks, kBlock); }
    // What a host does after a change: it saves the session and lists the program's name.
    void saveAndReadName() {
        void* data = nullptr;
        const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
        EXPECT_GT(size, 0);
        if (size > 0) saved.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        char name[kVstMaxProgNameLen + 1] = {};
        dispatch(effGetProgramName, 0, 0, name);
    }

    void apply(const Writes& writes, Path path) {
        switch (path) {
            case Path::kSuspended:
                dispatch(effMainsChanged, 0, 0);
                for (const auto& [index, value] : writes) set(index, cc(value));
                saveAndReadName();
                dispatch(effMainsChanged, 0, 1);
                break;
            case Path::kBetweenBlocks:
                for (const auto& [index, value] : writes) set(index, cc(value));
                saveAndReadName();
                break;
            case Path::kInEvents: {
                // Controllers 20, 21, ... drive the written parameters in turn (a parameter written
                // again by the controller that wrote it first).
                std::vector<MidiBytes> messages;
                for (size_t i = 0; i < writes.size(); ++i) {
                    size_t first = 0;
                    while (writes[first].first != writes[i].first) ++first;
                    const int controller = 20 + static_cast<int>(first);
                    if (first == i) effect->getMidiMap()->learn(writes[i].first, controller);
                    EXPECT_EQ(effect->getMidiMap()->target(controller), writes[i].first);
                    messages.push_back({0xB0, uint8_t(controller), uint8_t(writes[i].second)});
                }
                EventList events(messages);
                dispatch(effProcessEvents, 0, 0, events.list());
                saveAndReadName();
                break;
            }
            case Path::kBesideSave:
                dispatch(effMainsChanged, 0, 0);
                for (const auto& [index, value] : writes) waiting->leaveForOwner(index, cc(value));
                saveAndReadName();
                dispatch(effMainsChanged, 0, 1);
                break;
            case Path::kBesideRateChange:
                // The rate change holds the engine without having asked the host anything.
                dispatch(effMainsChanged, 0, 0);
                for (const auto& [index, value] : writes) waiting->leaveForOwner(index, cc(value));
                dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
                saveAndReadName();
                dispatch(effMainsChanged, 0, 1);
                break;
            case Path::kBeforeAPausedSave:
                // Blocks have run since the resume: the changes wait for a block start that never comes.
                for (const auto& [index, value] : writes) set(index, cc(value));
                saveAndReadName();
                break;
            case Path::kAfterLoad:
                loadProgramInUse([] {});
                apply(writes, Path::kSuspended);
                break;
            case Path::kDuringLoad:
                // Another host thread makes them as the load pushes its first value.
                loadProgramInUse([&] {
                    for (const auto& [index, value] : writes) set(index, cc(value));
                });
                break;
        }
    }

    // The program in use saved and loaded again, `duringLoad` running on another thread as the load
    // pushes its first value.
    void loadProgramInUse(std::function<void()> duringLoad) {
        void* data = nullptr;
        const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
        ASSERT_GT(size, 0);
        std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        waiting->atLoadPush(0, std::move(duringLoad));
        EXPECT_EQ(dispatch(effSetChunk, 0, VstIntPtr(chunk.size()), chunk.data()), 0);
    }

    Outcome run(const TimingCase& c, Path path, double hostBpm, VstInt32 program) {
        start(hostBpm, program);
        for (const auto& [index, value] : c.before) {
            set(index, cc(value));
            processBlocks(1);
        }
        apply(c.writes, path);
        processBlocks(2);
        return observe();
    }

    // What the host reads back, the program holds and the effect plays now (saved: the last save).
    Outcome observe() {
        Outcome outcome;
        const tapestrine::Preset& stored = *effect->getCurrentPreset();
        for (VstInt32 k = 0; k < kNumParams; ++k) {
            outcome.hostValues.push_back(hostValue(k));
            outcome.program.push_back(stored.sharedValue(k));
        }
        outcome.delayT2Ms = effect->getParameterInternal(kDelayT2Ms);
        outcome.saved = saved;
        outcome.sound = renderImpulse();
        return outcome;
    }

    // One path's outcome against another's.
    static void expectAlike(const Outcome& other, const Outcome& reference, bool sameSave) {
        EXPECT_EQ(other.delayT2Ms, reference.delayT2Ms);
        const auto heard = std::mismatch(other.sound.begin(), other.sound.end(), reference.sound.begin());
        if (heard.first != other.sound.end())
            ADD_FAILURE() << "the sound differs from frame " << (heard.first - other.sound.begin()) / 2;
        if (sameSave) {
            EXPECT_TRUE(other.saved == reference.saved) << "the saved chunk differs";
        }
        for (VstInt32 k = 0; k < kNumParams; ++k) {
            if (other.hostValues[size_t(k)] != reference.hostValues[size_t(k)])
                ADD_FAILURE() << "host value " << parameterIndexName(k) << ": " << other.hostValues[size_t(k)]
                              << " against " << reference.hostValues[size_t(k)];
            if (other.program[size_t(k)] != reference.program[size_t(k)])
                ADD_FAILURE() << "stored " << parameterIndexName(k) << ": " << other.program[size_t(k)] << " against "
                              << reference.program[size_t(k)];
        }
    }

    // Every case on every path, against the suspended path; made during a load, against the same
    // load followed by the changes.
    void expectEveryPathAlike(double hostBpm, VstInt32 program) {
        for (const TimingCase& c : kCases) {
            SCOPED_TRACE(c.name);
            const Outcome suspended = run(c, Path::kSuspended, hostBpm, program);
            for (Path path : {Path::kBetweenBlocks, Path::kInEvents, Path::kBesideSave, Path::kBesideRateChange,
                              Path::kBeforeAPausedSave}) {
                SCOPED_TRACE(nameOf(path));
                // Where no block runs, the save comes after the changes made before it.
                expectAlike(run(c, path, hostBpm, program), suspended,
                            path == Path::kBesideSave || path == Path::kBesideRateChange ||
                                path == Path::kBeforeAPausedSave);
            }
            SCOPED_TRACE(nameOf(Path::kDuringLoad));
            expectAlike(run(c, Path::kDuringLoad, hostBpm, program), run(c, Path::kAfterLoad, hostBpm, program), false);
        }
    }

    PlacingEffect* waiting = nullptr;
    std::vector<uint8_t> saved;
};

TEST_F(TimingPaths, EveryPathEndsAlikeWithTheHostAwayFromThePluginsTempo) {
    expectEveryPathAlike(111.616, -1);
}

TEST_F(TimingPaths, ASwitchToSyncWhilePlayingFitsTheTapToTheHostsTempo) {
    // At 111.616 BPM the tap keeps its note count, cut to the bars that fit in the line.
    for (Path path : {Path::kSuspended, Path::kBetweenBlocks, Path::kInEvents}) {
        SCOPED_TRACE(nameOf(path));
        const Outcome outcome = run(kCases[0], path, 111.616, -1);
        EXPECT_EQ(outcome.delayT2Ms, 6048.0f);
    }
}

TEST_F(TimingPaths, ATempoThenADelayInOneGapFitTheDelayAtTheHostsTempo) {
    // In Sync the Tempo change takes the host's 120 BPM, and the delay is fitted at it.
    for (Path path : {Path::kSuspended, Path::kBetweenBlocks}) {
        SCOPED_TRACE(nameOf(path));
        start(120.0, -1);
        set(kTimeTempoSync, 1.0f);
        processBlocks(1);
        if (path == Path::kSuspended) dispatch(effMainsChanged, 0, 0);
        set(kCurrentTempo, 0.0f);
        set(kDelayT2, 0.6737f);
        if (path == Path::kSuspended) dispatch(effMainsChanged, 0, 1);
        processBlocks(2);
        EXPECT_EQ(effect->getParameterInternal(kDelayT2Ms), 5375.0f);
        EXPECT_FLOAT_EQ(hostValue(kCurrentTempo), 90.0f / 320.0f);
    }
}

// In Sync the host's tempo changes, then two delays are set before the block that takes the new
// tempo over: each is fitted to the notes at the tempo in use when it is set, and the block re-times
// both. Were the second one fitted at the host's new tempo once the first had taken it over, the two
// taps would end in another rhythm in one order than in the other. Every path and order ends with
// the read-backs and texts given, and alike in host values, stored program and sound.
TEST_F(TimingPaths, DelaysSetAsTheHostsTempoChangesEndAlikeInEitherOrder) {
    constexpr VstInt32 kDelayT4 = kDelayTimeTap0 + 3;
    constexpr VstInt32 kDelayT5 = kDelayTimeTap0 + 4;
    struct Shown {
        VstInt32 index;
        float readBack;
        const char* text;
    };
    struct Case {
        const char* name;
        double hostBpm;   // through the blocks before the changes
        double laterBpm;  // from just before the changes
        Writes writes;    // made in this order and in the reverse one
        std::vector<Shown> after;
    };
    const Case cases[] = {
        {"program 0, 182.291 BPM then 188.699, DelayT4 and DelayT5",
         182.291,
         188.699,
         {{kDelayT4, 67}, {kDelayT5, 60}},
         {{kDelayT4, 0.506758f, "4054"}, {kDelayT5, 0.457076f, "3657"}}},
    };
    enum class Way { kBetweenBlocks, kInEvents, kSuspended, kAfterALongPause, kBesideASave };
    const std::pair<Way, const char*> ways[] = {
        {Way::kBetweenBlocks, "between blocks"},
        {Way::kInEvents, "learned controllers in one event list"},
        {Way::kSuspended, "while suspended, then resumed"},
        {Way::kAfterALongPause, "after no block for longer than the stall limit"},
        {Way::kBesideASave, "between blocks, a save made before the next one"},
    };
    for (const Case& c : cases) {
        std::vector<Outcome> outcomes;
        for (const bool reversed : {false, true}) {
            Writes writes = c.writes;
            if (reversed) std::reverse(writes.begin(), writes.end());
            for (const auto& [way, name] : ways) {
                SCOPED_TRACE(std::string(c.name) + (reversed ? ", reversed, " : ", ") + name);
                start(c.hostBpm, 0);
                set(kTimeTempoSync, 1.0f);
                processBlocks(4);
                setHostTempo(c.laterBpm);
                switch (way) {
                    case Way::kBetweenBlocks:
                        for (const auto& [index, value] : writes) set(index, cc(value));
                        break;
                    case Way::kInEvents: {
                        std::vector<MidiBytes> messages;
                        for (size_t i = 0; i < writes.size(); ++i) {
                            effect->getMidiMap()->learn(writes[i].first, 20 + static_cast<int>(i));
                            messages.push_back({0xB0, uint8_t(20 + i), uint8_t(writes[i].second)});
                        }
                        EventList events(messages);
                        dispatch(effProcessEvents, 0, 0, events.list());
                        break;
                    }
                    case Way::kSuspended:
                        dispatch(effMainsChanged, 0, 0);
                        for (const auto& [index, value] : writes) set(index, cc(value));
                        dispatch(effMainsChanged, 0, 1);
                        break;
                    case Way::kAfterALongPause:
                        clock.now += tapestrine::dsp::blockStallLimitMs(kBlock, 48000.0f) + 1;
                        for (const auto& [index, value] : writes) set(index, cc(value));
                        break;
                    case Way::kBesideASave:
                        for (const auto& [index, value] : writes) set(index, cc(value));
                        saveAndReadName();
                        break;
                }
                processBlocks(1);
                for (const Shown& shown : c.after) {
                    EXPECT_NEAR(hostValue(shown.index), shown.readBack, 1e-6f) << parameterIndexName(shown.index);
                    EXPECT_EQ(display(shown.index), shown.text) << parameterIndexName(shown.index);
                }
                // The taps set are heard in the sound compared, also where the program has them off.
                for (const auto& [index, value] : writes) set(kOnOffTap0 + (index - kDelayTimeTap0), 1.0f);
                processBlocks(1);
                outcomes.push_back(observe());
                if (outcomes.size() > 1) expectAlike(outcomes.back(), outcomes.front(), false);
            }
        }
    }
}

TEST_F(TimingPaths, InSyncTheHostReadsBackTheTempoAndDelaysInUse) {
    start(60.0, -1);
    set(kTimeTempoSync, 1.0f);
    processBlocks(1);
    for (double bpm : {60.0, 97.0, 134.0, 60.0}) {
        SCOPED_TRACE(std::to_string(bpm) + " BPM");
        setHostTempo(bpm);
        processBlocks(1);
        EXPECT_FLOAT_EQ(hostValue(kCurrentTempo), static_cast<float>((bpm - 30.0) / 320.0));
        for (VstInt32 k = kDelayTimeTap0; k < kDelayTimeTap0 + 8; ++k)
            EXPECT_EQ(hostValue(k), effect->getParameterInternal(k)) << parameterIndexName(k);
    }
    setHostTempo(134.0);
    processBlocks(1);
    EXPECT_EQ(hostValue(kCurrentTempo), 0.325f);
}

// A host that reports no tempo at first and then one (many do until their transport first runs):
// in Sync a tempo set meanwhile is the tempo in use, and the host's first tempo replaces it, on every
// path, as it does in a new instance given the same bank. The plug-in's own tempo is the host's
// later one when the host falls silent, so only the tempo set tells the two apart.
TEST_F(TimingPaths, InSyncTheHostsFirstTempoReplacesATempoSetWhileItReportedNone) {
    constexpr double kHostBpm = 120.0;
    constexpr float kTempoOfTheHost = float((kHostBpm - 30.0) / 320.0);
    for (int tempoCc : {41, 19}) {  // about 134 and 78 BPM
        for (Path path : {Path::kSuspended, Path::kBetweenBlocks, Path::kInEvents}) {
            SCOPED_TRACE("Tempo CC " + std::to_string(tempoCc) + ", " + nameOf(path));
            start(kHostBpm, -1);
            set(kCurrentTempo, kTempoOfTheHost);
            host.setTimeInfo(VstTimeInfo{});
            set(kTimeTempoSync, 1.0f);
            processBlocks(1);
            apply({{kCurrentTempo, tempoCc}}, path);
            processBlocks(2);
            setHostTempo(kHostBpm);
            processBlocks(2);
            void* data = nullptr;
            const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
            ASSERT_GT(size, 0);
            const std::vector<uint8_t> bank(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
            const Outcome live = observe();
            EXPECT_FLOAT_EQ(hostValue(kCurrentTempo), kTempoOfTheHost);

            start(kHostBpm, -1);
            ASSERT_EQ(dispatch(effSetChunk, 0, VstIntPtr(bank.size()), const_cast<uint8_t*>(bank.data())), 0);
            processBlocks(2);
            expectAlike(live, observe(), false);
        }
    }
}

// The sanitizer builds (several times slower, looking for memory and thread faults, which the
// table above reaches through the same paths) leave the factory programs out.
#ifndef TAPESTRINE_SANITIZED
TEST_F(TimingPaths, FactoryProgramsEndAlikeOnEveryPath) {
    // Programs whose taps a tempo change cuts or whose post feedback it switches off.
    for (VstInt32 program : {7, 44, 111}) {
        for (double bpm : {97.0, 140.0}) {
            SCOPED_TRACE("program " + std::to_string(program) + " at " + std::to_string(bpm) + " BPM");
            expectEveryPathAlike(bpm, program);
        }
    }
}
#endif

}  // namespace
