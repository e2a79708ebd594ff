// Edits whose handlers read what they have just set, while the host plays in real time: taps 1, 2 and 4
// on and linked, their delays at 2400, 3600 and 4800 ms (in Time mode; their note values in Tempo
// mode), clicked, held, dragged and switched as a user does, some crossing a change of another linked
// tap made by the host or by a click moments before, within one block. Whatever the host plays (blocks
// of 512 or 8192 frames at 44.1 kHz, or of sizes that vary, coming as the host's audio clock has them
// between the mouse events and the editor's idle passes), has paused, or has just resumed, every mouse
// event leaves what the window shows, what the host reads back and the texts it shows, and the host's
// chunk, as the same edits do with each change applied at once (while suspended); so does the end, after
// the host has played on, with the bank and preset files a save writes too.
//
// The window is the headless one of the editor window tests; time moves on the fixture's manual clock
// only, the same in every path: the editor's idle pass every GUI timer period, the host's blocks at
// their real-time period from the first edit on. The sanitizer builds run the first cases only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "tests/audio_thread/sanitizer_build.h"
#include "tests/editor/window_clicks.h"

// A namespace of its own: the unity build puts this file beside others with the same short names.
namespace linkededits {

using editortest::nameOf;
using editortest::ShownAndSaved;
using Path = editortest::HostPath;

constexpr float kTimeMode = 0.0f;
constexpr float kTempoMode = 0.5f;

// A control of the window.
using ControlOf = std::function<CControl*(VEK417Editor&)>;

ControlOf delayUp(int tap) {
    return [tap](VEK417Editor& e) -> CControl* { return e.taps.delayTimeTapUpButtons[tap]; };
}
ControlOf delayDown(int tap) {
    return [tap](VEK417Editor& e) -> CControl* { return e.taps.delayTimeTapDownButtons[tap]; };
}
ControlOf delayKnob(int tap) {
    return [tap](VEK417Editor& e) -> CControl* { return e.taps.delayTimeKnobs[tap]; };
}
ControlOf gainKnob(int tap) {
    return [tap](VEK417Editor& e) -> CControl* { return e.taps.gainTapKnobs[tap]; };
}
ControlOf amountKnob(int tap) {
    return [tap](VEK417Editor& e) -> CControl* { return e.taps.amtTapKnobs[tap]; };
}
ControlOf filterSwitch(int tap) {
    return [tap](VEK417Editor& e) -> CControl* { return e.taps.activeFilterButtons[tap]; };
}
ControlOf tapSwitch(int tap) {
    return [tap](VEK417Editor& e) -> CControl* { return e.taps.tapOnButtons[tap]; };
}
CControl* zoomPlus(VEK417Editor& e) {
    return e.graph.zoomDelayPlusButton;
}
CControl* zoomMinus(VEK417Editor& e) {
    return e.graph.zoomDelayMinusButton;
}
CControl* numModRing(VEK417Editor& e) {
    return e.globals.numModButton;
}
CControl* denomModRing(VEK417Editor& e) {
    return e.globals.denomModButton;
}

// One thing the user or the host does.
struct Action {
    enum Kind {
        kClick,    // press, `holdMs`, release at `across` of the control's width
        kDrag,     // press at `across`, moves of `step` px (up, or right for a delay bar) `moves` times, release
        kHostSet,  // the host sets `index` to `value` (between blocks, from its own thread)
    };
    Kind kind;
    ControlOf control;
    float across = 0.5f;
    int32_t buttons = kLButton;
    uint32_t holdMs = 30;
    int moves = 0;
    int step = 0;
    VstInt32 index = 0;
    float value = 0.0f;
    uint32_t msAfter = 120;  // before the next action, in the editor's idle passes
    const char* what = "";
};

Action click(const char* what, ControlOf control, uint32_t msAfter = 120, int32_t buttons = kLButton) {
    Action a{Action::kClick, std::move(control)};
    a.what = what;
    a.msAfter = msAfter;
    a.buttons = buttons;
    return a;
}
Action hold(const char* what, ControlOf control, uint32_t holdMs) {
    Action a{Action::kClick, std::move(control)};
    a.what = what;
    a.holdMs = holdMs;
    return a;
}
Action drag(const char* what, ControlOf control, float across, int moves, int step, int32_t buttons = kLButton) {
    Action a{Action::kDrag, std::move(control), across, buttons};
    a.what = what;
    a.moves = moves;
    a.step = step;
    return a;
}
Action hostSets(VstInt32 index, float value, uint32_t msAfter) {
    Action a{Action::kHostSet, nullptr};
    a.what = "the host sets";
    a.index = index;
    a.value = value;
    a.msAfter = msAfter;
    return a;
}

using editortest::Writes;

struct EditCase {
    std::string name;
    Writes setUp;  // after the linked taps' own set-up, each followed by a block
    std::vector<Action> actions;
};

// Taps 1, 2 and 4 on and linked, at 2400, 3600 and 4800 ms in Time mode.
Writes linkedTaps(float timeMode) {
    return {{kTimeTempoSync, timeMode},  {kOnOffTap0, 1.0f},        {kOnOffTap0 + 1, 1.0f}, {kOnOffTap0 + 3, 1.0f},
            {kLinkTap0, 1.0f},           {kLinkTap0 + 1, 1.0f},     {kLinkTap0 + 3, 1.0f},  {kDelayTimeTap0, 0.3f},
            {kDelayTimeTap0 + 1, 0.45f}, {kDelayTimeTap0 + 3, 0.6f}};
}

std::vector<EditCase> editCases() {
    std::vector<EditCase> cases;
    for (const float mode : {kTimeMode, kTempoMode}) {
        const std::string in = mode == kTimeMode ? " in Time mode" : " in Tempo mode";
        auto name = [&](const char* what) { return what + in; };
        Writes taps = linkedTaps(mode);
        cases.push_back({name("tap 1's delay steppers clicked, three up and three down"),
                         taps,
                         {click("up", delayUp(0)), click("up", delayUp(0)), click("up", delayUp(0)),
                          click("down", delayDown(0)), click("down", delayDown(0)), click("down", delayDown(0))}});
        cases.push_back(
            {name("tap 1's delay bar dragged right, then left"),
             taps,
             {drag("delay bar right", delayKnob(0), 0.3f, 8, 4), drag("delay bar left", delayKnob(0), 0.6f, 6, -5)}});
        cases.push_back({name("tap 1's delay steppers held"),
                         taps,
                         {hold("up held", delayUp(0), 1500), hold("down held", delayDown(0), 1300)}});
        cases.push_back({name("tap 1's amount, gain and filter"),
                         taps,
                         {drag("amount up", amountKnob(0), 0.5f, 6, 5), drag("gain up", gainKnob(0), 0.5f, 8, 5),
                          drag("gain down", gainKnob(0), 0.5f, 6, -5), click("filter on", filterSwitch(0))}});
        // Crossing edits within one block of 8192: a click on a linked tap, then one on another.
        cases.push_back({name("tap 2's delay up, then tap 1's"),
                         taps,
                         {click("tap 2 up", delayUp(1), 100), click("tap 1 up", delayUp(0))}});
        cases.push_back({name("the host sets tap 2's delay, then tap 1's delay up"),
                         taps,
                         {hostSets(kDelayTimeTap0 + 1, 0.7f, 100), click("tap 1 up", delayUp(0))}});
        cases.push_back({name("the host sets tap 2's gain, then tap 1's gain dragged"),
                         taps,
                         {hostSets(kGainTap0 + 1, 0.2f, 100), drag("gain up", gainKnob(0), 0.5f, 4, 5)}});
    }
    Writes pinned = linkedTaps(kTimeMode);
    pinned.push_back({kGainTap0 + 3, 0.9f});
    cases.push_back({"a linked tap pinned at 1 on the way up, then lowered",
                     pinned,
                     {drag("gain up and back", gainKnob(0), 0.5f, 8, 5), drag("gain down", gainKnob(0), 0.5f, 6, -5)}});
    Writes zero = linkedTaps(kTimeMode);
    zero.push_back({kDelayTimeTap0 + 1, 0.0f});
    cases.push_back({"a linked tap at 0 takes the new delay",
                     zero,
                     {click("up", delayUp(0)), drag("delay bar", delayKnob(0), 0.2f, 4, 5)}});
    cases.push_back({"a linked tap pinned at 0 by a drag down",
                     linkedTaps(kTimeMode),
                     {drag("gain to 0", gainKnob(1), 0.5f, 20, -10), drag("gain up", gainKnob(0), 0.5f, 4, 5)}});
    // Steppers that step from what their rules derive, clicked twice within one block.
    cases.push_back(
        {"ZoomDel out twice, then in twice, in Tempo mode",
         {{kTimeTempoSync, kTempoMode}, {kZoomDelay, 3.0f / 18}},
         {click("out", zoomMinus, 40), click("out", zoomMinus, 40), click("in", zoomPlus, 40), click("in", zoomPlus)}});
    cases.push_back(
        {"NumMod and DenomMod stepped twice each",
         {{kSyncMod, 1.0f}, {kNumMod, 0.25f}, {kDenomMod, 0.5f}},
         {click("NumMod", numModRing, 40), click("NumMod", numModRing, 40), click("DenomMod", denomModRing, 40),
          click("DenomMod", denomModRing, 40), click("NumMod down", numModRing, 40, kLButton | kControl)}});
    // A right double click on a tap's switch: solo, then the taps back.
    cases.push_back({"tap 2 soloed and back by a right double click",
                     linkedTaps(kTimeMode),
                     {click("solo", tapSwitch(1), 60, kRButton), click("unsolo", tapSwitch(1), 60, kRButton)}});
    return cases;
}

class LinkedEdits : public editortest::PlayedClickTest {
protected:
    struct Run {
        std::vector<ShownAndSaved> afterEachEvent;
        std::vector<std::string> events;
        ShownAndSaved atTheEnd;
    };

    Run run(const EditCase& c, Path path) {
        start(c.setUp, path);
        Run seen;
        for (const Action& action : c.actions) act(action, seen);
        finish(seen);
        return seen;
    }

    // The host plays on (resumed where it was not): every change is taken.
    void finish(Run& seen) {
        playOn();
        seen.atTheEnd = look();
    }

    // What the window shows and the host reads back, without the saves, the picture as a digest (the
    // sweep over every control, whose thousands of events would not keep their pictures whole).
    struct Glance {
        uint64_t picture = 0;
        std::string valueLine;
        std::string hintLine;
        std::vector<float> controls;
        std::vector<float> readBacks;
        std::vector<std::string> texts;
    };
    Glance glance() {
        Glance seen;
        seen.picture = editortest::digestOf(*frame(), {});
        seen.valueLine = valueLine();
        seen.hintLine = hintLine();
        for (CControl* control : editor()->controls()) seen.controls.push_back(control->getValue());
        AEffect* e = effect->getAeffect();
        for (VstInt32 k = 0; k < e->numParams; ++k) {
            seen.readBacks.push_back(e->getParameter(e, k));
            seen.texts.push_back(text(k));
        }
        return seen;
    }
    // The first few things of `seen` that differ from `reference`, in one failure; false when alike.
    static bool differ(const Glance& seen, const Glance& reference) {
        std::string what;
        if (seen.picture != reference.picture) what += " the window's picture;";
        if (seen.valueLine != reference.valueLine)
            what += " the value line '" + seen.valueLine + "' for '" + reference.valueLine + "';";
        if (seen.hintLine != reference.hintLine) what += " the hint line;";
        for (size_t i = 0; i < seen.controls.size() && i < reference.controls.size(); ++i)
            if (seen.controls[i] != reference.controls[i]) what += " control #" + std::to_string(i) + ";";
        for (size_t k = 0; k < reference.readBacks.size(); ++k) {
            if (seen.readBacks[k] != reference.readBacks[k] || seen.texts[k] != reference.texts[k])
                what += std::string(" ") + parameterIndexName(int32_t(k)) + " reads back " +
                        std::to_string(seen.readBacks[k]) + " '" + seen.texts[k] + "' for " +
                        std::to_string(reference.readBacks[k]) + " '" + reference.texts[k] + "';";
        }
        if (what.empty()) return false;
        ADD_FAILURE() << "otherwise than suspended:" << what.substr(0, 1200);
        return true;
    }

    // The mouse at `at`: a press with `buttons`, moves of `step` pixels up `moves` times, the release,
    // with `glimpse` after each event; time passes as a user's hand takes it.
    template <typename Glimpse>
    void gesture(CPoint at, int32_t buttons, int moves, int step, bool horizontal, Glimpse&& glimpse) {
        mouse(at, [](CFrame& f, CPoint& p) { f.platformOnMouseMoved(p, CButtonState(0)); });
        mouse(at, [&](CFrame& f, CPoint& p) { f.platformOnMouseDown(p, CButtonState(buttons)); });
        glimpse("press");
        pass(moves > 0 ? kIdleMs : 30);
        const int32_t held = buttons & ~kDoubleClick;
        for (int m = 0; m < moves; ++m) {
            if (horizontal) {
                at.x += step;
            } else {
                at.y -= step;
            }
            mouse(at, [&](CFrame& f, CPoint& p) { f.platformOnMouseMoved(p, CButtonState(held)); });
            glimpse("move " + std::to_string(m + 1));
            pass(kIdleMs);
        }
        mouse(at, [&](CFrame& f, CPoint& p) { f.platformOnMouseUp(p, CButtonState(held)); });
        glimpse("release");
        mouseLeaves();
    }

    void event(Run& seen, const std::string& what) {
        seen.events.push_back(what);
        seen.afterEachEvent.push_back(look(false));
    }

    void act(const Action& a, Run& seen) {
        if (a.kind == Action::kHostSet) {
            AEffect* e = effect->getAeffect();
            e->setParameter(e, a.index, a.value);
            event(seen, std::string(a.what) + " " + parameterIndexName(a.index));
            pass(a.msAfter);
            return;
        }
        CControl* control = a.control(*editor());
        ASSERT_NE(control, nullptr) << a.what;
        const CRect r = control->getViewSize();
        const CPoint at(std::floor(r.left + a.across * (r.right - r.left)), std::floor((r.top + r.bottom) / 2));
        const bool horizontal = dynamic_cast<CFocusHorizintalKnob*>(control) != nullptr;
        if (a.kind == Action::kClick) {
            mouse(at, [](CFrame& f, CPoint& p) { f.platformOnMouseMoved(p, CButtonState(0)); });
            mouse(at, [&](CFrame& f, CPoint& p) { f.platformOnMouseDown(p, CButtonState(a.buttons)); });
            event(seen, std::string(a.what) + ": press");
            pass(a.holdMs);
            mouse(at, [&](CFrame& f, CPoint& p) { f.platformOnMouseUp(p, CButtonState(a.buttons)); });
            event(seen, std::string(a.what) + ": release");
            mouseLeaves();
        } else {
            gesture(at, a.buttons, a.moves, a.step, horizontal,
                    [&](const std::string& what) { event(seen, std::string(a.what) + ": " + what); });
        }
        pass(a.msAfter);
    }
};

TEST_F(LinkedEdits, EveryEventShowsReadsBackAndSavesAsWithEachChangeAppliedAtOnce) {
    const std::vector<EditCase> cases = editCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const EditCase& c = cases[i];
        if (kSanitizedBuild && i >= 2) break;
        SCOPED_TRACE(c.name);
        const Run reference = run(c, Path::kSuspended);
        for (const Path path : {Path::kBlocksOf512, Path::kBlocksOf8192, Path::kBlocksThatVary, Path::kPaused,
                                Path::kRightAfterAResume}) {
            SCOPED_TRACE(nameOf(path));
            const Run seen = run(c, path);
            ASSERT_EQ(seen.afterEachEvent.size(), reference.afterEachEvent.size());
            for (size_t n = 0; n < seen.afterEachEvent.size(); ++n) {
                SCOPED_TRACE("after " + seen.events[n]);
                const int failuresBefore =
                    ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
                expectAlike(seen.afterEachEvent[n], reference.afterEachEvent[n], nameOf(Path::kSuspended));
                // The first event that differs says enough.
                if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() !=
                    failuresBefore)
                    break;
            }
            SCOPED_TRACE("at the end");
            expectAlike(seen.atTheEnd, reference.atTheEnd, nameOf(Path::kSuspended));
        }
    }
}

// Every control of the window (but the preset row's, the about display's and the MIDI settings'
// file dialogs) clicked, double-clicked, right-clicked, right-double-clicked and dragged, in turn,
// while the host plays blocks of 8192, against the same actions with each change applied at once: the
// window (also during each drag), the read-backs and the texts after every mouse event, and at the end
// what a save writes too.
TEST_F(LinkedEdits, EveryControlActsWhileTheHostPlaysAsWithEachChangeAppliedAtOnce) {
    struct Way {
        const char* name;
        int32_t buttons;
        bool twice;  // a double click: a plain press and release, then a second press marked as one
        int moves;
    };
    static constexpr Way kWays[] = {
        {"click", kLButton, false, 0},       {"double click", kLButton, true, 0},
        {"right click", kRButton, false, 0}, {"right double click", kRButton, true, 0},
        {"drag", kLButton, false, 3},
    };
    struct Sweep {
        std::vector<std::string> events;
        std::vector<Glance> glances;
        Run end;
    };
    auto sweep = [&](Path path) {
        start(linkedTaps(kTempoMode), path);
        Sweep seen;
        std::vector<CControl*> controls = editor()->controls();
        for (size_t i = 0; i < controls.size(); ++i) {
            if (kSanitizedBuild && i % 8 != 0) continue;
            const int32_t tag = controls[i]->getTag();
            if (tag < 0 || tag >= kAbout || tag == kMIDILoadVEK417 || tag == kMIDISaveVEK417) continue;
            // Only what the view in the window shows (the view button may switch it midway).
            if (!frame()->isChild(controls[i])) continue;
            const CRect r = controls[i]->getViewSize();
            const CPoint at(std::floor((r.left + r.right) / 2), std::floor((r.top + r.bottom) / 2));
            const bool horizontal = dynamic_cast<CFocusHorizintalKnob*>(controls[i]) != nullptr;
            for (const Way& way : kWays) {
                const std::string name = "#" + std::to_string(i) + " (tag " + std::to_string(tag) + ") " + way.name;
                // After each release, and during a drag after each move.
                auto glimpse = [&](const std::string& what) {
                    if (what == "press") return;
                    seen.events.push_back(name + ": " + what);
                    seen.glances.push_back(glance());
                };
                if (way.twice) {
                    gesture(at, way.buttons, 0, 0, horizontal, glimpse);
                    pass(60);
                }
                gesture(at, way.buttons | (way.twice ? kDoubleClick : 0), way.moves, 6, horizontal, glimpse);
                pass(150);
            }
        }
        finish(seen.end);
        return seen;
    };
    const Sweep reference = sweep(Path::kSuspended);
    const Sweep seen = sweep(Path::kBlocksOf8192);
    ASSERT_EQ(seen.glances.size(), reference.glances.size());
    for (size_t n = 0; n < seen.glances.size(); ++n) {
        SCOPED_TRACE("after " + seen.events[n]);
        if (differ(seen.glances[n], reference.glances[n])) break;
    }
    SCOPED_TRACE("at the end");
    expectAlike(seen.end.atTheEnd, reference.end.atTheEnd, nameOf(Path::kSuspended));
}

}  // namespace linkededits
