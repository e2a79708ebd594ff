// Drags through the open editor's frame as the window system delivers them (press, moves with the
// button held, release): a drag belongs to the control its press started on, or to no control when
// the press started on none or the control finished with it at once; closing the window in the
// middle of a drag still ends the host's gesture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_edit_fixture.h"

namespace {

using edittest::EditTest;

struct EditorDragTest : EditTest {
    // The centre of the control with tag that is in the frame.
    CPoint centreOf(int32_t tag) {
        for (int32_t i = 0; i < frame()->getNbViews(); ++i) {
            auto* control = dynamic_cast<CControl*>(frame()->getView(i));
            if (control && control->getTag() == tag) {
                const CRect r = control->getViewSize();
                return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            }
        }
        ADD_FAILURE() << "no control with tag " << tag;
        return CPoint(-100, -100);
    }
    std::vector<float> hostValues() const {
        std::vector<float> values;
        AEffect* e = effect->getAeffect();
        for (VstInt32 i = 0; i < e->numParams; ++i) values.push_back(e->getParameter(e, i));
        return values;
    }
    CMouseEventResult press(CPoint at, int32_t buttons = kLButton) {
        frame()->platformOnMouseMoved(at, CButtonState(0));
        return frame()->platformOnMouseDown(at, CButtonState(buttons));
    }
    void dragThrough(const std::vector<CPoint>& points, int32_t buttons = kLButton) {
        for (CPoint p : points) frame()->platformOnMouseMoved(p, CButtonState(buttons));
    }
    void release(CPoint at) { frame()->platformOnMouseUp(at, CButtonState(kLButton)); }
};

// Each case: where the press lands, and a path across controls with the button held. Whatever the
// press did itself, the moves and the release add no host call and change no parameter.
TEST_F(EditorDragTest, DragsThatNoControlTookChangeNothing) {
    struct Case {
        std::string name;
        CPoint start;
        int32_t buttons;
        bool pressOnBackground;
        std::vector<int32_t> path;  // tags whose centres the drag crosses, in order
    };
    std::vector<Case> cases = {
        {"background down the delay-time column", CPoint(240, 190), kLButton, true, {}},
        {"background down the resonance column", CPoint(578, 190), kLButton, true, {}},
        {"background across the top section", CPoint(20, 140), kLButton, true, {kInputGain, kOutputMix, kOutputGain}},
        {"down from the gain column's header", CPoint(141, 182), kLButton, false, {}},
        {"a double-click reset, then a small move", CPoint(), kLButton | kDoubleClick, false, {}},
        {"a right press on a knob", CPoint(), kRButton, false, {}},
    };
    for (int i = 0; i < 8; ++i) {
        cases[0].path.push_back(kDelayTimeTap0 + i);
        cases[1].path.push_back(kResoBandFilter0 + i);
        cases[3].path.push_back(kGainTap0 + i);
    }
    cases[4].start = centreOf(kGainTap0 + 2);
    cases[4].path = {kGainTap0 + 2};
    cases[5].start = centreOf(kGainTap0 + 3);
    cases[5].path = {kGainTap0 + 3, kGainTap0 + 4};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moved off the defaults first, so that a drag to 0 or 1 could not go unseen.
        for (int i = 0; i < 8; ++i) {
            plainSet(kDelayTimeTap0 + i, 0.3f);
            plainSet(kResoBandFilter0 + i, 0.3f);
            plainSet(kGainTap0 + i, 0.3f);
        }
        clearHost();
        const CMouseEventResult pressed = press(c.start, c.buttons);
        if (c.pressOnBackground) {
            EXPECT_EQ(pressed, kMouseEventNotHandled);
            EXPECT_TRUE(host.calls().empty());
        }
        const std::vector<float> afterPress = hostValues();
        const size_t callsAfterPress = host.calls().size();

        std::vector<CPoint> path;
        for (int32_t tag : c.path) {
            CPoint p = centreOf(tag);
            path.push_back(p);
            path.push_back(CPoint(p.x + 3, p.y + 3));
        }
        dragThrough(path, c.buttons & ~kDoubleClick);
        release(path.empty() ? c.start : path.back());
        idle();

        EXPECT_EQ(hostValues(), afterPress);
        EXPECT_EQ(host.calls().size(), callsAfterPress);
    }
}

TEST_F(EditorDragTest, ADragThatLeavesItsKnobKeepsActingOnItUntilTheRelease) {
    const std::vector<float> before = hostValues();
    CPoint at = centreOf(kGainTap0);
    ASSERT_EQ(press(at), kMouseEventHandled);
    // Up (the knob rises), then across the gain knobs of the other taps and the resonance column.
    std::vector<CPoint> path = {CPoint(at.x, at.y - 40)};
    for (int i = 1; i < 8; ++i) path.push_back(centreOf(kGainTap0 + i));
    for (int i = 0; i < 8; ++i) path.push_back(centreOf(kResoBandFilter0 + i));
    dragThrough(path);
    release(path.back());

    EXPECT_EQ(editGestures(), (std::vector<int32_t>{kGainTap0, -kGainTap0 - 1}));
    ASSERT_FALSE(automations().empty());
    for (const auto& [index, value] : automations()) EXPECT_EQ(index, kGainTap0);
    std::vector<float> after = hostValues();
    EXPECT_GT(after[kGainTap0], before[kGainTap0]);
    after[kGainTap0] = before[kGainTap0];
    EXPECT_EQ(after, before);
}

// Closing the window while a control still holds the press: its gesture ends at the host, once.
TEST_F(EditorDragTest, ClosingDuringADragEndsItsGesture) {
    struct Case {
        std::string name;
        int32_t tag;
    };
    const Case cases[] = {
        {"rotary knob", kGainTap0},
        {"delay bar", kDelayTimeTap0 + 1},
        {"resonance knob", kResoBandFilter0 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!frame()) openWindow();
        clearHost();
        const CPoint at = centreOf(c.tag);
        ASSERT_EQ(press(at), kMouseEventHandled);
        dragThrough({CPoint(at.x + 30, at.y - 2)});  // stays on the control: a bar follows the mouse
        closeWindow();
        EXPECT_EQ(editGestures(), (std::vector<int32_t>{c.tag, -c.tag - 1}));
        // And the effect's MIDI handling no longer leaves that parameter alone.
        EXPECT_EQ(editor()->getEditedParameter(), VstInt32{kNumParams});
    }
}

}  // namespace
