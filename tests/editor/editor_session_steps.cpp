// A run's set-up and its steps (see editor_session_run.h).
#include <cmath>

#include "editor/gui_thread.h"
#include "platform/gui/cframe.h"
#include "platform/gui/coption_menu.h"
#include "platform/os/registry.h"
#include "preset/preset_row_layout.h"
#include "tests/editor/editor_session_run.h"
#include "tests/editor/editor_window_fixture.h"
#include "tests/platform_gui/x11_fixture.h"

namespace editortest {

namespace {

// Each block processes this many frames, with left and right serving as both the input and the
// output buffers.
constexpr VstInt32 kBlockSize = 512;
// The tick count moves by about a block's length per block, and by a GUI timer's period per idle.
constexpr uint32_t kBlockMs = 12;
constexpr uint32_t kIdleMs = 15;

// Looks up tag in the preset row's layout table; when no entry has that tag it returns a default
// CRect, and clicks aimed from it land wherever that rect lies.
CRect rowPlace(int32_t tag) {
    for (const auto& entry : tapestrine::presetrow::kPresetRow)
        if (entry.tag == tag) return entry.place.rect();
    return CRect();
}

// Rounds the midpoint down, e.g. left 10 and right 21 give x 15.
CPoint centreOf(const CRect& r) {
    return CPoint(std::floor((r.left + r.right) / 2), std::floor((r.top + r.bottom) / 2));
}

}  // namespace

// Prepares every program a load step names, except rocker loads, which step through programs by
// clicks and never name one to load.
void prepareLoads(ProgramSource& programs, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.kind == StepKind::kProgramLoad && step.load != LoadPath::kRocker) programs.prepare(step.index);
    }
}

SessionRun::SessionRun(guitest::HostWindow& window, const ProgramSource& programs)
    : window(window), programs(programs), left(kBlockSize, 0.0f), right(kBlockSize, 0.0f) {
    tapestrine::os::setRegistryForTesting(&registry);
    tapestrine::os::setClockForTesting(&audio);
    answerHostTempo(host, 120.0);
    live = createStartedEffect(host);
    randomcheck::teachControllers(*live->getMidiMap(), kLearnedControllers, kLearnedControllerCount);
    // Blocks run from here on, as in a host that plays.
    block(0);
    block(0);
}

// Closes the effect while the test clock and registry are still installed, undoing the set-up in
// reverse order.
SessionRun::~SessionRun() {
    closeEffect(live);
    tapestrine::os::setClockForTesting(nullptr);
    tapestrine::os::setRegistryForTesting(nullptr);
}

// The cast is unchecked: it relies on every effect here carrying a VEK417Editor.
VEK417Editor& SessionRun::editorOf(VEK417& effect) const {
    return *static_cast<VEK417Editor*>(effect.getEffectEditor());
}

// The window counts as open exactly while the editor has a frame.
bool SessionRun::isOpen() const {
    return editorOf(*live).getFrame() != nullptr;
}

// Dispatches an edit idle only while the window is open.
void SessionRun::idle() {
    AEffect* e = live->getAeffect();
    if (isOpen()) e->dispatcher(e, effEditIdle, 0, 0, nullptr, 0.0f);
}

// With the window closed the turn is forced to 0, so no idle runs inside the block; either way the
// clock advances by one block's length afterwards.
bool SessionRun::block(int turnAt) {
    AEffect* e = live->getAeffect();
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {left.data(), right.data()};
    const bool turned =
        audio.run([&] { e->processReplacing(e, in, out, kBlockSize); }, isOpen() ? turnAt : 0, [this] { idle(); });
    audio.advance(kBlockMs);
    return turned;
}

// An idle is due at blocks 0, every, 2*every, …; e.g. count 5 and every 2 give idles at blocks 0,
// 2 and 4. A due idle runs inside the block when turnAt hits, otherwise right after it. every must
// be at least 1.
template <typename BeforeBlock>
void SessionRun::blocks(int count, int every, int turnAt, BeforeBlock beforeBlock) {
    for (int b = 0; b < count; ++b) {
        beforeBlock(b);
        const bool idleDue = b % every == 0;
        if (!(block(idleDue ? turnAt : 0)) && idleDue) idle();
    }
}

// Sets the parameter either from the audio thread, through the lock-step run, or directly on the
// test's thread as a host's GUI would.
void SessionRun::hostSet(int32_t index, float value, bool audioThread) {
    AEffect* e = live->getAeffect();
    if (audioThread)
        audio.run([&] { e->setParameter(e, index, value); });
    else
        e->setParameter(e, index, value);
}

void SessionRun::loadProgram(const Step& step) {
    const int32_t program = step.index;
    switch (step.load) {
        case LoadPath::kBankChunk:
            programs.loadsOf(program).load(*live, ProgramLoad::kBankChunk);
            break;
        case LoadPath::kProgramChunk:
            programs.loadsOf(program).load(*live, ProgramLoad::kProgramChunk);
            break;
        case LoadPath::kChosenProgram:
            programs.loadsOf(program).load(*live, ProgramLoad::kChosenProgram);
            break;
        case LoadPath::kBankFile:
        case LoadPath::kPresetFile: {
            // The editor reads a file the user chose on the GUI thread.
            tapestrine::editor::GuiThreadScope gui;
            programs.loadsOf(program).load(
                *live, step.load == LoadPath::kBankFile ? ProgramLoad::kBankFile : ProgramLoad::kPresetFile);
            break;
        }
        // When the editor has no control with the menu's tag, the step does nothing.
        case LoadPath::kProgramMenu:
            if (auto* menu = static_cast<COptionMenu*>(editorOf(*live).getRowControl(kPresetMenuTag))) {
                // A pick in the menu's list, which the list reports as the menu's new value.
                tapestrine::editor::GuiThreadScope gui;
                menu->setValue(float(program));
                editorOf(*live).valueChanged(menu);
            }
            break;
        // A negative index steps back, any other steps on; clicks land 3 px inside the rocker's
        // edge and stop early if the window closes. One block runs between clicks but none after
        // the last, which blocksAfter covers.
        case LoadPath::kRocker:
            for (int i = 0; i < step.count && isOpen(); ++i) {
                // The rocker's left half steps back, its right half on.
                const CRect r = rowPlace(kPresetPrevNextTag);
                click(*live, CPoint(step.index < 0 ? r.left + 3 : r.right - 3, std::floor((r.top + r.bottom) / 2)));
                if (i + 1 < step.count) blocks(1, 1, 0, [](int) {});
            }
            break;
    }
}

void SessionRun::click(VEK417& effect, const CPoint& where) {
    drag(effect, where, where);
}

// The sequence is hover, press, move with the button held, release, then leave. at is set afresh
// before each event so each handler gets the intended point.
void SessionRun::drag(VEK417& effect, const CPoint& from, const CPoint& to) {
    // As the frame's idle hands the window's mouse events to the controls.
    tapestrine::editor::GuiThreadScope gui;
    CFrame& frame = *editorOf(effect).getFrame();
    CPoint at = from;
    frame.platformOnMouseMoved(at, CButtonState(0));
    at = from;
    frame.platformOnMouseDown(at, CButtonState(kLButton));
    at = to;
    frame.platformOnMouseMoved(at, CButtonState(kLButton));
    at = to;
    frame.platformOnMouseUp(at, CButtonState(kLButton));
    // The mouse leaves the window, so no control stays hovered.
    CPoint away(-50, -50);
    frame.platformOnMouseExited(away, CButtonState(0));
}

// Only the frame's direct views are searched, and the first visible control with the tag is used.
bool SessionRun::dragControl(VEK417& effect, int32_t tag, int dx, int dy) {
    CFrame* frame = editorOf(effect).getFrame();
    if (!frame) return false;
    for (int32_t i = 0; i < frame->getNbViews(); ++i) {
        auto* control = dynamic_cast<CControl*>(frame->getView(i));
        if (!control || control->getTag() != tag || !control->isVisible()) continue;
        const CPoint from = centreOf(control->getViewSize());
        drag(effect, from, CPoint(from.x + dx, from.y + dy));
        return true;
    }
    return false;
}

// Whatever the step, blocksAfter blocks then follow, each with an idle after it.
void SessionRun::apply(const Step& s, int number) {
    switch (s.kind) {
        case StepKind::kOpen:
            if (!isOpen()) open(*live, "the open of step " + std::to_string(number));
            break;
        case StepKind::kClose: {
            AEffect* e = live->getAeffect();
            e->dispatcher(e, effEditClose, 0, 0, nullptr, 0.0f);
            break;
        }
        // A zero-length drag on the graph's delay control, i.e. a click there.
        case StepKind::kSwitchView:
            dragControl(*live, kGraphDelay, 0, 0);
            break;
        case StepKind::kProgramLoad:
            loadProgram(s);
            break;
        case StepKind::kStoreMemo:
        case StepKind::kRecallMemo:
            // Uses the A store or recall button's place from the row layout; nothing happens while
            // the window is closed.
            if (isOpen()) click(*live, centreOf(rowPlace(s.kind == StepKind::kStoreMemo ? kStoreATag : kRecallATag)));
            break;
        case StepKind::kHostSet:
            hostSet(s.index, s.value, s.audioThread);
            break;
        // A positive value answers the host's time queries with that tempo; zero or less answers
        // with an empty VstTimeInfo.
        case StepKind::kHostTempo:
            if (s.value > 0.0f) {
                answerHostTempo(host, s.value);
            } else {
                host.setTimeInfo(VstTimeInfo{});
            }
            break;
        case StepKind::kRamp:
            // Linear from value to `to` across the blocks: value 0, to 1 and count 5 give 0, 0.25,
            // 0.5, 0.75, 1. With count 1 the divisor is 1, so only value is set. A negative index
            // ramps the host tempo rather than a parameter.
            blocks(s.count, s.every, s.turnAt, [&](int b) {
                const float v = s.value + (s.to - s.value) * float(b) / float(s.count > 1 ? s.count - 1 : 1);
                if (s.index < 0)
                    answerHostTempo(host, v);
                else
                    hostSet(s.index, v, s.audioThread);
            });
            break;
        // A control change on the first MIDI channel, with controller index and value
        // int(s.value), sent on the audio thread. An idle follows unless the turn already ran one,
        // then a single block.
        case StepKind::kMidi: {
            VstMidiEvent event{};
            event.type = kVstMidiType;
            event.byteSize = sizeof(VstMidiEvent);
            event.midiData[0] = char(0xB0);
            event.midiData[1] = char(s.index);
            event.midiData[2] = char(int(s.value));
            VstEvents events{};
            events.numEvents = 1;
            events.events[0] = reinterpret_cast<VstEvent*>(&event);
            AEffect* e = live->getAeffect();
            if (!audio.run([&] { e->dispatcher(e, effProcessEvents, 0, 0, &events, 0.0f); }, isOpen() ? s.turnAt : 0,
                           [this] { idle(); }))
                idle();
            blocks(1, 1, 0, [](int) {});
            break;
        }
        case StepKind::kUserDrag:
            dragControl(*live, s.index, s.dx, s.dy);
            break;
        case StepKind::kBlocks:
            blocks(s.count, s.every, s.turnAt, [](int) {});
            break;
        // Idles alone, with no blocks; each one advances the clock by one GUI timer period.
        case StepKind::kIdles:
            for (int i = 0; i < s.count; ++i) {
                idle();
                audio.advance(kIdleMs);
            }
            break;
    }
    blocks(s.blocksAfter, 1, 0, [](int) {});
}

// Steps stop as soon as a finding equal to sought appears, and the final check is then skipped;
// with sought null every step and the final check always run.
std::vector<Finding> runSequence(const std::vector<Step>& steps, guitest::HostWindow& window,
                                 const ProgramSource& programs, const Finding* sought) {
    SessionRun run(window, programs);
    auto foundSought = [&] {
        for (const Finding& finding : run.findings())
            if (sought && finding.sameAs(*sought)) return true;
        return false;
    };
    for (size_t i = 0; i < steps.size() && !foundSought(); ++i) run.apply(steps[i], int(i) + 1);
    if (!foundSought()) run.finalCheck();
    return run.findings();
}

}  // namespace editortest
