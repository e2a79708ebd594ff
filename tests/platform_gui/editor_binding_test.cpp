// AEffGUIEditor between a real AudioEffect and a frame: edit gestures reach the host with their
// index when it is one of the effect's parameters, the frame's idle does not re-enter itself,
// doIdleStuff is rate-limited on the tick count across its wrap-around, keys and the wheel reach
// the frame's views, close releases everything.
#include <gtest/gtest.h>

#include "platform/gui/aeffguieditor.h"
#include "platform/vst/audioeffectx.h"
#include "tests/platform_gui/gui_fixture.h"
#include "tests/support/recording_host.h"

namespace {

using namespace guitest;

class TestEffect : public AudioEffectX {
public:
    explicit TestEffect(audioMasterCallback host) : AudioEffectX(host, 1, 4) {}
    void processReplacing(float**, float**, VstInt32) override {}
};

// An editor whose open builds a headless frame with one logging view, and whose idle is logged.
class TestEditor : public AEffGUIEditor {
public:
    TestEditor(AudioEffect* effect, EventLog& log, ViewCounter& counter)
        : AEffGUIEditor(effect), log(log), counter(counter) {
        rect = ERect{0, 0, 583, 870};
    }
    bool open(void* ptr) override {
        AEffGUIEditor::open(ptr);
        frame = new CFrame(CRect(0, 0, 870, 583), ptr, this);
        view = new LoggingView(CRect(0, 0, 50, 50), "view", log, &counter);
        view->setWantsFocus(true);
        frame->addView(view);
        return true;
    }
    void idle() override {
        log.push_back("editor idle");
        AEffGUIEditor::idle();
    }
    LoggingView* view = nullptr;

private:
    EventLog& log;
    ViewCounter& counter;
};

struct EditorBindingTest : ::testing::Test {
    RecordingHost host;
    ScopedManualClock time{1000};
    EventLog log;
    ViewCounter counter;
    TestEffect effect{host.callback()};
    TestEditor* editor = new TestEditor(&effect, log, counter);

    EditorBindingTest() {
        effect.setEditor(editor);  // the effect deletes it
        AEffGUIEditor::setIdleRate(100);
    }
};

TEST_F(EditorBindingTest, RectangleAndOpenState) {
    ERect* rect = nullptr;
    ASSERT_TRUE(editor->getRect(&rect));
    EXPECT_EQ(rect->right, 870);
    EXPECT_EQ(rect->bottom, 583);
    EXPECT_FALSE(editor->getRect(nullptr));
    EXPECT_FALSE(editor->isOpen());
    editor->idle();  // closed: nothing to do, nothing breaks
    ASSERT_TRUE(editor->open(nullptr));
    EXPECT_TRUE(editor->isOpen());
    EXPECT_EQ(editor->getFrame()->getEditor(), editor);
    editor->close();
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(counter.alive(), 0);
    editor->close();  // twice is the same as once
}

TEST_F(EditorBindingTest, EditGesturesReachTheHostForTheEffectsParametersOnly) {
    editor->open(nullptr);
    for (int32_t index : {0, 3, 4, 429, -1}) {
        editor->getFrame()->beginEdit(index);
        editor->getFrame()->endEdit(index);
    }
    std::vector<VstInt32> begun, ended;
    for (const HostCall& call : host.callsOf(audioMasterBeginEdit)) begun.push_back(call.index);
    for (const HostCall& call : host.callsOf(audioMasterEndEdit)) ended.push_back(call.index);
    EXPECT_EQ(begun, (std::vector<VstInt32>{0, 3}));
    EXPECT_EQ(ended, (std::vector<VstInt32>{0, 3}));
    editor->close();
}

// A view that asks for idle stuff from inside the frame's idle, as a control tracking the mouse
// does from its handlers, and counts how deep the frame's repaint is nested.
class IdleAskingView : public CView {
public:
    explicit IdleAskingView(AEffGUIEditor* editor) : CView(CRect(60, 60, 70, 70)), editor(editor) {}
    void draw(CDrawContext*) override {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        editor->doIdleStuff();
        --depth;
        setDirty(false);
    }
    AEffGUIEditor* editor;
    int depth = 0;
    int maxDepth = 0;
};

TEST_F(EditorBindingTest, IdleStuffFromInsideIdleDoesNotReenterTheFrame) {
    editor->open(nullptr);
    auto* asking = new IdleAskingView(editor);
    editor->getFrame()->addView(asking);
    time.clock.advance(500);
    editor->idle();
    // The editor's own idle ran again from inside, the frame's repaint did not start again.
    EXPECT_EQ(std::count(log.begin(), log.end(), "editor idle"), 2);
    EXPECT_EQ(asking->maxDepth, 1);
    editor->close();
}

TEST_F(EditorBindingTest, IdleStuffIsRateLimitedAcrossTheTickCountWrap) {
    editor->open(nullptr);
    time.clock.set(0xFFFFFFFFu - 30);
    struct Step {
        uint32_t advance;
        bool runs;
    };
    // 100 ms apart at least; the count wraps between the second and the third call.
    const Step steps[] = {{0, true}, {50, false}, {60, true}, {99, false}, {1, true}, {0, false}};
    for (const Step& step : steps) {
        time.clock.advance(step.advance);
        log.clear();
        editor->doIdleStuff();
        EXPECT_EQ(!log.empty(), step.runs) << "at " << time.clock.tickCountMs();
    }
    AEffGUIEditor::setIdleRate(0);
    log.clear();
    editor->doIdleStuff();
    editor->doIdleStuff();
    EXPECT_EQ(log.size(), 2u);
    AEffGUIEditor::setIdleRate(100);
    editor->close();
}

TEST_F(EditorBindingTest, HostKeysAndWheelReachTheFrame) {
    VstKeyCode key{0, VKEY_RIGHT, 0};
    EXPECT_FALSE(editor->onKeyDown(key));  // closed
    EXPECT_FALSE(editor->onWheel(1.0f));
    editor->open(nullptr);
    EXPECT_FALSE(editor->onKeyDown(key));  // no focus view
    CPoint p(10, 10);
    editor->getFrame()->platformOnMouseDown(p, kLButton);
    editor->getFrame()->platformOnMouseUp(p, kLButton);
    EXPECT_TRUE(editor->onKeyDown(key));
    EXPECT_FALSE(editor->onKeyUp(key));
    EXPECT_TRUE(editor->onWheel(-1.0f));
    EXPECT_EQ(log.back(), "view wheel -1");
    editor->close();
}

TEST_F(EditorBindingTest, KnobModeIsSharedByEveryEditor) {
    editor->setKnobMode(kLinearMode);
    const VSTGUIEditorInterface& asInterface = *editor;
    EXPECT_EQ(asInterface.getKnobMode(), kLinearMode);
    editor->setKnobMode(kCircularMode);
    EXPECT_EQ(editor->getKnobMode(), kCircularMode);
}

TEST_F(EditorBindingTest, AnEditorDeletedWhileOpenClosesItsFrame) {
    editor->open(nullptr);
    effect.setEditor(nullptr);
    delete editor;
    EXPECT_EQ(counter.alive(), 0);
}

}  // namespace
