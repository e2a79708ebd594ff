// The frame as its views see it: who owns a view, which view is under a point, where mouse,
// wheel and key events go (capture after a handled press, hover enter and exit, keyboard focus),
// and which regions are repainted in which order.
#include <gtest/gtest.h>

#include "platform/gui/cbitmap.h"
#include "platform/gui/platform_surface.h"
#include "tests/platform_gui/gui_fixture.h"

namespace {

using namespace guitest;

struct FrameTest : ::testing::Test {
    EventLog log;
    ViewCounter counter;
    CFrame* frame = makeHeadlessFrame(nullptr, 100, 100);

    ~FrameTest() override {
        if (frame) frame->close();
    }
    LoggingView* add(const CRect& r, const std::string& name) {
        auto* view = new LoggingView(r, name, log, &counter);
        frame->addView(view);
        return view;
    }
    EventLog take() {
        EventLog taken;
        taken.swap(log);
        return taken;
    }
    CMouseEventResult down(CCoord x, CCoord y, int32_t buttons = kLButton) {
        CPoint p(x, y);
        return frame->platformOnMouseDown(p, buttons);
    }
    void move(CCoord x, CCoord y, int32_t buttons = 0) {
        CPoint p(x, y);
        frame->platformOnMouseMoved(p, buttons);
    }
    void up(CCoord x, CCoord y) {
        CPoint p(x, y);
        frame->platformOnMouseUp(p, kLButton);
    }
};

TEST_F(FrameTest, AddingHandsTheReferenceOverAndCloseReleasesEveryViewOnce) {
    LoggingView* kept = add(CRect(0, 0, 10, 10), "kept");
    LoggingView* removedKept = add(CRect(0, 0, 10, 10), "removedKept");
    LoggingView* removedReleased = add(CRect(0, 0, 10, 10), "removedReleased");
    EXPECT_EQ(kept->getNbReference(), 1);
    EXPECT_EQ(kept->getFrame(), frame);

    // Adding a child again changes nothing.
    EXPECT_TRUE(frame->addView(kept));
    EXPECT_EQ(frame->getNbViews(), 3);
    EXPECT_EQ(kept->getNbReference(), 1);

    // Taken out without release: the caller owns it again, outside the frame.
    EXPECT_TRUE(frame->removeView(removedKept, false));
    EXPECT_EQ(removedKept->getFrame(), nullptr);
    EXPECT_EQ(counter.destroyed, 0);
    EXPECT_TRUE(frame->removeView(removedReleased));
    EXPECT_EQ(counter.destroyed, 1);
    EXPECT_FALSE(frame->removeView(removedReleased));  // not a child any more: nothing

    // Put back and closed with the rest: each view goes exactly once.
    frame->addView(removedKept);
    frame->close();
    frame = nullptr;
    EXPECT_EQ(counter.created, 3);
    EXPECT_EQ(counter.destroyed, 3);
}

TEST_F(FrameTest, BackgroundBitmapsAreHeldWhileShown) {
    TestBitmaps bitmaps;
    auto* bitmap = new CBitmap(kBackgroundId);
    LoggingView* view = add(CRect(0, 0, 10, 10), "v");
    view->setBackground(bitmap);
    frame->setBackground(bitmap);
    EXPECT_EQ(bitmap->getNbReference(), 3);
    view->setBackground(bitmap);  // the same one again: no extra reference
    EXPECT_EQ(bitmap->getNbReference(), 3);
    view->setBackground(nullptr);
    EXPECT_EQ(bitmap->getNbReference(), 2);
    view->setBackground(bitmap);
    frame->close();  // frame and view give theirs back
    frame = nullptr;
    EXPECT_EQ(bitmap->getNbReference(), 1);
    bitmap->forget();
}

TEST_F(FrameTest, ViewAtAPointIsTheTopmostVisibleChild) {
    LoggingView* low = add(CRect(0, 0, 50, 50), "low");
    LoggingView* high = add(CRect(20, 20, 60, 60), "high");
    struct Case {
        CPoint at;
        CView* expected;
    };
    const Case cases[] = {
        {{10, 10}, low},  {{30, 30}, high},    {{59, 59}, high}, {{60, 60}, nullptr},  // right/bottom edge outside
        {{20, 20}, high}, {{80, 10}, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(frame->getViewAt(c.at), c.expected) << c.at.x << "," << c.at.y;

    high->setVisible(false);
    EXPECT_EQ(frame->getViewAt(CPoint(30, 30)), low);
    high->setVisible(true);
    // Bringing the lower one to the front changes the answer and keeps its single reference.
    EXPECT_TRUE(frame->bringToFront(low));
    EXPECT_EQ(frame->getViewAt(CPoint(30, 30)), low);
    EXPECT_EQ(low->getNbReference(), 1);
    EXPECT_EQ(frame->getView(1), low);
}

TEST_F(FrameTest, PressResultDecidesWhoGetsTheMovesAndTheRelease) {
    struct Case {
        CMouseEventResult result;
        EventLog expected;  // from the press to the release, both included
    };
    const Case cases[] = {
        {kMouseEventHandled, {"a down 2", "a moved 90,90", "a moved 91,91", "a up"}},
        {kMouseDownEventHandledButDontNeedMovedOrUpEvents, {"a down 2"}},
        {kMouseEventNotHandled, {"a down 2"}},
        {kMouseEventNotImplemented, {"a down 2"}},
    };
    // b lies where the drag goes: a drag is never b's, whatever a answered.
    add(CRect(80, 80, 100, 100), "b");
    for (const Case& c : cases) {
        LoggingView* a = add(CRect(0, 0, 20, 20), "a");
        a->setMouseEnabled(true);
        a->downResult = c.result;
        move(5, 5);
        take();
        down(5, 5);
        move(90, 90, kLButton);  // far outside the view, button held, over b
        move(91, 91, kLButton);
        up(91, 91);
        EventLog events = take();
        // Hover bookkeeping after the release (leaving a, entering b) is another test's business.
        const auto release = std::find(events.begin(), events.end(), "a up");
        events.erase(release != events.end() ? release + 1 : std::find(events.begin(), events.end(), "a exited"),
                     events.end());
        EXPECT_EQ(events, c.expected) << c.result;
        frame->removeView(a);
        move(50, 50);
    }
    // A press on the background: the drag over b reaches nobody, and b is entered at the release.
    take();
    down(50, 50);
    move(90, 90, kLButton);
    EXPECT_EQ(take(), EventLog{});
    up(90, 90);
    EXPECT_EQ(take(), (EventLog{"b entered"}));
}

TEST_F(FrameTest, ClosingEndsTheEditGesturesStillOpen) {
    struct RecordingEditor : VSTGUIEditorInterface {
        EventLog& log;
        explicit RecordingEditor(EventLog& log) : log(log) {}
        void beginEdit(int32_t index) override { log.push_back("begin " + std::to_string(index)); }
        void endEdit(int32_t index) override { log.push_back("end " + std::to_string(index)); }
    } editor(log);
    CFrame* edited = makeHeadlessFrame(&editor, 100, 100);
    edited->beginEdit(3);
    edited->beginEdit(7);
    edited->beginEdit(9);
    edited->endEdit(7);
    edited->close();
    EXPECT_EQ(take(), (EventLog{"begin 3", "begin 7", "begin 9", "end 7", "end 9", "end 3"}));
}

TEST_F(FrameTest, ClicksSkipViewsThatTakeNoMouseAndStopAtTheFirstTaker) {
    add(CRect(0, 0, 50, 50), "low");
    LoggingView* cover = add(CRect(0, 0, 50, 50), "cover");
    cover->setMouseEnabled(false);
    EXPECT_EQ(down(10, 10), kMouseEventHandled);
    up(10, 10);
    EventLog events = take();
    EXPECT_EQ(events[0], "low down 2");

    cover->setMouseEnabled(true);
    cover->downResult = kMouseEventNotHandled;
    EXPECT_EQ(down(10, 10, kLButton | kShift), kMouseEventNotHandled);
    EXPECT_EQ(take(), (EventLog{"cover down 18"}));
    // Over the background nobody answers.
    EXPECT_EQ(down(80, 80), kMouseEventNotHandled);
}

TEST_F(FrameTest, HoverExitsTheOldViewBeforeEnteringTheNewOne) {
    add(CRect(0, 0, 20, 20), "knob");
    add(CRect(20, 0, 40, 20), "switch");
    move(5, 5);
    move(25, 5);
    move(80, 80);
    CPoint outside(200, 200);
    move(5, 5);
    frame->platformOnMouseExited(outside, 0);
    EXPECT_EQ(take(), (EventLog{"knob entered", "knob moved 5,5", "knob exited", "switch entered", "switch moved 25,5",
                                "switch exited", "knob entered", "knob moved 5,5", "knob exited"}));
}

TEST_F(FrameTest, NoHoverChangesWhileAPressIsCapturedAndARecheckAtRelease) {
    add(CRect(0, 0, 20, 20), "bar1");
    add(CRect(20, 0, 40, 20), "bar2");
    move(5, 5);
    down(5, 5);
    move(25, 5, kLButton);  // paints across: bar1 keeps the moves, nobody enters or leaves
    up(25, 5);
    EXPECT_EQ(take(), (EventLog{"bar1 entered", "bar1 moved 5,5", "bar1 down 2", "bar1 moved 25,5", "bar1 up",
                                "bar1 exited", "bar2 entered"}));
}

TEST_F(FrameTest, AViewThatDropsItselfWhilePressedIsNotUsedAfterwards) {
    LoggingView* self = add(CRect(0, 0, 20, 20), "self");
    self->onDown = [this, self] { frame->removeView(self); };
    EXPECT_EQ(down(5, 5), kMouseEventHandled);
    move(6, 6, kLButton);
    up(6, 6);
    EXPECT_EQ(counter.destroyed, 1);
    EXPECT_EQ(take(), (EventLog{"self down 2"}));
}

TEST_F(FrameTest, FocusMovesOnClicksAndKeysGoToTheFocusView) {
    LoggingView* a = add(CRect(0, 0, 20, 20), "a");
    LoggingView* b = add(CRect(20, 0, 40, 20), "b");
    add(CRect(40, 0, 60, 20), "plain");
    a->setWantsFocus(true);
    b->setWantsFocus(true);
    VstKeyCode arrow{0, VKEY_UP, 0};
    EXPECT_FALSE(frame->platformOnKeyDown(arrow));  // no focus view yet

    down(5, 5);
    up(5, 5);
    EXPECT_EQ(frame->getFocusView(), a);
    EXPECT_TRUE(frame->platformOnKeyDown(arrow));
    EXPECT_EQ(take().back(), "a key 12");
    // The old focus view lets go before the new one is clicked.
    down(25, 5);
    EXPECT_EQ(take(), (EventLog{"a looseFocus", "b takeFocus", "b down 2"}));
    // A view that does not want focus still ends the focus of another when clicked.
    down(45, 5);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(take().front(), "b looseFocus");
    // Removing the focus view ends its focus too.
    frame->setFocusView(a);
    frame->removeView(a);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(take(), (EventLog{"a takeFocus", "a looseFocus"}));
}

TEST_F(FrameTest, WheelGoesToTheViewUnderTheMouseWithHorizontalTurnsFlipped) {
    add(CRect(0, 0, 20, 20), "knob");
    EXPECT_TRUE(frame->platformOnMouseWheel(CPoint(5, 5), kMouseWheelAxisY, 1.0f, 0));
    EXPECT_TRUE(frame->platformOnMouseWheel(CPoint(5, 5), kMouseWheelAxisX, 1.0f, 0));
    EXPECT_FALSE(frame->platformOnMouseWheel(CPoint(50, 50), kMouseWheelAxisY, 1.0f, 0));
    EXPECT_EQ(take(), (EventLog{"knob wheel 1", "knob wheel -1"}));
}

TEST_F(FrameTest, MouseStateIsTheLastEventSeenWhileHeadless) {
    CPoint where;
    EXPECT_FALSE(frame->getCurrentMouseLocation(where));  // nothing seen: cannot tell
    move(12, 34, kShift);
    EXPECT_TRUE(frame->getCurrentMouseLocation(where));
    EXPECT_EQ(where, CPoint(12, 34));
    EXPECT_EQ(static_cast<int32_t>(frame->getCurrentMouseButtons()), kShift);
    down(12, 34, kLButton | kControl);
    EXPECT_EQ(static_cast<int32_t>(frame->getCurrentMouseButtons()), kLButton | kControl);
    up(12, 34);
    EXPECT_EQ(static_cast<int32_t>(frame->getCurrentMouseButtons()), 0);
}

// A press may open a menu whose loop dispatches events of its own; once the loop ends, the press's
// handler sees its own buttons and modifiers again, not those of the loop's last event.
TEST_F(FrameTest, AHandlerSeesItsEventsButtonsAgainAfterANestedLoopDispatchedOthers) {
    LoggingView* opener = add(CRect(0, 0, 20, 20), "opener");
    LoggingView* entry = add(CRect(50, 50, 70, 70), "entry");
    std::vector<int32_t> seen;
    auto note = [&] { seen.push_back(frame->getCurrentMouseButtons()); };
    entry->onDown = note;
    opener->onDown = [&] {
        note();
        CPoint at(60, 60);
        frame->platformOnMouseDown(at, kLButton | kShift);
        frame->platformOnMouseMoved(at, kLButton | kShift);
        frame->platformOnMouseUp(at, kLButton | kShift);
        note();
    };
    down(5, 5, kRButton | kControl);
    EXPECT_EQ(seen, (std::vector<int32_t>{kRButton | kControl, kLButton | kShift, kRButton | kControl}));
}

TEST_F(FrameTest, OnlyInvalidRegionsAreRepaintedWithEveryOverlappingViewInZOrder) {
    LoggingView* left = add(CRect(0, 0, 30, 30), "left");
    LoggingView* overlap = add(CRect(20, 20, 50, 50), "overlap");
    LoggingView* far = add(CRect(70, 70, 90, 90), "far");
    left->fill = kRedCColor;
    overlap->fill = kGreenCColor;
    far->fill = kBlueCColor;
    frame->redrawInvalid();
    EXPECT_EQ(take(), (EventLog{"left draw", "overlap draw", "far draw"}));
    frame->redrawInvalid();
    EXPECT_TRUE(take().empty());  // nothing invalid: nothing drawn

    // The lower view changes: the view above it repaints too, over it; the far one does not.
    left->invalid();
    frame->redrawInvalid();
    EXPECT_EQ(take(), (EventLog{"left draw", "overlap draw"}));
    const tapestrine::gui::Surface* picture = frame->getPicture();
    EXPECT_EQ(picture->pixel(25, 25), kGreenCColor);
    EXPECT_EQ(picture->pixel(5, 5), kRedCColor);
    EXPECT_EQ(picture->pixel(80, 80), kBlueCColor);

    // A dirty view is found at repaint time without anyone invalidating it.
    far->setDirty(true);
    frame->redrawInvalid();
    EXPECT_EQ(take(), (EventLog{"far draw"}));

    // Hidden: its place shows the background colour again; its own draw is not called.
    frame->setBackgroundColor(kWhiteCColor);
    frame->redrawInvalid();
    take();
    far->setVisible(false);
    frame->redrawInvalid();
    EXPECT_EQ(picture->pixel(80, 80), kWhiteCColor);
    EXPECT_TRUE(take().empty());
}

TEST_F(FrameTest, FrameBackgroundAndPngOutput) {
    TestBitmaps bitmaps;
    auto* background = new CBitmap(kBackgroundId);
    frame->setBackgroundColor(kWhiteCColor);
    frame->setBackground(background);
    background->forget();
    const std::string path = ::testing::TempDir() + "/frame_background.png";
    ASSERT_TRUE(frame->renderToPng(path.c_str()));
    // The PNG holds the bitmap at the top left and the background colour elsewhere.
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> bytes(1 << 16);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    auto written = tapestrine::gui::decodePng(bytes.data(), bytes.size());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->width(), 100);
    EXPECT_EQ(written->pixel(39, 29), kBackgroundGrey);
    EXPECT_EQ(written->pixel(40, 29), kWhiteCColor);
    EXPECT_FALSE(frame->renderToPng("/nonexistent-folder/x.png"));
}

}  // namespace
