// The editor frame's edit tracking, its focus rule for clicks while a text box is open, and the
// shared hover handlers writing the listener's hoveredTag.
#include <gtest/gtest.h>

#include <vector>

#include "controls/hover_handlers.h"
#include "platform/gui/ctext_edit.h"
#include "platform/gui/text_box.h"
#include "tests/controls/controls_fixture.h"

namespace {

using namespace controlstest;

// One step of an edit script: begin (b), end (e) or setLastTouchedTag (t) with a tag.
struct Step {
    char op;
    int32_t tag;
};

struct EditCase {
    const char* what;
    std::vector<Step> steps;
    bool editing;
    int32_t editTag;
    int32_t lastTouched;
};

void run(NewFrame& frame, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        if (s.op == 'b') frame.beginEdit(s.tag);
        if (s.op == 'e') frame.endEdit(s.tag);
        if (s.op == 't') frame.setLastTouchedTag(s.tag);
    }
}

EventLog forwarded(const std::vector<Step>& steps) {
    EventLog expected;
    for (const Step& s : steps) {
        if (s.op == 'b') expected.push_back("editor begin " + std::to_string(s.tag));
        if (s.op == 'e') expected.push_back("editor end " + std::to_string(s.tag));
    }
    return expected;
}

const EditCase kEditCases[] = {
    {"before any edit", {}, false, 0, 0},
    {"during an edit", {{'b', 12}}, true, 12, 12},
    {"after an edit", {{'b', 12}, {'e', 12}}, false, 12, 12},
    {"nested begins are not counted", {{'b', 5}, {'b', 7}, {'e', 5}}, false, 5, 5},
    {"touched tag set during an edit", {{'b', 3}, {'t', 440}}, true, 3, 440},
    {"the end of that edit touches again", {{'b', 3}, {'t', 440}, {'e', 3}}, false, 3, 3},
    {"touched tag set without an edit", {{'t', 452}}, false, 0, 452},
};

TEST(NewFrameEditTracking, RecordsEveryBeginAndEndAndForwardsThemToTheEditor) {
    for (const bool withEditor : {true, false}) {
        for (const EditCase& c : kEditCases) {
            SCOPED_TRACE(std::string(c.what) + (withEditor ? ", with editor" : ", without editor"));
            EventLog log;
            guitest::LoggingEditor editor(log);
            NewFrame* frame = new NewFrame(CRect(0, 0, 50, 50), nullptr, withEditor ? &editor : nullptr);
            run(*frame, c.steps);
            bool editing = !c.editing;
            EXPECT_EQ(frame->getEditState(editing), c.editTag);
            EXPECT_EQ(editing, c.editing);
            EXPECT_EQ(frame->getLastTouchedTag(), c.lastTouched);
            EXPECT_EQ(log, withEditor ? forwarded(c.steps) : EventLog{});
            frame->close();
        }
    }
}

// A control that reports one edit per click, as the library's buttons do.
class ClickReporter : public CControl {
public:
    using CControl::CControl;
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override {
        beginEdit();
        valueChanged();
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
};

// Reads the frame's edit state while it is being told, as the effect's MIDI handling would.
class EditStateProbe : public CNewControlListener {
public:
    NewFrame* frame = nullptr;
    std::vector<std::pair<bool, int32_t>> seen;
    void valueChanged(CControl*) override {
        bool editing = false;
        const int32_t tag = frame->getEditState(editing);
        seen.emplace_back(editing, tag);
    }
};

TEST_F(FrameTest, AControlsEditIsOpenWhileItsListenerIsTold) {
    EditStateProbe probe;
    probe.frame = frame;
    add(new ClickReporter(CRect(10, 10, 30, 30), &probe, 48));
    down(20, 20);
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0], std::make_pair(true, 48));
    bool editing = true;
    EXPECT_EQ(frame->getEditState(editing), 48);
    EXPECT_FALSE(editing);
    EXPECT_EQ(frame->getLastTouchedTag(), 48);
    EXPECT_EQ(log, (EventLog{"editor begin 48", "editor end 48"}));
}

// A control whose hover handlers are the shared bodies.
using HoverControl = tapestrine::controls::WithSharedHover<CControl>;

TEST_F(FrameTest, HoveredTagFollowsTheMouseAcrossControls) {
    add(new HoverControl(CRect(10, 10, 30, 30), &listener, 48));
    add(new HoverControl(CRect(30, 10, 50, 30), &listener, 176));
    add(new guitest::LoggingView(CRect(60, 10, 80, 30), "plain", log));
    EXPECT_EQ(listener.hoveredTag, -1);
    struct Move {
        CCoord x;
        int32_t hovered;
    };
    const Move moves[] = {
        {20, 48},   // onto the knob
        {40, 176},  // straight onto the switch next to it
        {55, -1},   // onto the background
        {20, 48},   // back onto the knob
        {70, -1},   // onto a view that does not write the tag
    };
    for (const Move& m : moves) {
        move(m.x, 20);
        EXPECT_EQ(listener.hoveredTag, m.hovered) << "at x " << m.x;
    }
    move(40, 20);
    CPoint outside(300, 300);
    frame->platformOnMouseExited(outside, 0);
    EXPECT_EQ(listener.hoveredTag, -1) << "mouse left the window";
}

TEST(SharedHoverHandlers, AnswerHandledAndWriteOnlyTheEditorsListener) {
    EventLog log;
    guitest::LoggingListener otherListener(log);
    HoverControl orphan(CRect(0, 0, 10, 10), nullptr, 7);
    HoverControl foreign(CRect(0, 0, 10, 10), &otherListener, 7);
    for (HoverControl* control : {&orphan, &foreign}) {
        CPoint p(5, 5);
        EXPECT_EQ(control->onMouseEntered(p, 0), kMouseEventHandled);
        EXPECT_EQ(control->onMouseExited(p, 0), kMouseEventHandled);
    }
    // The foreign listener is whole: it still logs into its own log.
    otherListener.valueChanged(&foreign);
    EXPECT_EQ(log, (EventLog{"listener changed 7 0"}));
}

// Logs when the frame moves the keyboard focus to its own window.
class FocusLoggingFrame : public NewFrame {
public:
    FocusLoggingFrame(VSTGUIEditorInterface* editor, EventLog& log)
        : NewFrame(CRect(0, 0, 200, 100), nullptr, editor), log(log) {}
    void focusPlatformWindow() override {
        log.push_back("focus to frame window");
        NewFrame::focusPlatformWindow();
    }

private:
    EventLog& log;
};

struct TextBoxClickTest : FrameTest {
    TextBoxClickTest() {
        frame->close();
        frame = new FocusLoggingFrame(&editor, log);
        field = add(new CTextEdit(CRect(10, 10, 90, 30), &listener, 429, "Init"));
        other = add(new guitest::LoggingView(CRect(100, 10, 150, 30), "view", log));
        down(50, 20);
        box = frame->getActiveTextBox();
        log.clear();
    }
    CTextEdit* field;
    guitest::LoggingView* other;
    tapestrine::gui::TextBox* box;
};

TEST_F(TextBoxClickTest, AClickElsewhereCommitsTheTextBeforeTheClickArrives) {
    ASSERT_NE(box, nullptr);
    box->type("Lead");
    down(120, 20);
    EventLog expected{"focus to frame window"};
    for (const std::string& line : gesture(429, {"0"})) expected.push_back(line);
    expected.push_back("view down 2");
    EXPECT_EQ(log, expected);
    EXPECT_STREQ(field->getText(), "Lead");
    EXPECT_EQ(frame->getActiveTextBox(), nullptr);
    EXPECT_EQ(frame->getLastTouchedTag(), 429);
}

TEST_F(TextBoxClickTest, AClickOnTheOpenBoxLeavesItOpen) {
    ASSERT_NE(box, nullptr);
    box->type("Lead");
    down(30, 15);
    EXPECT_EQ(log, EventLog{});
    EXPECT_EQ(frame->getActiveTextBox(), box);
    EXPECT_STREQ(field->getText(), "Init");
    // A click on the background still commits.
    down(180, 80);
    EXPECT_STREQ(field->getText(), "Lead");
    EXPECT_EQ(frame->getActiveTextBox(), nullptr);
}

}  // namespace
