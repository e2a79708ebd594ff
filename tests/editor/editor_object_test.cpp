// The editor object: what it is before any window, what close leaves behind (every control of the
// window released exactly once, whatever the view), and how the effect's calls from other threads
// wait for the idle.
#include <gtest/gtest.h>

#include "controls/new_frame.h"
#include "editor/gui_thread.h"
#include "tests/editor/editor_window_fixture.h"

namespace editortest {
namespace {

using EditorObjectTest = EditorTest;

TEST_F(EditorObjectTest, NewEditorHasNoWindowButItsRectangleAndVersion) {
    VEK417Editor* e = editor();
    EXPECT_EQ(e->getFrame(), nullptr);
    EXPECT_TRUE(e->controls().empty());
    ERect* rect = nullptr;
    AEffect* a = effect->getAeffect();
    ASSERT_EQ(a->dispatcher(a, effEditGetRect, 0, 0, &rect, 0.0f), 1);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 583);
    EXPECT_EQ(rect->right, 870);
    EXPECT_EQ(e->editRow, 0);
    EXPECT_EQ(e->graphViewValue, 0.0f);
    EXPECT_EQ(e->shownTag, kAbout);
    EXPECT_EQ(e->shownEditRow, VEK417Editor::kNoEditRow);
    // The effect's version text is there before any window.
    EXPECT_STREQ(e->getVersionText(), "1.7.0 build 394");
    EXPECT_EQ(e->bannerLength, 32);
}

TEST_F(EditorObjectTest, CloseOnAClosedEditorChangesNothing) {
    closeWindow();
    closeWindow();
    EXPECT_EQ(frame(), nullptr);
    openWindow();
    closeWindow();
    closeWindow();
    EXPECT_EQ(frame(), nullptr);
    EXPECT_TRUE(editor()->controls().empty());
    // The editor still answers the effect's calls.
    editor()->setParameter(kGainTap0, 0.3f);
    editor()->refreshGraphBars();
    idle();
}

// The effect calls from the host's automation thread or the audio thread: nothing is shown there,
// the call waits in the mailbox for the idle, which hands it over on the GUI thread.
TEST_F(EditorObjectTest, CallsOutsideTheGuiThreadArePostedForTheIdle) {
    auto posted = [this] {
        int count = 0;
        editor()->refreshMailbox().drain([&count](const tapestrine::editor::EditorMailbox::Item&) { ++count; });
        return count;
    };
    openWindow();
    editor()->setParameter(kGainTap0, 0.3f);
    editor()->refreshGraphBars();
    editor()->showTempoDigits(0.5f);
    editor()->refreshLfoRate();
    EXPECT_EQ(posted(), 4);

    editor()->setParameter(kGainTap0, 0.3f);
    idle();
    EXPECT_EQ(posted(), 0);

    {
        tapestrine::editor::GuiThreadScope gui;
        editor()->setParameter(kGainTap0, 0.3f);
        editor()->refreshGraphBars();
    }
    EXPECT_EQ(posted(), 0);
}

// The effect's MIDI handling asks which parameter the mouse is editing: the frame's edit gestures
// say it, translated from the control's tag; closing the window ends any edit.
TEST_F(EditorObjectTest, EditedParameterFollowsTheFramesEditGestures) {
    EXPECT_EQ(editor()->getEditedParameter(), kNumParams);
    openWindow();
    host.clear();
    NewFrame* window = editor()->newFrame();
    window->beginEdit(kGainTap3Display);
    EXPECT_EQ(editor()->getEditedParameter(), kGainTap3);
    window->endEdit(kGainTap3Display);
    EXPECT_EQ(editor()->getEditedParameter(), kNumParams);
    window->beginEdit(kInputGain);
    EXPECT_EQ(editor()->getEditedParameter(), kInputGain);
    // The gesture also reached the host.
    EXPECT_EQ(host.count(audioMasterBeginEdit), 2u);
    closeWindow();
    EXPECT_EQ(editor()->getEditedParameter(), kNumParams);
}

}  // namespace
}  // namespace editortest
