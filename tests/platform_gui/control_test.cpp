// CControl's contract with its listener and frame: the order of an edit gesture, setValue that
// tells nobody, the reset to default on exactly left + control, the dirty rule, tag changes and
// sub-listeners.
#include <gtest/gtest.h>

#include "tests/platform_gui/gui_fixture.h"

namespace {

using namespace guitest;

// The control is added to the frame here, and the destructor only closes the frame, so a test that
// takes the control out of the frame must forget it itself, as OutsideAFrameOnlyTheListenerHears
// does. Listener and editor write to the same EventLog, so one log shows how their calls
// interleave.
struct ControlTest : ::testing::Test {
    EventLog log;
    LoggingListener listener{log};
    LoggingEditor editor{log};
    CFrame* frame = makeHeadlessFrame(&editor, 100, 100);
    CControl* control = new CControl(CRect(0, 0, 10, 10), &listener, 7);

    ControlTest() { frame->addView(control); }
    ~ControlTest() override { frame->close(); }
};

// The expected order nests: listener begin before editor begin, editor end before listener end.
// The changed line carries 0.25 because setValue stored it earlier without logging anything.
TEST_F(ControlTest, EditGestureReachesListenerAndEditorInOrder) {
    control->beginEdit();
    control->setValue(0.25f);
    control->valueChanged();
    control->endEdit();
    EXPECT_EQ(log, (EventLog{"listener begin 7", "editor begin 7", "listener changed 7 0.25", "editor end 7",
                             "listener end 7"}));
}

TEST_F(ControlTest, OutsideAFrameOnlyTheListenerHears) {
    // Passing false leaves the control alive, so it is forgotten at the end of the test. With no
    // frame there is no editor to tell, and the value reads 0 because nothing was set.
    frame->removeView(control, false);
    control->beginEdit();
    control->valueChanged();
    control->endEdit();
    EXPECT_EQ(log, (EventLog{"listener begin 7", "listener changed 7 0", "listener end 7"}));
    control->forget();
}

TEST_F(ControlTest, SetValueClampsAndTellsNobody) {
    control->setMin(-1.0f);
    control->setMax(1.0f);
    // Each pair is an input and the value stored for the range -1 to 1: 2 clamps to 1, -3 clamps
    // to -1, and 1 sits on the edge and stays.
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {2.0f, 1.0f}, {-3.0f, -1.0f}, {1.0f, 1.0f}};
    for (auto [in, stored] : cases) {
        control->setValue(in);
        EXPECT_EQ(control->getValue(), stored) << in;
    }
    EXPECT_TRUE(log.empty());
    // bounceValue puts a value stored around the range back into it.
    control->setMax(0.5f);
    // The last stored value, 1, now lies above the new max of 0.5, so bounceValue pulls it down to
    // 0.5.
    control->bounceValue();
    EXPECT_EQ(control->getValue(), 0.5f);
}

TEST_F(ControlTest, DefaultValueOnlyOnExactlyLeftPlusControl) {
    control->setDefaultValue(0.5f);
    // None of these is exactly left plus control: left alone, left plus control with shift added,
    // control without a button, right plus control, and left plus control as a double click. Each
    // one returns false and logs nothing.
    const int32_t others[] = {kLButton, kLButton | kControl | kShift, kControl, kRButton | kControl,
                              kLButton | kControl | kDoubleClick};
    for (int32_t buttons : others) {
        EXPECT_FALSE(control->checkDefaultValue(buttons)) << buttons;
    }
    EXPECT_TRUE(log.empty());

    control->setValue(0.9f);
    control->setDirty(false);
    // From 0.9, left plus control stores the default 0.5 through a full edit gesture, so the log
    // matches a gesture made by hand.
    EXPECT_TRUE(control->checkDefaultValue(kLButton | kControl));
    EXPECT_EQ(control->getValue(), 0.5f);
    EXPECT_EQ(log, (EventLog{"listener begin 7", "editor begin 7", "listener changed 7 0.5", "editor end 7",
                             "listener end 7"}));

    // Already showing the default: the gesture runs, the listener hears no change.
    log.clear();
    control->setDirty(false);
    EXPECT_TRUE(control->checkDefaultValue(kLButton | kControl));
    EXPECT_EQ(log, (EventLog{"listener begin 7", "editor begin 7", "editor end 7", "listener end 7"}));
}

TEST_F(ControlTest, DirtyWhileTheValueDiffersFromTheValueLastDrawn) {
    // After the first redraw the control is clean; setValue(0.3) then makes it dirty because 0.3
    // differs from the value last drawn.
    frame->redrawInvalid();
    EXPECT_FALSE(control->isDirty());
    control->setValue(0.3f);
    EXPECT_TRUE(control->isDirty());
    control->setDirty(false);  // drawn with 0.3
    EXPECT_FALSE(control->isDirty());
    EXPECT_EQ(control->getOldValue(), 0.3f);
    control->setDirty(true);  // forced, whatever the value
    EXPECT_TRUE(control->isDirty());
    frame->redrawInvalid();
    EXPECT_FALSE(control->isDirty());
    // A value of -1 is forced dirty too.
    control->setMin(-1.0f);
    control->setValue(-1.0f);
    control->setDirty(false);
    control->setDirty(true);
    EXPECT_TRUE(control->isDirty());
}

// TagWatcher logs tag changes and value changes under its own prefixes. It serves first as the
// main listener, to see tag events, and then as a sub-listener.
class TagWatcher : public CControlListener {
public:
    explicit TagWatcher(EventLog& log) : log(log) {}
    void valueChanged(CControl* c) override { log.push_back("sub changed " + std::to_string(c->getTag())); }
    void controlTagWillChange(CControl* c) override { log.push_back("will " + std::to_string(c->getTag())); }
    void controlTagDidChange(CControl* c) override { log.push_back("did " + std::to_string(c->getTag())); }

private:
    EventLog& log;
};

TEST_F(ControlTest, TagChangesAndSubListeners) {
    TagWatcher watcher(log);
    // Tag events go to the main listener: "will" carries the old tag 7 and "did" the new tag 9.
    control->setListener(&watcher);
    control->setTag(9);
    EXPECT_EQ(log, (EventLog{"will 7", "did 9"}));
    control->setListener(&listener);
    log.clear();
    control->addSubListener(&watcher);
    control->addSubListener(&watcher);  // once only
    control->valueChanged();
    // The main listener is told first and the sub-listener after it, both already seeing tag 9.
    // There is one "sub changed" line even though the watcher was added twice.
    EXPECT_EQ(log, (EventLog{"listener changed 9 0", "sub changed 9"}));
    control->removeSubListener(&watcher);
    log.clear();
    control->valueChanged();
    EXPECT_EQ(log, (EventLog{"listener changed 9 0"}));
}

TEST_F(ControlTest, TypeNamesFollowTheClassChain) {
    // A control counts as a CView but not as a CFrame, and a null name matches nothing. newCopy on
    // a plain CControl gives null.
    EXPECT_TRUE(control->isTypeOf("CControl"));
    EXPECT_TRUE(control->isTypeOf("CView"));
    EXPECT_FALSE(control->isTypeOf("CFrame"));
    EXPECT_FALSE(control->isTypeOf(nullptr));
    EXPECT_TRUE(frame->isTypeOf("CFrame"));
    EXPECT_TRUE(frame->isTypeOf("CView"));
    EXPECT_EQ(control->newCopy(), nullptr);
}

TEST_F(ControlTest, IdleStuffFromAControlReachesTheEditor) {
    // A control inside a frame reaches the editor's idle through doIdleStuff, which is logged as
    // "editor idle".
    control->doIdleStuff();
    EXPECT_EQ(log, (EventLog{"editor idle"}));
}

}  // namespace
