// Changes that meet before one block (a controller surface recalling a scene, a host writing several
// automated values at one position) end, in sound, text, read-back and save, as the same changes
// each applied at once as they arrived, on every path: every one of them, in the order made, also
// where one index is set again around a coupled change (those made while no block takes them show
// at once until it comes, as they will play).
//
// A seeded random check over passes of two or three timing changes (TimeMode, Tempo, Note, ZoomDel,
// the LFO's sync, NumMod, FreqMod, DelayT6) made on one of eleven paths: from the host's thread before
// one block, as learned controllers in one event list, while suspended, and left for a block that
// does not come (the host stops calling process) and applied by its save or by a read of a text once
// processing counts as paused, before one block with a read of the program's name among them,
// before the next program is chosen in the preset system or arrives as a program chunk from the
// host (either applies them first), after a pause longer than the stall limit (the host's audio
// thread comes late once), right after a resume, and before the first resume (a new instance given
// its rate, block size, program and settings, resumed once the changes are made), then a block.
// Where no block takes the changes (the two paths applied once processing counts as paused, after a
// long pause, right after a resume, before the first resume), two passes of three set an index again
// around a coupled change instead: X, C, X or X, C, X, C, with X and C two of TimeMode, Tempo, Note,
// ZoomDel and DelayT6; on the save and text read paths processing then counts as paused from a
// point among the changes (each made from then on shows as it comes), or only after them all.
// Both instances start from a factory program at the same rate, the same way (before the first
// resume: never resumed before the changes; in half the other passes set up while suspended before
// the resume, so that the engine's last publication comes before its first block), with the host at
// a tempo of its own or none. In two
// passes of three the host's tempo changes once (to another tempo, or from or to none): before the
// pass's changes, between two of them or after them, before whatever applies them. The reference
// instance gets the same changes from the host's thread: without a tempo change each followed by a
// block; with one, each applied at once while suspended, with the host reporting the tempo it
// reported when that change was made, then the host's last tempo, taken over by the blocks after
// the resume (a change's rules run with the host's tempo of its making and the engine's tempo as it
// stood; the host's newer tempo is the block start's to take over); changes made while suspended
// meet the same changes as learned controllers instead, one event list each. An instance that has
// never played, where a Tempo change meets Sync mode, meets them made while suspended instead:
// until its first block the Tempo set is the tempo in use, from then on the host's. Then the same
// program change. Where no block takes the changes, a pass that the blocks' reference fits also
// meets the same changes made while suspended, then a resume: it ends as both. On those paths what
// shows once the changes are made, before the block that takes them (read-backs, texts, shown
// values, what a save writes), equals what each reference shows once it has applied them. Where the
// host sets them between running blocks (before one block, beside reads of the program's name, before
// a program change), what shows right after each change, before the block that takes it (read-backs,
// texts, working values, the engine's read-backs), equals what the reference shows after that change.
// TAPESTRINE_PASS_FIRST_SEED and TAPESTRINE_PASS_SEQUENCES choose the seeds for longer runs.
//
// Beside it, the cases the check grew from: DelayT6 or Note followed by TimeMode in one pass, and
// the reverse order, at 44.1 and 48 kHz, heard where the text and a reload say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "effect/dsp/engine_hold.h"
#include "tests/audio_thread/sanitizer_build.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/host_chunk.h"
#include "tests/effect/effect_view.h"
#include "tests/effect/midi_fixture.h"
#include "tests/effect/program_loads.h"
#include "tests/effect/supported_rates.h"
#include "tests/support/random_check.h"

namespace {

using effecttest::EffectView;

// Passes per rate in a test run (each renders two instances for eight seconds, three where two
// references fit); longer runs choose their seeds from the environment. The sanitizer build, many
// times slower, runs a few.
#ifdef TAPESTRINE_SANITIZED
constexpr uint32_t kPasses = 4;
#else
constexpr uint32_t kPasses = 60;
#endif
constexpr VstInt32 kBlock = 512;
constexpr double kRenderSeconds = 8.2;
constexpr VstInt32 kDelayT6 = kDelayTimeTap0 + 5;

enum class Path {
    kBeforeOneBlock,
    kOneEventList,
    kSuspended,
    kPausedThenSaved,
    kBesideANameRead,
    kPausedThenTextRead,
    kThenAProgramChosen,
    kThenAProgramChunk,
    kAfterALongPause,
    kRightAfterAResume,
    kBeforeTheFirstResume
};
// A seed's path is the seed's turn among these ten; passOf moves some of those right after a resume
// to before the first resume.
constexpr Path kPaths[] = {Path::kBeforeOneBlock,     Path::kOneEventList,       Path::kSuspended,
                           Path::kPausedThenSaved,    Path::kBesideANameRead,    Path::kPausedThenTextRead,
                           Path::kThenAProgramChosen, Path::kThenAProgramChunk,  Path::kAfterALongPause,
                           Path::kRightAfterAResume};

const char* nameOf(Path path) {
    switch (path) {
        case Path::kBeforeOneBlock:
            return "from the host's thread before one block";
        case Path::kOneEventList:
            return "learned controllers in one event list";
        case Path::kSuspended:
            return "while suspended";
        case Path::kPausedThenSaved:
            return "left for a block that does not come, applied by the host's save";
        case Path::kBesideANameRead:
            return "from the host's thread before one block, a read of the program's name among them";
        case Path::kPausedThenTextRead:
            return "left for a block that does not come, applied by a text read once processing counts as paused";
        case Path::kThenAProgramChosen:
            return "from the host's thread, then the next program chosen in the preset system before any block";
        case Path::kThenAProgramChunk:
            return "from the host's thread, then the next program as a program chunk from the host before any block";
        case Path::kAfterALongPause:
            return "after no block for longer than the stall limit, then one block (the audio thread comes late)";
        case Path::kRightAfterAResume:
            return "right after a resume, before its first block (the host's transport starting)";
        case Path::kBeforeTheFirstResume:
            return "before the first resume (a new instance given its rate, block size, program and settings), "
                   "then resumed and one block";
    }
    return "";
}

// No block takes the changes on these paths: what they do shows at once, until one takes them.
bool noBlockTakesThem(Path path) {
    return path == Path::kPausedThenSaved || path == Path::kPausedThenTextRead || path == Path::kAfterALongPause ||
           path == Path::kRightAfterAResume || path == Path::kBeforeTheFirstResume;
}

// The host sets each change on these paths between two running blocks: the next block takes them all,
// and what each shows at once is what it shows followed by a block.
bool setBetweenRunningBlocks(Path path) {
    return path == Path::kBeforeOneBlock || path == Path::kBesideANameRead || path == Path::kThenAProgramChosen ||
           path == Path::kThenAProgramChunk;
}

struct Change {
    VstInt32 index;
    int controllerValue;   // 0..127: every path sets exactly value / 127
    double hostBpm = 0.0;  // what the host reports as the change is made (0: no tempo)
    float value() const { return float(controllerValue) / 127.0f; }
};

struct Pass {
    float rate = 44100.0f;
    Path path = Path::kBeforeOneBlock;
    VstInt32 program = 0;
    uint32_t pauseMs = 0;  // beyond the stall limit, on the path after a long pause
    // On the save and text read paths: processing counts as paused once this many of the changes are
    // made (-1: only after them all, as the path's save or read comes).
    int pausedBefore = -1;
    int startMode = 64;  // TimeMode before the pass, as a controller value
    // The program and settings are made while suspended, before the resume, so that the blocks after
    // it publish nothing new: what the engine last published is from before its first block.
    bool setUpBeforePlaying = false;
    double hostBpm = 0.0;
    bool lfoSynced = false;
    std::vector<Change> changes;
    // The host's tempo changes to laterBpm (0: none) once tempoChangeAt of the changes are made
    // (0: before them all; all of them: after them, before whatever applies them); -1: no change.
    int tempoChangeAt = -1;
    double laterBpm = 0.0;
    bool tempoChanges() const { return tempoChangeAt >= 0; }
    double lastBpm() const { return tempoChanges() ? laterBpm : hostBpm; }
};

const VstInt32 kTimingParameters[] = {kTimeTempoSync, kCurrentTempo, kCurrentNote, kZoomDelay,
                                      kSyncMod,       kNumMod,       kFreqMod,     kDelayT6};
// Those whose rules change each other's values: TimeMode re-times the delays and the zoom's range,
// Tempo and Note re-time the delays, and what a delay or the zoom is set to is read at the tempo, note
// and mode in effect. A pass that sets an index again draws it and the change between from these.
const VstInt32 kCoupledTimingParameters[] = {kTimeTempoSync, kCurrentTempo, kCurrentNote, kZoomDelay, kDelayT6};

// Some index is set again after another index was set.
bool setsAnIndexAgain(const std::vector<Change>& changes) {
    for (size_t i = 0; i < changes.size(); ++i) {
        for (size_t j = i + 2; j < changes.size(); ++j) {
            if (changes[j].index != changes[i].index) continue;
            for (size_t k = i + 1; k < j; ++k)
                if (changes[k].index != changes[i].index) return true;
        }
    }
    return false;
}

Pass passOf(uint32_t seed, float rate) {
    std::seed_seq seeds{seed, uint32_t(rate), 7u};
    std::mt19937 random(seeds);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Pass pass;
    pass.rate = rate;
    pass.path = kPaths[seed % std::size(kPaths)];
    // From the seed, not drawn: every draw below is what it always was.
    pass.setUpBeforePlaying = (seed / std::size(kPaths)) % 2 == 1;
    pass.program = between(0, tapestrine::kNumPresets - 1);
    const int modes[] = {0, 64, 127};
    pass.startMode = modes[between(0, 2)];
    pass.hostBpm = between(0, 4) == 0 ? 0.0 : double(between(700, 1600)) / 10.0;
    pass.lfoSynced = between(0, 1) == 1;
    pass.pauseMs = uint32_t(between(0, 1200));
    // Time modes, switches and zoom ranges mostly at their own steps.
    auto valueFor = [&](VstInt32 index) {
        int value = between(0, 127);
        if (index == kTimeTempoSync && between(0, 2) > 0) value = modes[between(0, 2)];
        if (index == kSyncMod && between(0, 2) > 0) value = between(0, 1) * 127;
        return value;
    };
    for (int i = between(2, 3); i > 0; --i) {
        const VstInt32 index = kTimingParameters[between(0, int(std::size(kTimingParameters)) - 1)];
        pass.changes.push_back({index, valueFor(index)});
    }
    // Drawn after the rest, so a seed's pass without a tempo change is what it always was.
    if (between(0, 2) > 0) {
        const int count = int(pass.changes.size());
        // One event list is one moment: the tempo changes before it or after it.
        pass.tempoChangeAt = pass.path == Path::kOneEventList ? between(0, 1) * count : between(0, count);
        do {
            pass.laterBpm = pass.hostBpm > 0.0 && between(0, 5) == 0 ? 0.0 : double(between(600, 2000)) / 10.0;
        } while (pass.laterBpm == pass.hostBpm);
    }
    // Drawn after all of the above, so a seed's pass on a path where blocks take the changes, and its
    // other passes where these draws leave it, are what they always were. Half the passes right
    // after a resume are made before the first resume instead.
    if (pass.path == Path::kRightAfterAResume && between(0, 1) == 1) pass.path = Path::kBeforeTheFirstResume;
    // Where no block takes them, two passes of three set an index again around a coupled change:
    // X, C, X, and in one of three C once more. The tempo change and the pause fall anywhere among them.
    if (noBlockTakesThem(pass.path) && between(0, 2) > 0) {
        const int coupled = int(std::size(kCoupledTimingParameters));
        const int x = between(0, coupled - 1);
        const VstInt32 again = kCoupledTimingParameters[x];
        const VstInt32 other = kCoupledTimingParameters[(x + between(1, coupled - 1)) % coupled];
        auto anotherValue = [&](VstInt32 index, int than) {
            int value;
            do value = valueFor(index);
            while (value == than);
            return value;
        };
        const int first = valueFor(again);
        const int coupledValue = valueFor(other);
        pass.changes = {{again, first}, {other, coupledValue}, {again, anotherValue(again, first)}};
        if (between(0, 2) == 0) pass.changes.push_back({other, anotherValue(other, coupledValue)});
        const int count = int(pass.changes.size());
        if (pass.tempoChanges()) pass.tempoChangeAt = between(0, count);
        if (pass.path == Path::kPausedThenSaved || pass.path == Path::kPausedThenTextRead) {
            pass.pausedBefore = between(0, count);
            if (pass.pausedBefore == count) pass.pausedBefore = -1;
        }
    }
    for (size_t i = 0; i < pass.changes.size(); ++i)
        pass.changes[i].hostBpm = pass.tempoChanges() && int(i) >= pass.tempoChangeAt ? pass.laterBpm : pass.hostBpm;
    return pass;
}

std::string tempoText(double bpm) {
    return bpm > 0.0 ? std::to_string(bpm) + " BPM" : "no tempo";
}

std::string describe(const Pass& pass) {
    std::ostringstream text;
    text << pass.rate << " Hz, program " << pass.program << ", TimeMode " << pass.startMode << "/127"
         << (pass.lfoSynced ? ", the LFO synced" : "") << ", the host "
         << (pass.hostBpm > 0.0 ? "at " + std::to_string(pass.hostBpm) + " BPM" : "reporting no tempo")
         << (pass.setUpBeforePlaying && pass.path != Path::kBeforeTheFirstResume ? ", set up before the resume" : "")
         << "; "
         << nameOf(pass.path);
    if (pass.path == Path::kAfterALongPause) text << " (" << pass.pauseMs << " ms beyond it)";
    text << ":";
    for (size_t i = 0; i <= pass.changes.size(); ++i) {
        if (int(i) == pass.tempoChangeAt) text << " [the host's tempo becomes " << tempoText(pass.laterBpm) << "]";
        if (int(i) == pass.pausedBefore) text << " [processing counts as paused]";
        if (i < pass.changes.size())
            text << " " << parameterIndexName(pass.changes[i].index) << " = " << pass.changes[i].value();
    }
    return text.str();
}

// What an instance ends with: what it shows and reads back, the program the changes were made on
// (what a save writes), and what it plays. Where no block takes the changes, also what it shows and
// what a save writes once they are all made, before the block (or the resume) that takes them. Where
// the host sets them between running blocks, also what shows right after each change.
struct Outcome {
    EffectView view;
    std::vector<float> program;
    std::vector<float> sound;
    EffectView shownBefore;
    std::vector<float> savedBefore;
    std::vector<EffectView> afterEach;
};

// How a reference instance gets the changes of a pass.
enum class Reference { kEachFollowedByABlock, kWhileSuspended, kLearnedWhileSuspended };

const char* nameOf(Reference reference) {
    switch (reference) {
        case Reference::kEachFollowedByABlock:
            return "the same changes each followed by a block";
        case Reference::kWhileSuspended:
            return "the same changes made while suspended";
        case Reference::kLearnedWhileSuspended:
            return "the same changes as learned controllers while suspended, one event list each";
    }
    return "";
}

// A Tempo change made in Sync mode (TimeMode from 0.75 up), the modes as the pass sets them.
bool setsTempoInSync(const Pass& pass) {
    bool sync = float(pass.startMode) / 127.0f >= 0.75f;
    for (const Change& c : pass.changes) {
        if (c.index == kTimeTempoSync) sync = c.value() >= 0.75f;
        if (c.index == kCurrentTempo && sync) return true;
    }
    return false;
}

// The references a pass ends as. A block between two changes may change how a later one applies:
// where the host's tempo changes between them (the block takes the newer one over), and, on an
// instance that has never played, where a Tempo change meets Sync mode (until its first block the
// value set is the tempo in use; from then on the rule reads the host's). There each is applied at
// once while suspended instead (as learned controllers, where the pass makes them while suspended).
// Where no block takes the changes and blocks between them would change nothing, both.
std::vector<Reference> referencesOf(const Pass& pass) {
    if (pass.tempoChanges() && pass.path == Path::kSuspended) return {Reference::kLearnedWhileSuspended};
    if (pass.tempoChanges() || (pass.path == Path::kBeforeTheFirstResume && setsTempoInSync(pass)))
        return {Reference::kWhileSuspended};
    if (noBlockTakesThem(pass.path)) return {Reference::kEachFollowedByABlock, Reference::kWhileSuspended};
    return {Reference::kEachFollowedByABlock};
}

class OnePass : public EffectTest {
protected:
    // The next programs' loads, made ahead of the passes that use them (prepare): choosing a
    // program pauses on the clock, which a pass must not see.
    ProgramSource programs{host};

    // The host's transport: a tempo, or none (0).
    void hostReports(double bpm, float rate) {
        if (bpm > 0.0) {
            setHostTempo(bpm, rate);
        } else {
            host.setTimeInfo(VstTimeInfo{});
        }
    }

    // A new instance at the pass's rate, tempo, program and settings, playing: resumed, and ten blocks.
    // Before the first resume it is left as a host leaves a new instance it has set up: never resumed,
    // no block.
    void start(const Pass& pass) {
        closeEffect();
        createEffect();
        hostReports(pass.hostBpm, pass.rate);
        dispatch(effSetSampleRate, 0, 0, nullptr, pass.rate);
        dispatch(effSetBlockSize, 0, kBlock);
        const bool playing = pass.path != Path::kBeforeTheFirstResume;
        if (playing && !pass.setUpBeforePlaying) dispatch(effMainsChanged, 0, 1);
        effect->selectPreset(pass.program);
        set(kTimeTempoSync, float(pass.startMode) / 127.0f);
        set(kSyncMod, pass.lfoSynced ? 1.0f : 0.0f);
        set(kOnOffTap0 + 5, 1.0f);
        if (playing && pass.setUpBeforePlaying) dispatch(effMainsChanged, 0, 1);
        if (playing) processBlocks(10, kBlock);
    }

    // Processing counts as paused from here on: no block has started for `beyond` ms past the stall
    // limit.
    void pauseProcessing(const Pass& pass, uint32_t beyond) {
        clock.now += tapestrine::dsp::blockStallLimitMs(kBlock, pass.rate) + beyond;
    }

    // The program a pass ends on: the next one where the pass ends with a program change.
    static VstInt32 nextProgram(const Pass& pass) { return (pass.program + 1) % tapestrine::kNumPresets; }

    // The program change a pass ends with, as users and hosts make one: the next program chosen in
    // the preset system (the editor's program menu), or its program chunk from the host, which
    // replaces the current program. The plug-in shows the host one program, so the host's own
    // program number changes nothing. Fails the pass when the program did not change.
    void changeProgram(const Pass& pass) {
        const VstInt32 next = nextProgram(pass);
        if (pass.path == Path::kThenAProgramChosen) {
            programs.loadsOf(next).load(*effect, ProgramLoad::kChosenProgram);
            EXPECT_EQ(effect->getCurrentPresetIndex(), next) << "the chosen program is not the current one";
        } else if (pass.path == Path::kThenAProgramChunk) {
            programs.loadsOf(next).load(*effect, ProgramLoad::kProgramChunk);
            const tapestrine::Preset& current = *effect->getCurrentPreset();
            const tapestrine::Preset& factory = effect->getPresetBank()->presets[next];
            EXPECT_EQ(std::string(current.name, sizeof current.name), std::string(factory.name, sizeof factory.name));
            for (VstInt32 k = 0; k < kNumParams; ++k)
                EXPECT_TRUE(effecttest::sameBits(current.sharedValue(k), factory.sharedValue(k)))
                    << "the program chunk's " << parameterIndexName(k) << " is not in the current program";
        }
    }

    // What shows now, after one of the changes, on the paths where the host sets them between running
    // blocks.
    void noteShownAfterAChange(const Pass& pass, Outcome& outcome) {
        if (setBetweenRunningBlocks(pass.path)) outcome.afterEach.push_back(effecttest::viewOf(*effect));
    }

    // What shows and what a save writes now, on the paths where no block takes the changes.
    void noteShown(const Pass& pass, Outcome& outcome) {
        if (!noBlockTakesThem(pass.path)) return;
        outcome.shownBefore = effecttest::viewOf(*effect);
        outcome.savedBefore = savedProgram();
    }

    void end(const Pass& pass, Outcome& outcome) {
        processBlocks(2, kBlock);
        outcome.view = effecttest::viewOf(*effect);
        const tapestrine::Preset& stored = effect->getPresetBank()->presets[pass.program];
        for (VstInt32 k = 0; k < kNumParams; ++k) outcome.program.push_back(stored.sharedValue(k));
        outcome.sound = effecttest::renderImpulse(*effect, effect->getSampleRate(), kBlock, kRenderSeconds,
                                                  [](const std::function<void()>& job) { job(); });
    }

    // Changes from the host's thread, each made while the host reports the tempo it had then; the
    // host is left at its last tempo. afterEach runs after every change; processing counts as paused
    // before change pausedBefore (none: -1).
    void makeChanges(const Pass& pass, const std::vector<Change>& changes,
                     const std::function<void()>& afterEach = {}, int pausedBefore = -1) {
        for (size_t i = 0; i < changes.size(); ++i) {
            if (int(i) == pausedBefore) pauseProcessing(pass, 1);
            hostReports(changes[i].hostBpm, pass.rate);
            set(changes[i].index, changes[i].value());
            if (afterEach) afterEach();
        }
        hostReports(pass.lastBpm(), pass.rate);
    }

    Outcome inOnePass(const Pass& pass) {
        start(pass);
        Outcome outcome;
        const auto shownAfterEach = [&] { noteShownAfterAChange(pass, outcome); };
        switch (pass.path) {
            case Path::kBeforeOneBlock:
                makeChanges(pass, pass.changes, shownAfterEach);
                break;
            case Path::kOneEventList: {
                std::vector<MidiBytes> messages;
                for (size_t i = 0; i < pass.changes.size(); ++i) {
                    const int controller = 20 + int(i);
                    effect->getMidiMap()->setEntry(controller, uint8_t(pass.changes[i].index));
                    messages.push_back({0xB0, uint8_t(controller), uint8_t(pass.changes[i].controllerValue)});
                }
                EventList events(messages);
                hostReports(pass.changes.front().hostBpm, pass.rate);
                dispatch(effProcessEvents, 0, 0, events.list());
                hostReports(pass.lastBpm(), pass.rate);
                break;
            }
            case Path::kSuspended:
                dispatch(effMainsChanged, 0, 0);
                makeChanges(pass, pass.changes);
                dispatch(effMainsChanged, 0, 1);
                break;
            case Path::kPausedThenSaved: {
                makeChanges(pass, pass.changes, {}, pass.pausedBefore);
                EXPECT_FALSE(effecttest::chunkOf(effect->getAeffect()).empty());
                break;
            }
            case Path::kBesideANameRead:
                makeChanges(pass, pass.changes, [&] {
                    char name[64] = {};
                    dispatch(effGetProgramName, 0, 0, name);
                    shownAfterEach();
                });
                break;
            case Path::kPausedThenTextRead: {
                makeChanges(pass, pass.changes, {}, pass.pausedBefore);
                if (pass.pausedBefore < 0) pauseProcessing(pass, 1);
                char text[64] = {};
                dispatch(effGetParamDisplay, kDelayT6, 0, text);
                break;
            }
            case Path::kThenAProgramChosen:
            case Path::kThenAProgramChunk:
                makeChanges(pass, pass.changes, shownAfterEach);
                changeProgram(pass);
                break;
            case Path::kAfterALongPause:
                pauseProcessing(pass, pass.pauseMs);
                makeChanges(pass, pass.changes);
                break;
            case Path::kRightAfterAResume:
                dispatch(effMainsChanged, 0, 0);
                dispatch(effMainsChanged, 0, 1);
                makeChanges(pass, pass.changes);
                break;
            case Path::kBeforeTheFirstResume:
                makeChanges(pass, pass.changes);
                break;
        }
        noteShown(pass, outcome);
        if (pass.path == Path::kBeforeTheFirstResume) dispatch(effMainsChanged, 0, 1);
        end(pass, outcome);
        return outcome;
    }

    // A reference: every change of the pass, one by one as it came, on an instance started as the
    // pass's was (before the first resume, it is resumed before its first block). Each followed by a
    // block; or each applied at once while suspended, as the host reported it when the change was
    // made, and the blocks after the resume take the host's last tempo over; or, the same, as learned
    // controllers, one event list each (applied at once too, with the host's tempo as each list
    // arrives). Then the same program change.
    Outcome eachAppliedAtOnce(const Pass& pass, Reference reference) {
        start(pass);
        Outcome outcome;
        switch (reference) {
            case Reference::kEachFollowedByABlock:
                if (pass.path == Path::kBeforeTheFirstResume) dispatch(effMainsChanged, 0, 1);
                for (const Change& c : pass.changes) {
                    set(c.index, c.value());
                    processBlocks(1, kBlock);
                    noteShownAfterAChange(pass, outcome);
                }
                noteShown(pass, outcome);
                break;
            case Reference::kWhileSuspended:
                dispatch(effMainsChanged, 0, 0);
                makeChanges(pass, pass.changes, [&] { noteShownAfterAChange(pass, outcome); });
                noteShown(pass, outcome);
                dispatch(effMainsChanged, 0, 1);
                break;
            case Reference::kLearnedWhileSuspended:
                dispatch(effMainsChanged, 0, 0);
                for (const Change& c : pass.changes) {
                    hostReports(c.hostBpm, pass.rate);
                    effect->getMidiMap()->setEntry(20, uint8_t(c.index));
                    EventList events({{0xB0, 20, uint8_t(c.controllerValue)}});
                    dispatch(effProcessEvents, 0, 0, events.list());
                }
                hostReports(pass.lastBpm(), pass.rate);
                dispatch(effMainsChanged, 0, 1);
                break;
        }
        changeProgram(pass);
        end(pass, outcome);
        return outcome;
    }

    // What differs between what two instances show and save, in words, each after `when`.
    static void noteDifferences(std::vector<std::string>& found, const std::string& when, const EffectView& view,
                                const std::vector<float>& saved, const EffectView& otherView,
                                const std::vector<float>& otherSaved, const std::string& otherName) {
        for (const effecttest::ViewDifference& d : effecttest::differences(view, otherView, otherName))
            found.push_back(when + d.text);
        for (VstInt32 k = 0; k < kNumParams; ++k) {
            if (!effecttest::sameBits(saved[size_t(k)], otherSaved[size_t(k)]))
                found.push_back(when + "the save holds " + parameterIndexName(k) + " = " +
                                std::to_string(saved[size_t(k)]) + " where " + otherName + " save " +
                                std::to_string(otherSaved[size_t(k)]));
        }
    }

    // What differs, in words; empty when the two end alike.
    static std::vector<std::string> differencesOf(const Outcome& pass, const Outcome& reference, Reference how,
                                                  float rate) {
        std::vector<std::string> found;
        const std::string name = nameOf(how);
        noteDifferences(found, "", pass.view, pass.program, reference.view, reference.program, name);
        const std::string sound = effecttest::soundDifference(pass.sound, reference.sound, rate);
        if (!sound.empty()) found.push_back(sound);
        // Before the block that takes them: what the pass shows as the changes are made (worked out
        // without the engine) against what the reference shows with them applied.
        if (!pass.savedBefore.empty())
            noteDifferences(found, "before the block: ", pass.shownBefore, pass.savedBefore, reference.shownBefore,
                            reference.savedBefore, name);
        // Set between running blocks: what shows right after each change (worked out before the next
        // block takes it) against what the reference shows once it has applied that change.
        if (pass.afterEach.size() != reference.afterEach.size())
            found.push_back("seen after " + std::to_string(pass.afterEach.size()) + " changes, " + name + " after " +
                            std::to_string(reference.afterEach.size()));
        for (size_t i = 0; i < pass.afterEach.size() && i < reference.afterEach.size(); ++i) {
            for (const effecttest::ViewDifference& d :
                 effecttest::differences(pass.afterEach[i], reference.afterEach[i], name))
                found.push_back("after change " + std::to_string(i + 1) + ": " + d.text);
        }
        return found;
    }
};

class OnePassAtRate : public OnePass, public ::testing::WithParamInterface<float> {};

TEST_P(OnePassAtRate, EndsAsTheSameChangesEachAppliedAtOnce) {
    const float rate = GetParam();
    const randomcheck::Seeds seeds = randomcheck::seedsFromEnvironment(
        "TAPESTRINE_PASS_SEED", "TAPESTRINE_PASS_FIRST_SEED", "TAPESTRINE_PASS_SEQUENCES", kPasses);
    const uint32_t first = seeds.first;
    const uint32_t count = seeds.count;
    // Passes and failed passes by path and by whether an index is set again, for the failure's summary.
    struct Tally {
        int passes = 0;
        int failed = 0;
    };
    std::map<std::pair<Path, bool>, Tally> tally;
    int failed = 0;
    std::ostringstream report;
    for (uint32_t seed = first; seed < first + count; ++seed) {
        const Pass pass = passOf(seed, rate);
        programs.prepare(nextProgram(pass));
        const Outcome onePass = inOnePass(pass);
        std::vector<std::string> found;
        for (const Reference reference : referencesOf(pass)) {
            const std::vector<std::string> differences =
                differencesOf(onePass, eachAppliedAtOnce(pass, reference), reference, rate);
            found.insert(found.end(), differences.begin(), differences.end());
        }
        Tally& kind = tally[{pass.path, setsAnIndexAgain(pass.changes)}];
        ++kind.passes;
        if (found.empty()) continue;
        ++kind.failed;
        if (++failed <= 6) {
            report << "\nseed " << seed << ": " << describe(pass);
            for (size_t i = 0; i < found.size() && i < 4; ++i) report << "\n  " << found[i];
        }
    }
    if (failed > 0) {
        report << "\nfailed, by path:";
        for (const auto& [kind, counted] : tally)
            report << "\n  " << counted.failed << " of " << counted.passes << " " << nameOf(kind.first)
                   << (kind.second ? ", an index set again" : "");
    }
    EXPECT_EQ(failed, 0) << "of " << count << " passes at " << rate << " Hz from seed " << first << report.str();
}

INSTANTIATE_TEST_SUITE_P(EveryRate, OnePassAtRate,
                         ::testing::ValuesIn(effecttest::kSupportedRates), effecttest::rateName);

// The cases as a user meets them: tap 6 alone, Mix full, an impulse; in Tempo mode a delay or a Note
// change and a switch to Time mode in one pass, and the reverse order (Time mode, then the change
// and the switch to Tempo). The echo comes where the text says, the host reads back the delay it
// hears, and a new instance given the bank chunk hears, shows and reads back the same.
TEST_F(OnePass, TheEchoIsWhereTheTextAndAReloadSay) {
    struct Case {
        const char* name;
        float startMode;
        std::vector<std::pair<VstInt32, float>> pass;
    };
    const Case cases[] = {
        {"DelayT6 0.35, then Time", 0.5f, {{kDelayT6, 0.35f}, {kTimeTempoSync, 0.0f}}},
        {"DelayT6 0.2, then Time", 0.5f, {{kDelayT6, 0.2f}, {kTimeTempoSync, 0.0f}}},
        {"Note 0.0077, then TimeMode 0.2126", 0.5f, {{kCurrentNote, 0.0077f}, {kTimeTempoSync, 0.2126f}}},
        {"Time, then DelayT6 0.35", 0.5f, {{kTimeTempoSync, 0.0f}, {kDelayT6, 0.35f}}},
        {"from Time: DelayT6 0.35, then Tempo", 0.0f, {{kDelayT6, 0.35f}, {kTimeTempoSync, 0.5f}}},
        {"from Time: Note 0.0077, then Tempo", 0.0f, {{kCurrentNote, 0.0077f}, {kTimeTempoSync, 0.5f}}},
    };
    for (float rate : {44100.0f, 48000.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(rate)) + " Hz");
            auto startInstance = [&] {
                closeEffect();
                createEffect();
                host.setTimeInfo(VstTimeInfo{});
                dispatch(effSetSampleRate, 0, 0, nullptr, rate);
                dispatch(effSetBlockSize, 0, kBlock);
                dispatch(effMainsChanged, 0, 1);
                set(kOnOffTap0, 0.0f);
                set(kOnOffTap0 + 5, 1.0f);
                set(kOutputMix, 1.0f);
                set(kTimeTempoSync, c.startMode);
                set(kDelayT6, 0.3125f);  // 2500 ms
            };
            startInstance();
            processBlocks(4, kBlock);
            for (const auto& [index, value] : c.pass) set(index, value);
            processBlocks(1, kBlock);
            const float readBack = hostValue(kDelayT6);
            char text[64] = {};
            dispatch(effGetParamDisplay, kDelayT6, 0, text);
            const int shownMs = std::atoi(text);
            const std::vector<uint8_t> bank = effecttest::chunkOf(effect->getAeffect());
            ASSERT_FALSE(bank.empty());
            const std::vector<float> sound = effecttest::renderImpulse(
                *effect, rate, kBlock, kRenderSeconds, [](const std::function<void()>& job) { job(); });
            // The echo: the first frame after the impulse's own that is not silent.
            size_t echo = 1;
            while (echo < sound.size() / 2 && sound[2 * echo] == 0.0f) ++echo;
            const double heardMs = 1000.0 * double(echo) / rate;
            EXPECT_NEAR(heardMs, shownMs, 1.0) << "heard " << heardMs << " ms, the text says " << text;
            EXPECT_NEAR(readBack * 8000.0f, heardMs, 1.0) << "the host reads back " << readBack;

            startInstance();
            ASSERT_EQ(dispatch(effSetChunk, 0, VstIntPtr(bank.size()), const_cast<uint8_t*>(bank.data())), 0);
            EXPECT_EQ(hostValue(kDelayT6), readBack) << "a reload reads back another delay";
            char reloaded[64] = {};
            dispatch(effGetParamDisplay, kDelayT6, 0, reloaded);
            EXPECT_STREQ(reloaded, text);
            EXPECT_TRUE(effecttest::renderImpulse(*effect, rate, kBlock, kRenderSeconds,
                                                  [](const std::function<void()>& job) { job(); }) == sound)
                << "a reload plays otherwise";
        }
    }
}

}  // namespace
