// Clicks on the note, tempo and tap delay steppers that come faster than the host's blocks: no block
// between a press and its release, and two clicks within one block. Every click makes one step, from
// the latest value of its parameter (a step that no block has taken yet included), whether blocks run
// (long blocks), the host has paused, it has just resumed or the effect is suspended: the note wraps
// at both ends, the tempo stops at them. After each click the host reads back the value of that many
// steps; once the steps are taken the window, the texts, the read-backs and what a save writes equal
// those of the same clicks with a block after every press and every release, and the host was told
// the same: each step once, inside its edit's begin and end, and nothing at a release. The sanitizer
// builds, many times slower (every run opens a window), click three of the steppers.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "controls/cnew_buttons.h"
#include "editor/editor_steps.h"
#include "effect/dsp/engine_hold.h"
#include "tests/audio_thread/sanitizer_build.h"
#include "tests/editor/window_clicks.h"

namespace {

using editortest::ControlOf;
using editortest::ShownAndSaved;
using namespace editortest::controls;

using tapestrine::editor::kTempoStep;

constexpr float kTimeModeValue = 0.0f;
constexpr float kTempoModeValue = 0.5f;
// Tap 1 at 375 ms in Time mode.
constexpr float kDelay375Ms = 0.046875f;

using editortest::Writes;

struct StepperCase {
    const char* name;
    ControlOf stepper;
    Writes setUp;  // the host's, each followed by a block, before the clicks
    VstInt32 parameter;
    // What the host reads back of `parameter` after each click (empty: where a block has not yet
    // taken a tap delay step, its delay reads back as before it).
    std::vector<float> afterEachClick;
    const char* text;  // the parameter's text once the steps are taken
    Writes justBefore = {};  // the host's, right before the clicks, with no block after them
    bool stepsTold = true;   // each step reaches the host (false: the tempo steppers in Sync, which do nothing)
    bool sanitized = false;  // also run in the sanitizer builds, many times slower (each run opens a window)
};

const StepperCase kCases[] = {
    {"Note up across the wrap", noteUpStep, {{kTimeTempoSync, kTempoModeValue}, {kCurrentNote, 0.9375f}}, kCurrentNote,
     {1.0f, 0.0625f}, nullptr, {}, true, true},
    {"Note down across the wrap", noteDownStep, {{kTimeTempoSync, kTempoModeValue}, {kCurrentNote, 0.125f}}, kCurrentNote,
     {0.0625f, 1.0f}, nullptr},
    {"Tempo up to the top", tempoUpStep, {{kTimeTempoSync, kTempoModeValue}, {kCurrentTempo, 1.0f - kTempoStep}},
     kCurrentTempo, {1.0f, 1.0f}, "350.0"},
    {"Tempo down to the bottom", tempoDownStep, {{kTimeTempoSync, kTempoModeValue}, {kCurrentTempo, kTempoStep}},
     kCurrentTempo, {0.0f, 0.0f}, "30.00"},
    {"Tempo up in Time mode", tempoUpStep, {{kTimeTempoSync, kTimeModeValue}, {kCurrentTempo, 0.28125f}}, kCurrentTempo,
     {0.28125f + kTempoStep, 0.28125f + 2 * kTempoStep}, "120.2"},
    {"tap 1's delay up in Time mode", tap1DelayUpStep, {{kTimeTempoSync, kTimeModeValue}, {kDelayTimeTap0, kDelay375Ms}},
     kDelayTimeTap0, {}, "377", {}, true, true},
    {"tap 1's delay down in Tempo mode", tap1DelayDownStep,
     {{kTimeTempoSync, kTempoModeValue}, {kDelayTimeTap0, kDelay375Ms}}, kDelayTimeTap0, {}, nullptr},
    // From a value the host has just set, which no block has taken yet either.
    {"the host sets the Note, then Note up", noteUpStep, {{kTimeTempoSync, kTempoModeValue}, {kCurrentNote, 0.5f}},
     kCurrentNote, {0.3125f, 0.375f}, nullptr, {{kCurrentNote, 0.25f}}},
    {"the host sets the Tempo, then Tempo down", tempoDownStep, {{kTimeTempoSync, kTempoModeValue}}, kCurrentTempo,
     {0.5f - kTempoStep, 0.5f - 2 * kTempoStep}, nullptr, {{kCurrentTempo, 0.5f}}, true, true},
    {"the host sets Sync, then Tempo up: nothing", tempoUpStep, {{kTimeTempoSync, kTempoModeValue}}, kCurrentTempo,
     {0.28125f, 0.28125f}, "120.0", {{kTimeTempoSync, 1.0f}}, false},
    {"the host sets tap 1's delay, then its up stepper", tap1DelayUpStep,
     {{kTimeTempoSync, kTimeModeValue}, {kDelayTimeTap0, 0.1f}}, kDelayTimeTap0, {}, "377",
     {{kDelayTimeTap0, kDelay375Ms}}},
};

enum class StepPath {
    kBlockAfterEachPressAndRelease,  // the reference
    kBlocksRun,                      // long blocks: none between the clicks
    kPaused,
    kRightAfterAResume,
    kSuspended,
};

const char* pathName(StepPath path) {
    switch (path) {
        case StepPath::kBlockAfterEachPressAndRelease:
            return "a block after every press and every release";
        case StepPath::kBlocksRun:
            return "blocks run, none between the clicks";
        case StepPath::kPaused:
            return "the host has stopped calling process (paused)";
        case StepPath::kRightAfterAResume:
            return "right after a resume, before its first block";
        case StepPath::kSuspended:
            return "suspended";
    }
    return "";
}

// What reached the host of an edit: the automation of a value, or an edit's begin or end.
struct Told {
    VstInt32 opcode;
    VstInt32 index;
    float value;
    bool operator==(const Told& other) const {
        return opcode == other.opcode && index == other.index && value == other.value;
    }
};

void PrintTo(const Told& t, std::ostream* out) {
    *out << (t.opcode == audioMasterAutomate ? "automate " : t.opcode == audioMasterBeginEdit ? "begin " : "end ")
         << parameterIndexName(t.index);
    if (t.opcode == audioMasterAutomate) *out << " = " << t.value;
}

std::string describe(const std::vector<Told>& told) {
    std::ostringstream text;
    for (const Told& t : told) {
        text << ' ';
        PrintTo(t, &text);
    }
    return text.str();
}

struct StepRun {
    std::vector<float> readBacks;  // of the case's parameter, after each click
    ShownAndSaved taken;           // once the steps are taken
    ShownAndSaved afterABlock;     // then after one more block
    std::vector<Told> told;
};

class StepperClicks : public editortest::ClickTest {
protected:
    // Long blocks, so that two clicks fit between two of them.
    static constexpr float kRate = 44100.0f;
    static constexpr VstInt32 kFrames = 8192;
    static constexpr int kClicks = 2;

    StepRun run(const StepperCase& c, StepPath path) {
        startOver(120.0, kRate, kFrames);
        playSetUp(c.setUp);
        AEffect* e = effect->getAeffect();
        switch (path) {
            case StepPath::kPaused:
                idleAfter(tapestrine::dsp::blockStallLimitMs(kFrames, kRate) + 1);
                break;
            case StepPath::kRightAfterAResume:
                e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
                e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
                break;
            case StepPath::kSuspended:
                e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
                break;
            case StepPath::kBlockAfterEachPressAndRelease:
            case StepPath::kBlocksRun:
                break;
        }
        for (const auto& [index, value] : c.justBefore) e->setParameter(e, index, value);
        const bool blocksRun = path == StepPath::kBlocksRun || path == StepPath::kBlockAfterEachPressAndRelease;
        EXPECT_EQ(tapestrine::dsp::blocksTakeChanges(effect->getEngine()), blocksRun) << "whether blocks take changes";

        StepRun seen;
        host.clear();
        CControl& stepper = *c.stepper(*editor());
        const CRect r = stepper.getViewSize();
        const CPoint at(std::floor((r.left + r.right) / 2), std::floor((r.top + r.bottom) / 2));
        mouseEnters(at);
        for (int click = 0; click < kClicks; ++click) {
            // Held for two GUI timer periods, then two more before the next click.
            mouseDown(at);
            if (path == StepPath::kBlockAfterEachPressAndRelease) block();
            idleAfter(kIdleMs);
            idleAfter(kIdleMs);
            mouseUp(at);
            if (path == StepPath::kBlockAfterEachPressAndRelease) block();
            seen.readBacks.push_back(e->getParameter(e, c.parameter));
            idleAfter(kIdleMs);
            idleAfter(kIdleMs);
        }
        mouseLeaves();
        if (path == StepPath::kBlocksRun) {
            EXPECT_TRUE(tapestrine::dsp::blocksTakeChanges(effect->getEngine())) << "a block was due between the clicks";
        }
        seen.told = told();
        // The steps are taken: by a block where blocks run; where none takes them, they show already.
        if (blocksRun) block();
        idleAfter(kIdleMs);
        seen.taken = look();
        if (path == StepPath::kSuspended) e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
        block();
        idleAfter(kIdleMs);
        seen.afterABlock = look();
        return seen;
    }

    std::vector<Told> told() const {
        std::vector<Told> edits;
        for (const HostCall& call : host.calls()) {
            if (call.opcode == audioMasterAutomate || call.opcode == audioMasterBeginEdit ||
                call.opcode == audioMasterEndEdit)
                edits.push_back({call.opcode, call.index, call.opcode == audioMasterAutomate ? call.opt : 0.0f});
        }
        return edits;
    }
};

TEST_F(StepperClicks, EveryClickStepsOnceFromTheLatestValueHoweverFewBlocksCome) {
    for (const StepperCase& c : kCases) {
        if (kSanitizedBuild && !c.sanitized) continue;
        SCOPED_TRACE(c.name);
        const StepRun reference = run(c, StepPath::kBlockAfterEachPressAndRelease);
        if (c.text) {
            EXPECT_EQ(text(c.parameter), c.text);
        }
        // The note and tempo steppers tell the host each step once, inside the click's edit; nothing at a
        // release.
        if (!c.afterEachClick.empty()) {
            std::vector<Told> expected;
            for (const float value : c.afterEachClick) {
                expected.push_back({audioMasterBeginEdit, c.parameter, 0.0f});
                if (c.stepsTold) expected.push_back({audioMasterAutomate, c.parameter, value});
                expected.push_back({audioMasterEndEdit, c.parameter, 0.0f});
            }
            EXPECT_EQ(reference.told, expected) << "the host was told" << describe(reference.told)
                                                << "\nwhere it is told" << describe(expected);
        }
        for (const StepPath path :
             {StepPath::kBlocksRun, StepPath::kPaused, StepPath::kRightAfterAResume, StepPath::kSuspended}) {
            SCOPED_TRACE(pathName(path));
            const StepRun seen = run(c, path);
            if (!c.afterEachClick.empty()) {
                EXPECT_EQ(seen.readBacks, c.afterEachClick) << "read back after each click";
                EXPECT_EQ(reference.readBacks, c.afterEachClick) << "read back after each click, with blocks between";
            }
            EXPECT_EQ(seen.told, reference.told) << "the host was told" << describe(seen.told)
                                                 << "\nwhere with blocks between it is told" << describe(reference.told);
            {
                SCOPED_TRACE("once the steps are taken");
                expectAlike(seen.taken, reference.taken, pathName(StepPath::kBlockAfterEachPressAndRelease));
            }
            SCOPED_TRACE("after the next block");
            expectAlike(seen.afterABlock, reference.afterABlock, pathName(StepPath::kBlockAfterEachPressAndRelease));
        }
    }
}

}  // namespace
