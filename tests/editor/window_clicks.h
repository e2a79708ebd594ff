// Clicks in the open window of an effect the test plays itself: a fresh effect at a chosen rate, block
// size and host tempo, blocks of silence, mouse events on the GUI thread, and a look at everything a
// user and a host can see at one moment (the window's picture and controls, the display's lines, what
// the host reads back and the texts it shows, what a save writes), compared in one failure a kind.
//
// The window is the headless one of the editor window tests; time moves on the fixture's manual clock
// only. Test code only; it allocates freely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "editor/gui_thread.h"
#include "editor/vek417_editor.h"
#include "platform/gui/cframe.h"
#include "tests/editor/display_fixture.h"
#include "tests/editor/picture_difference.h"

namespace editortest {

// What the window shows, what the host reads back and what a save writes, at one moment.
struct ShownAndSaved {
    Picture picture;
    std::string valueLine;  // the display's two lines, read from the picture
    std::string hintLine;
    std::vector<std::pair<int32_t, float>> controls;  // every control of the window: tag and value
    std::vector<float> readBacks;
    std::vector<std::string> texts;
    // The host's chunk (the whole bank, some 1.8 MB) and a bank file as digests, a preset file whole.
    size_t hostChunk = 0;
    size_t bankFile = 0;
    std::vector<uint8_t> presetFile;
};

// The window's control a click lands on.
using ControlOf = CControl* (*)(VEK417Editor&);

namespace controls {
inline CControl* timeModeSwitch(VEK417Editor& e) {
    return e.time.timeTempoSyncSwitch;
}
inline CControl* noteUpStep(VEK417Editor& e) {
    return e.time.noteUpButton;
}
inline CControl* noteDownStep(VEK417Editor& e) {
    return e.time.noteDownButton;
}
inline CControl* tempoUpStep(VEK417Editor& e) {
    return e.time.tempoUpButton;
}
inline CControl* tempoDownStep(VEK417Editor& e) {
    return e.time.tempoDownButton;
}
inline CControl* tempoKnob(VEK417Editor& e) {
    return e.time.currentTempoKnob;
}
inline CControl* tap1DelayUpStep(VEK417Editor& e) {
    return e.taps.delayTimeTapUpButtons[0];
}
inline CControl* tap1DelayDownStep(VEK417Editor& e) {
    return e.taps.delayTimeTapDownButtons[0];
}
inline CControl* tap1DelayBar(VEK417Editor& e) {
    return e.taps.delayTimeKnobs[0];
}
}  // namespace controls

// Host parameters set in order: index and value.
using Writes = std::vector<std::pair<VstInt32, float>>;

// How long a hand holds a press.
constexpr uint32_t kHoldMs = 20;

class ClickTest : public DisplayTest {
protected:
    static constexpr uint32_t kIdleMs = 15;  // the editor's GUI timer

    // A new effect with its window open, started as a host starts it and then at `rate` with blocks of
    // `frames`, the host's transport at hostBpm, on a clock at the same tick in every run; the about
    // animation's shared scroll positions back at their start.
    void startOver(double hostBpm, float rate, int32_t frames);
    // The instance closed as a host closes it (its window first); it saves its controller map as it goes.
    void closeInstance();
    // One block of silence (silence keeps the meters out of the picture).
    void block();
    // The host's set-up writes, each followed by a block and an idle pass, then four more of both.
    void playSetUp(const Writes& setUp);
    // One mouse event, on the GUI thread.
    template <typename Event>
    void mouse(CPoint at, Event event) {
        tapestrine::editor::GuiThreadScope gui;
        event(*frame(), at);
    }
    void mouseDown(CPoint at) {
        mouse(at, [](CFrame& f, CPoint& p) { f.platformOnMouseDown(p, CButtonState(kLButton)); });
    }
    void mouseUp(CPoint at) {
        mouse(at, [](CFrame& f, CPoint& p) { f.platformOnMouseUp(p, CButtonState(kLButton)); });
    }
    // The mouse enters the window at `at` (no button held), or leaves it.
    void mouseEnters(CPoint at) {
        mouse(at, [](CFrame& f, CPoint& p) { f.platformOnMouseMoved(p, CButtonState(0)); });
    }
    void mouseLeaves() {
        mouse(CPoint(-50, -50), [](CFrame& f, CPoint& p) { f.platformOnMouseExited(p, CButtonState(0)); });
    }

    // Everything at this moment; without `files`, what a save writes is the host's chunk alone (no
    // bank or preset file: the suites that look after every mouse event).
    ShownAndSaved look(bool files = true);
    // The host's text of a parameter.
    std::string text(int32_t index);
    // A value as the editor reads it (the latest view), on the GUI thread.
    float editorReads(int32_t index);
    // MIDI learn as the editor reads it.
    bool learning() { return editorReads(kMIDILearnVEK417) != 0.0f; }
    // Every difference of seen from reference, each kind in one failure that names the first few.
    static void expectAlike(const ShownAndSaved& seen, const ShownAndSaved& reference, const std::string& referenceName);

    float rate = 44100.0f;
    int32_t frames = 512;
};

// Where the host is while the user clicks.
enum class HostPath {
    kSuspended,  // the reference: every change applied at once
    kBlocksOf512,
    kBlocksOf8192,
    kBlocksThatVary,
    kPaused,  // no block for longer than the stall limit
    kRightAfterAResume,
};
const char* nameOf(HostPath path);
bool blocksRun(HostPath path);

// Clicks while the host plays in real time, has paused, has just resumed or is suspended, at 44.1 kHz:
// the same time passes in every path, the editor's idle every GUI timer period, and while the host
// plays, its blocks at their real-time period between the mouse events and the idle passes.
class PlayedClickTest : public ClickTest {
protected:
    static constexpr float kPlayedRate = 44100.0f;
    static constexpr uint32_t kRestartMs = 60;  // restartHost's time
    // Control changes a host hands over in a block's events: controller and value.
    using ControlChanges = std::vector<std::pair<int, int>>;

    // A new instance with its window open, set up (each write followed by a block), then, in every
    // path, the same time before the first click: longer than the stall limit of the largest blocks,
    // so a host that stopped calling process counts as paused.
    void start(const Writes& setUp, HostPath path);
    // The host plays on in blocks of 512 (resumed where it was suspended): every change is taken.
    void playOn();
    // Time passes: the host's blocks come at their period while it plays, the editor's idle every GUI
    // timer period; the clock counts whole milliseconds.
    void pass(uint32_t ms);
    // The milliseconds until a host playing blocks of blockFrames since the start plays its next block
    // (a pass that long plays it, one a millisecond shorter does not): the same in every path, so that
    // a case can place its clicks around such a block.
    uint32_t msToNextBlockOf(int32_t blockFrames) const;
    // The milliseconds until the editor's next idle pass, which a pass that long ends with.
    uint32_t msToNextIdle() const { return uint32_t((int64_t(kIdleMs) * 1000 - usSinceIdle_) / 1000); }
    // The next block of a host playing blocks of blockFrames comes `ms` from now, and no idle pass falls
    // between it and then (the press there runs the next).
    void placeBlockOf(int32_t blockFrames, uint32_t ms);
    // Time passes just up to and past the host's next block, whose events carry `changes` (processEvents,
    // then the block's audio); where no block comes, the host hands them over alone when a block of the
    // path's size would.
    void passToNextBlock(const ControlChanges& changes = {});
    // A suspend and a resume kRestartMs / 2 apart, then as long again, as a host's transport stopped and
    // started; where the host is suspended the resume comes first.
    void restartHost();
    // A click as a hand makes it, at `down` (a fraction of the control's height) on the control's centre
    // line: the mouse enters, presses, holds kHoldMs, releases and leaves; `look` runs after the press
    // and after the release, told which ("<what>: press", "<what>: release").
    void clickAndLook(const std::string& what, ControlOf control, float down,
                      const std::function<void(const std::string& event)>& look);
    HostPath hostPath() const { return path_; }

private:
    int32_t nextBlockFrames();
    static int64_t blockPeriodUs(int32_t blockFrames);
    void playBlock(int32_t size);

    HostPath path_ = HostPath::kSuspended;
    ControlChanges nextBlockEvents_;
    std::mt19937 variedSizes_;
    int64_t usToNextBlock_ = 0;
    int64_t elapsedUs_ = 0;
    int64_t usSinceIdle_ = 0;
};

}  // namespace editortest
