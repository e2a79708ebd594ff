// The editor object: what it is before any window, what close leaves behind (every control of the window released
// exactly once, whatever the view), and how the effect's calls from other threads wait for the idle.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "controls/new_frame.h"
#include "editor/cdelay_time_volume.h"
#include "editor/gui_thread.h"
#include "platform/gui/cbitmap.h"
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
    EXPECT_EQ(e->rows.editRow, 0);
    EXPECT_EQ(e->graph.graphViewValue, 0.0f);
    EXPECT_EQ(e->readouts.shownTag, kAbout);
    EXPECT_EQ(e->rows.shownEditRow, VEK417Editor::kNoEditRow);
    // The effect's version text is there before any window.
    EXPECT_STREQ(e->getVersionText(), "1.7.0 build 394");
    EXPECT_EQ(e->readouts.bannerLength, 32);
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

// Close must give back the frame's reference of every control in the frame and the editor's of every control the view
// keeps out of it, once each: two references of the test's own survive it exactly (a third would be a leak, one a
// release too many).
TEST_F(EditorObjectTest, CloseReleasesEveryControlExactlyOnceInEveryView) {
    struct Case {
        float view;
        int8_t row;
    };
    const Case cases[] = {{0.0f, 0}, {0.0f, 7}, {1.0f, 3}, {0.0f, 10}, {1.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " row " << int(c.row));
        editor()->graph.graphViewValue = c.view;
        editor()->rows.editRow = c.row;
        openWindow();
        const std::vector<CControl*> made = editor()->controls();
        ASSERT_EQ(made.size(), 401u);
        ASSERT_EQ(std::set<CControl*>(made.begin(), made.end()).size(), 401u);
        std::set<CBitmap*> bitmaps;
        for (CControl* control : made) {
            control->remember();
            control->remember();
            if (CBitmap* b = control->getBackground(); b && b != editor()->backgroundBitmap) bitmaps.insert(b);
        }
        for (CBitmap* b : bitmaps) b->remember();
        CFrame* window = frame();
        window->remember();

        closeWindow();
        EXPECT_EQ(frame(), nullptr);
        EXPECT_TRUE(editor()->controls().empty());
        EXPECT_EQ(window->getNbReference(), 1);
        window->forget();
        int wrong = 0;
        for (CControl* control : made) {
            if (control->getNbReference() != 2) ++wrong;
            EXPECT_FALSE(control->isAttached());
        }
        EXPECT_EQ(wrong, 0);
        for (CControl* control : made) {
            control->forget();
            control->forget();
        }
        // With the controls gone, the window's images are gone too: only the test holds them.
        for (CBitmap* b : bitmaps) {
            EXPECT_EQ(b->getNbReference(), 1) << b->getResourceId();
            b->forget();
        }
        EXPECT_EQ(editor()->backgroundBitmap->getNbReference(), 1);
    }
}

// The effect calls from the host's automation thread or the audio thread: nothing is shown there, the call waits in the
// mailbox for the idle, which hands it over on the GUI thread.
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

// A posted refresh reaches the tap bars in the next idle, which also draws it.
TEST_F(EditorObjectTest, PostedRefreshReachesTheTapBarsAtTheIdle) {
    editor()->graph.graphViewValue = 1.0f;
    openWindow();
    idle(2);
    CDelayTimeVolume* bar = editor()->graph.delayBars[2];
    ASSERT_FALSE(bar->isDirty());
    // A bar that no longer shows the effect's value: the refresh puts it back, which redraws it.
    const auto putOutOfStep = [&] {
        bar->setVolume(effect->getParameterInternal(kGainTap0 + 2) > 0.5f ? 0.0f : 1.0f);
        frame()->redrawInvalid();
        ASSERT_FALSE(bar->isDirty());
    };
    const auto refreshOnGuiThread = [&] {
        tapestrine::editor::GuiThreadScope gui;
        editor()->refreshGraphBars();
    };

    putOutOfStep();
    editor()->refreshGraphBars();
    EXPECT_FALSE(bar->isDirty()) << "acted on the calling thread";
    idle();
    EXPECT_FALSE(bar->isDirty()) << "drawn by the idle";
    refreshOnGuiThread();
    EXPECT_FALSE(bar->isDirty()) << "the idle left the bar out of step";

    // Inside the GUI thread's own work the same call acts at once.
    putOutOfStep();
    refreshOnGuiThread();
    EXPECT_TRUE(bar->isDirty());
}

// A host's value from its own thread is in the picture after the very next idle.
TEST_F(EditorObjectTest, AHostValueIsDrawnAtTheNextIdle) {
    struct Case {
        const char* name;
        int32_t parameter;
        float value;
    };
    const Case cases[] = {
        {"input gain knob", kInputGain, 0.3f},
        {"gain knob of tap 3", kGainTap0 + 2, 0.9f},
        {"on button of tap 2", kOnOffTap0 + 1, 1.0f},
    };
    openWindow();
    idle(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CControl* control = nullptr;
        for (CControl* candidate : editor()->controls())
            if (!control && candidate->getTag() == c.parameter && candidate->isAttached()) control = candidate;
        ASSERT_NE(control, nullptr);
        const Marker before = markerShownOf(control);
        AEffect* e = effect->getAeffect();
        ASSERT_NE(e->getParameter(e, c.parameter), c.value);
        e->setParameter(e, c.parameter, c.value);  // the test's thread is not the editor's: posted
        EXPECT_EQ(markerShownOf(control), before);
        idle();
        EXPECT_NE(markerShownOf(control), before);
    }
}

// Opening the window changes no parameter, so the host hears of no edit gesture.
TEST_F(EditorObjectTest, OpeningTheWindowSendsNoEditGesture) {
    host.clear();
    openWindow();
    idle(2);
    EXPECT_EQ(host.count(audioMasterBeginEdit), 0u);
    EXPECT_EQ(host.count(audioMasterEndEdit), 0u);
    EXPECT_EQ(host.count(audioMasterAutomate), 0u);
}

// The effect's MIDI handling asks which parameter the mouse is editing: the frame's edit gestures say it, translated
// from the control's tag; closing the window ends any edit.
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
