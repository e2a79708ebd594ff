// Clicks in the open window where no block takes the changes: the host has stopped calling process
// without suspending (paused, no block since longer than the stall limit), or has just resumed and not
// yet sent its first block. Coupled controls are clicked in turn, several of them setting an index
// again (a stepper's press and release, a switch clicked twice, a knob dragged): TimeMode Sync then
// Time, a tap's delay step then the Note step twice, the Tempo knob around a delay, the time mode
// around a delay. After each click and at the end, the window's picture and its controls' values, what
// the host reads back and the texts it shows, and what a save writes (the host's chunk, a bank file, a
// preset file; at the end memory A as its Store button writes it) equal those of the same clicks
// while the host plays. The next block then changes nothing of it.
//
// The window is the headless one of the editor window tests. Time moves on the fixture's manual clock
// only, the same in every path: the editor's idle pass every GUI timer period, and while the host
// plays a block in each, also between a click's press and its release, as with a real mouse. 48 kHz,
// where a tap of 125 ms at 120 BPM is one and a half sixteenth triplets, and so two of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "editor/gui_thread.h"
#include "effect/dsp/engine_hold.h"
#include "platform/gui/cframe.h"
#include "preset/preset_row_layout.h"
#include "preset/product_key.h"
#include "tests/editor/window_clicks.h"

namespace {

using editortest::ControlOf;
using editortest::ShownAndSaved;
using namespace editortest::controls;

// The switch's three positions, left to right: TIME, NOTE, SYNC.
constexpr float kTimeThird = 1.0f / 6;
constexpr float kNoteThird = 0.5f;
constexpr float kSyncThird = 5.0f / 6;

struct Click {
    const char* what;
    ControlOf control;
    float across = 0.5f;    // where the press lands, as a fraction of the control's width
    int dragUp = 0;         // pixels moved up (down when negative) with the button held, 5 a move
    uint32_t msBefore = 0;  // since the previous click (or the start), spent in the editor's idle passes
};

struct ClickCase {
    const char* name;
    double hostBpm;  // the host's transport tempo, which Sync takes over
    std::vector<Click> clicks;
    // The Tempo and tap 1's delay as the playing host's texts show them after each click.
    std::vector<std::string> playingTexts;
};

// The time between two clicks, as a user's.
constexpr uint32_t kBetweenClicksMs = 400;

const ClickCase kClickCases[] = {
    {"TimeMode Sync, then Time",
     109.0,
     {{"TimeMode Sync", timeModeSwitch, kSyncThird},
      {"TimeMode Time", timeModeSwitch, kTimeThird, 0, kBetweenClicksMs}},
     {"109.0 BPM, 0 ms", "109.0 BPM, 0 ms"}},
    {"tap 1's delay up step, then the Note up step twice",
     109.0,
     {{"tap 1 delay up", tap1DelayUpStep},
      {"Note up", noteUpStep, 0.5f, 0, kBetweenClicksMs},
      {"Note up again", noteUpStep, 0.5f, 0, kBetweenClicksMs}},
     {"120.0 BPM, 125 ms", "120.0 BPM, 167 ms", "120.0 BPM, 188 ms"}},
    {"the Tempo knob up, tap 1's delay bar, the Tempo knob down",
     109.0,
     {{"Tempo knob up", tempoKnob, 0.5f, 15},
      {"tap 1 delay bar", tap1DelayBar, 0.3f, 0, kBetweenClicksMs},
      {"Tempo knob down", tempoKnob, 0.5f, -10, kBetweenClicksMs}},
     {"132.0 BPM, 0 ms", "132.0 BPM, 2273 ms", "123.6 BPM, 2426 ms"}},
    {"Time, tap 1's delay bar, Note, the Tempo up step, tap 1's delay up step",
     109.0,
     {{"TimeMode Time", timeModeSwitch, kTimeThird},
      {"tap 1 delay bar", tap1DelayBar, 0.2f, 0, kBetweenClicksMs},
      {"TimeMode Note", timeModeSwitch, kNoteThird, 0, kBetweenClicksMs},
      {"Tempo up", tempoUpStep, 0.5f, 0, kBetweenClicksMs},
      {"tap 1 delay up", tap1DelayUpStep, 0.5f, 0, kBetweenClicksMs}},
     {"120.0 BPM, 0 ms", "120.0 BPM, 1347 ms", "120.0 BPM, 1375 ms", "120.1 BPM, 1374 ms", "120.1 BPM, 1499 ms"}},
    {"Sync, tap 1's delay up step, Time, the Tempo up step",
     109.0,
     {{"TimeMode Sync", timeModeSwitch, kSyncThird},
      {"tap 1 delay up", tap1DelayUpStep, 0.5f, 0, kBetweenClicksMs},
      {"TimeMode Time", timeModeSwitch, kTimeThird, 0, kBetweenClicksMs},
      {"Tempo up", tempoUpStep, 0.5f, 0, kBetweenClicksMs}},
     {"109.0 BPM, 0 ms", "109.0 BPM, 138 ms", "109.0 BPM, 138 ms", "109.1 BPM, 138 ms"}},
};

enum class ClickPath { kPlaying, kPaused, kRightAfterAResume };

// Blocks come: one in every GUI timer period.
bool plays(ClickPath path) {
    return path == ClickPath::kPlaying;
}

const char* clickPathName(ClickPath path) {
    switch (path) {
        case ClickPath::kPlaying:
            return "while the host plays (a block in every GUI timer period)";
        case ClickPath::kPaused:
            return "while the host has stopped calling process (paused)";
        case ClickPath::kRightAfterAResume:
            return "right after a resume, before its first block";
    }
    return "";
}

std::string tempoAndTap1(const ShownAndSaved& seen) {
    return seen.texts[kCurrentTempo] + " BPM, " + seen.texts[kDelayTimeTap0] + " ms";
}

struct ClickRun {
    std::vector<ShownAndSaved> afterClicks;
    ShownAndSaved end;
    std::vector<uint8_t> memoryA;     // as the Store A button wrote it at the end
    ShownAndSaved afterTheNextBlock;  // where no block took the clicks
};

class PausedClicks : public editortest::ClickTest {
protected:
    static constexpr float kRate = 48000.0f;
    static constexpr VstInt32 kFrames = 512;
    // The editor's GUI timer.
    static constexpr uint32_t kIdleMs = 15;

    ClickRun run(const ClickCase& c, ClickPath path) {
        startOver(c.hostBpm, kRate, kFrames);
        // Playing for a while, as a host does before the user touches anything.
        for (int b = 0; b < 8; ++b) pass(ClickPath::kPlaying);
        if (path == ClickPath::kRightAfterAResume) {
            AEffect* e = effect->getAeffect();
            e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
            e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
        }
        // Longer than the stall limit: paused unless blocks go on.
        passTime(tapestrine::dsp::blockStallLimitMs(kFrames, kRate) + 1, path);
        EXPECT_EQ(tapestrine::dsp::blocksTakeChanges(effect->getEngine()), plays(path))
            << "whether blocks take the changes";

        ClickRun seen;
        for (const Click& click : c.clicks) {
            passTime(click.msBefore, path);
            clickOn(*click.control(*editor()), click.across, click.dragUp, path);
            if (plays(path)) block();
            idle();
            seen.afterClicks.push_back(look());
        }
        passTime(kBetweenClicksMs, path);
        storeMemoryA(path);
        if (plays(path)) block();
        idle();
        seen.end = look();
        if (const auto* memo = registry.find(tapestrine::kProductKeyPath, u"MemoA")) seen.memoryA = memo->bytes;
        if (!plays(path)) {
            block();
            idle();
            seen.afterTheNextBlock = look();
        }
        return seen;
    }

    // One GUI timer period: while the host plays a block falls in it, then the idle pass.
    void pass(ClickPath path, uint32_t ms = kIdleMs) {
        clock.advance(ms);
        if (plays(path)) block();
        idle();
    }
    void passTime(uint32_t ms, ClickPath path) {
        while (ms > 0) {
            const uint32_t step = std::min(ms, kIdleMs);
            pass(path, step);
            ms -= step;
        }
    }

    // The mouse enters, presses at `across` of the control's width, moves up by dragUp in moves of 5
    // pixels, releases and leaves the window, a GUI timer period between any two of them, as the frame
    // hands the window system's events on. While the host plays, the block of each period takes what
    // the press or the move sent before the release reads the control's parameter again.
    void clickOn(CControl& control, float across, int dragUp, ClickPath path) {
        const CRect r = control.getViewSize();
        CPoint at(r.left + std::floor(r.getWidth() * across), std::floor((r.top + r.bottom) / 2));
        mouseEnters(at);
        mouseDown(at);
        const int step = dragUp < 0 ? -5 : 5;
        for (int move = 0; move < std::abs(dragUp) / 5; ++move) {
            pass(path);
            at.y -= step;
            mouse(at, [&](CFrame& f, CPoint& p) { f.platformOnMouseMoved(p, CButtonState(kLButton)); });
        }
        pass(path);
        mouseUp(at);
        mouseLeaves();
    }
    // The preset row's Store A button, clicked.
    void storeMemoryA(ClickPath path) {
        for (const auto& entry : tapestrine::presetrow::kPresetRow) {
            if (entry.tag != kStoreATag) continue;
            const CRect r = entry.place.rect();
            const CPoint at(std::floor((r.left + r.right) / 2), std::floor((r.top + r.bottom) / 2));
            mouseEnters(at);
            mouseDown(at);
            pass(path);
            mouseUp(at);
            mouseLeaves();
        }
    }
};

TEST_F(PausedClicks, WhereNoBlockTakesAClickItShowsReadsBackAndSavesAsWhilePlaying) {
    for (const ClickCase& c : kClickCases) {
        SCOPED_TRACE(c.name);
        const ClickRun playing = run(c, ClickPath::kPlaying);
        ASSERT_EQ(playing.afterClicks.size(), c.playingTexts.size());
        for (size_t i = 0; i < c.playingTexts.size(); ++i) {
            EXPECT_EQ(tempoAndTap1(playing.afterClicks[i]), c.playingTexts[i])
                << "while playing, after " << c.clicks[i].what;
        }
        EXPECT_FALSE(playing.memoryA.empty()) << "Store A wrote no memory";
        for (const ClickPath path : {ClickPath::kPaused, ClickPath::kRightAfterAResume}) {
            SCOPED_TRACE(clickPathName(path));
            const ClickRun other = run(c, path);
            for (size_t i = 0; i < c.clicks.size(); ++i) {
                SCOPED_TRACE(std::string("after ") + c.clicks[i].what);
                EXPECT_EQ(tempoAndTap1(other.afterClicks[i]), c.playingTexts[i]);
                expectAlike(other.afterClicks[i], playing.afterClicks[i], clickPathName(ClickPath::kPlaying));
            }
            SCOPED_TRACE("at the end, memory A stored");
            expectAlike(other.end, playing.end, clickPathName(ClickPath::kPlaying));
            EXPECT_TRUE(other.memoryA == playing.memoryA) << "memory A differs as Store A wrote it";
            SCOPED_TRACE("after the next block");
            expectAlike(other.afterTheNextBlock, other.end, "the same window before the block");
        }
    }
}

}  // namespace
