// What the host hears of the editor's edit gestures: every beginEdit, automate and endEdit names a
// host parameter, and a gesture brackets the automation of the parameter it moves. The controls'
// own tags (edit-row bars, steppers, buttons, the preset row) stay the frame's business.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/new_frame.h"
#include "editor/gui_thread.h"
#include "platform/gui/file_dialog_scripted.h"
#include "platform/gui/menu_popup.h"
#include "platform/os/message_box.h"
#include "platform/os/shell_open.h"
#include "tests/editor/editor_edit_fixture.h"

namespace {

using edittest::EditTest;

// The manual button and the file buttons' messages stay inside the test.
struct QuietShell final : tapestrine::os::ShellOpener {
    QuietShell() { tapestrine::os::setShellOpenerForTesting(this); }
    ~QuietShell() override { tapestrine::os::setShellOpenerForTesting(nullptr); }
    intptr_t open(void*, std::u16string_view) override { return tapestrine::os::kShellOpenOk; }
};
struct QuietMessages final : tapestrine::os::MessageBoxPresenter {
    QuietMessages() { tapestrine::os::setMessageBoxForTesting(this); }
    ~QuietMessages() override { tapestrine::os::setMessageBoxForTesting(nullptr); }
    void show(void*, std::u16string_view, std::u16string_view, tapestrine::os::MessageBoxIcon) override {}
    void showA(void*, std::string_view, std::string_view, tapestrine::os::MessageBoxIcon) override {}
};

// The first fault in the edit calls the host received, or empty: an index that is no host
// parameter, an automate outside a gesture of its own index, an end without its begin, or a
// gesture left open.
std::string gestureFault(const std::vector<HostCall>& calls) {
    std::map<VstInt32, int> open;
    for (const HostCall& call : calls) {
        const bool edit = call.opcode == audioMasterBeginEdit || call.opcode == audioMasterEndEdit;
        if (!edit && call.opcode != audioMasterAutomate) continue;
        const std::string what = std::to_string(call.opcode) + " with index " + std::to_string(call.index);
        if (call.index < 0 || call.index >= kNumParams) return what + ": no host parameter";
        if (call.opcode == audioMasterBeginEdit) ++open[call.index];
        if (call.opcode == audioMasterEndEdit && open[call.index]-- == 0) return what + ": no gesture open";
        if (call.opcode == audioMasterAutomate && open[call.index] == 0) return what + ": outside its gesture";
    }
    for (const auto& [index, count] : open)
        if (count != 0) return "the gesture of " + std::to_string(index) + " left open";
    return {};
}

struct EditorGesturesTest : EditTest {
    CPoint centreOf(const CControl& control) const {
        const CRect r = control.getViewSize();
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void press(CPoint at) {
        frame()->platformOnMouseMoved(at, CButtonState(0));
        frame()->platformOnMouseDown(at, CButtonState(kLButton));
    }
    void dragTo(CPoint at) { frame()->platformOnMouseMoved(at, CButtonState(kLButton)); }
    void release(CPoint at) { frame()->platformOnMouseUp(at, CButtonState(kLButton)); }

    void showRow(int8_t row) {
        tapestrine::editor::GuiThreadScope gui;
        ed().graph.graphViewValue = 0.0f;
        ed().rows.editRow = row;
        ed().setGraphView(0.0f);
    }
    void showGraph() {
        tapestrine::editor::GuiThreadScope gui;
        ed().graph.graphViewValue = 1.0f;
        ed().setGraphView(1.0f);
    }
    NewFrame& window() const { return *ed().newFrame(); }
};

// Every control of the open window, in both views and with every edit row shown, preset row
// included, takes a press, a short drag up and right, and a release. The tap links are cut before
// each, so that every automation comes from the gesture's own control.
TEST_F(EditorGesturesTest, EveryControlsGestureNamesTheHostParameterItAutomates) {
    QuietShell shell;
    QuietMessages messages;
    tapestrine::gui::ScriptedFileDialog dialogs;
    tapestrine::gui::ScopedFileDialog dialogsInstalled{dialogs};
    tapestrine::gui::ScriptedMenuPopup menus;
    tapestrine::gui::ScopedMenuPopup menusInstalled{menus};
    menus.pick(6);  // the programs' menu picks a program once

    std::set<CControl*> driven;
    size_t automating = 0;
    auto sweepWindow = [&] {
        std::vector<CControl*> shown;
        for (int32_t i = 0; i < frame()->getNbViews(); ++i)
            if (auto* control = dynamic_cast<CControl*>(frame()->getView(i))) shown.push_back(control);
        for (CControl* control : shown) {
            // A control before it may have taken it out of the window (the graph button, the row
            // buttons); a later view shows it again.
            if (driven.count(control) || !frame()->isChild(control)) continue;
            driven.insert(control);
            for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) plainSet(kLinkTap0 + tap, 0.0f);
            plainSet(kLinkPanFB, 0.0f);
            SCOPED_TRACE("control with tag " + std::to_string(control->getTag()));
            clearHost();
            const CPoint at = centreOf(*control);
            press(at);
            dragTo(CPoint(at.x + 2, at.y - 4));
            dragTo(CPoint(at.x + 4, at.y - 8));
            release(CPoint(at.x + 4, at.y - 8));
            idle();
            const std::vector<HostCall> calls = host.calls();
            EXPECT_EQ(gestureFault(calls), "");
            for (const HostCall& call : calls)
                if (call.opcode == audioMasterAutomate) {
                    ++automating;
                    break;
                }
        }
    };
    // Three passes: a control that a button took away in one pass is driven in a later one.
    for (int pass = 0; pass < 3; ++pass) {
        for (int8_t row = 0; row < VEK417Editor::kEditRows; ++row) {
            showRow(row);
            sweepWindow();
        }
        showGraph();
        sweepWindow();
    }
    for (CControl* control : ed().controls())
        EXPECT_TRUE(driven.count(control)) << "never in the window: tag " << control->getTag();
    // The sweep reached the controls that do automate: the knobs, bars, switches and steppers.
    EXPECT_GT(automating, 150u);
}

// A stroke from tap 7's gain bar up and off onto the display's separator that lies over the row's
// right edge: the host hears one gesture of kGainTap6 around its automation and nothing of the
// separator; the frame still records the controls' own tags.
TEST_F(EditorGesturesTest, AStrokeOverTheEditRowBarsBracketsTheParameterTheBarMoves) {
    showRow(0);
    CControl* bar = nullptr;
    for (int32_t i = 0; i < frame()->getNbViews(); ++i) {
        auto* control = dynamic_cast<CControl*>(frame()->getView(i));
        if (control && control->getTag() == kGainTap6Display) bar = control;
    }
    ASSERT_NE(bar, nullptr);
    const CPoint at = centreOf(*bar);
    const CPoint overSeparator(bar->getViewSize().right + 9, at.y - 30);

    press(at);
    bool editing = false;
    EXPECT_EQ(window().getEditState(editing), kGainTap6Display);
    EXPECT_TRUE(editing);
    dragTo(CPoint(at.x, at.y - 20));
    dragTo(CPoint(at.x, at.y - 30));
    dragTo(overSeparator);
    EXPECT_EQ(window().getEditState(editing), kEND);
    release(overSeparator);
    EXPECT_EQ(window().getLastTouchedTag(), kEND);

    const std::vector<HostCall> calls = host.calls();
    std::vector<std::pair<VstInt32, VstInt32>> edits;  // (opcode, index) of the edit calls
    for (const HostCall& call : calls)
        if (call.opcode == audioMasterBeginEdit || call.opcode == audioMasterEndEdit ||
            call.opcode == audioMasterAutomate)
            edits.emplace_back(call.opcode, call.index);
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front(), std::make_pair(VstInt32{audioMasterBeginEdit}, VstInt32{kGainTap6}));
    EXPECT_EQ(edits.back(), std::make_pair(VstInt32{audioMasterEndEdit}, VstInt32{kGainTap6}));
    for (size_t i = 1; i + 1 < edits.size(); ++i)
        EXPECT_EQ(edits[i], std::make_pair(VstInt32{audioMasterAutomate}, VstInt32{kGainTap6})) << i;
    EXPECT_GT(fx(kGainTap6), 0.5f);
}

}  // namespace
