// The plug-in's editor in a Windows host under Wine on an X display: the window it opens, what it
// shows, how it answers posted input, and how it survives hosts that close it at awkward moments.
// Needs a display (the runner starts Xvfb for it) and the prefix's fonts.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor_points.h"
#include "editor_session.h"
#include "parameters/parameter_index.h"
#include "picture_compare.h"
#include "platform/gui/gui_constants.h"
#include "wine_check.h"

using wineditor::EditorSession;
using wineditor::HostCall;
using wineditor::hostCalls;
using wineditor::isRed;
using wineditor::kInputKnobX;
using wineditor::kInputKnobY;
using wineditor::kPanicX;
using wineditor::kPanicY;
using wineditor::kPresetRowY;
using wineditor::kRockerNextX;
using wineditor::kTapRowPitch;
using wineditor::kTapRowY;

namespace {

constexpr int kEditorWidth = 870;
constexpr int kEditorHeight = 583;
// The hint line's top: the rows above it show no moving text.
constexpr int kHintLineTop = 549;
// The preset row: the programs' menu button, the name field.
constexpr int kPresetMenuX = 384;
constexpr int kNameFieldX = 300;
// Tap 1's row: its on button and its filter type selector (a list of 8 cells of 27 pixels).
constexpr int kTapOnX = 41;
constexpr int kFilterListX = 513;
constexpr int kFilterCell = 27;
// The display's edit row shows the gain row at first: the bar of tap 7 (x 513-522) and the
// separator that lies over the row's right edge (x 531-535).
constexpr int kGainBarTap7X = 518;
constexpr int kGainBarY = 100;
constexpr int kRowSeparatorX = 532;
// The display's button that saves the MIDI settings to a file.
constexpr int kMidiSaveX = 308;
constexpr int kMidiSaveY = 115;

double secondsSince(LARGE_INTEGER start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

LARGE_INTEGER clockNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

// The quickest open (effEditOpen) and full redraw (the first idle after it paints the whole window)
// seen: the machine may be busy with other work at any one of them.
struct Timings {
    double open = 1e9;
    double redraw = 1e9;
};
Timings& timings() {
    static Timings best;
    return best;
}

// Opens the editor and runs the first idle, timing both; the editor's window or null.
HWND timedOpen(EditorSession& s) {
    const LARGE_INTEGER start = clockNow();
    HWND editor = s.openEditor();
    const double open = secondsSince(start);
    if (!editor) return nullptr;
    const LARGE_INTEGER paintStart = clockNow();
    s.effect()->dispatcher(s.effect(), effEditIdle, 0, 0, nullptr, 0.0f);
    const double redraw = secondsSince(paintStart);
    timings().open = std::min(timings().open, open);
    timings().redraw = std::min(timings().redraw, redraw);
    return editor;
}

// The calls are exactly begin, at least one automate, end, all for index; the last automate's value.
std::string editGesture(const std::vector<HostCall>& calls, VstInt32 index, float* lastValue = nullptr) {
    if (calls.size() < 3) return "only " + std::to_string(calls.size()) + " host calls";
    if (calls.front().opcode != audioMasterBeginEdit) return "no beginEdit first";
    if (calls.back().opcode != audioMasterEndEdit) return "no endEdit last";
    for (const HostCall& call : calls) {
        if (call.index != index) return "a call for index " + std::to_string(call.index);
    }
    for (size_t i = 1; i + 1 < calls.size(); ++i) {
        if (calls[i].opcode != audioMasterAutomate) return "something other than automate in between";
        if (lastValue) *lastValue = calls[i].value;
    }
    return {};
}

// What the Linux editor shows for the same state, when the runner put its picture at path: at
// least 97% of the pixels above the hint line within 2 levels per channel.
void compareWithLinux(const wineditor::Picture& shown, const std::string& path) {
    const wineditor::Picture reference = wineditor::readPng(path);
    if (reference.pixels.empty()) {
        std::printf("  no %s: not compared with the Linux editor\n", path.c_str());
        return;
    }
    const double share = wineditor::shareWithin(shown, reference, kHintLineTop, 2);
    std::printf("  %.2f%% of the pixels above the hint line within 2 levels of %s\n", share * 100, path.c_str());
    WINE_CHECK(share >= 0.97);
}

// The editor's window: a visible child of the host's window at the editor's size, showing the
// plug-in's picture (not one colour) soon after it opens.
void opensAsAChildWindowShowingThePicture(EditorSession& s) {
    ERect* rect = nullptr;
    WINE_CHECK(s.effect()->flags & effFlagsHasEditor);
    WINE_CHECK(s.effect()->dispatcher(s.effect(), effEditGetRect, 0, 0, &rect, 0.0f) == 1);
    WINE_CHECK(rect && rect->right - rect->left == kEditorWidth && rect->bottom - rect->top == kEditorHeight);

    HWND editor = timedOpen(s);
    WINE_CHECK(editor != nullptr);
    if (!editor) return;
    std::printf("  first open %.1f ms, its full redraw %.1f ms\n", timings().open * 1000, timings().redraw * 1000);
    WINE_CHECK(GetParent(editor) == s.hostWindow());
    WINE_CHECK((GetWindowLongW(editor, GWL_STYLE) & (WS_CHILD | WS_VISIBLE)) == (WS_CHILD | WS_VISIBLE));
    RECT client{};
    GetClientRect(editor, &client);
    WINE_CHECK(client.right == kEditorWidth && client.bottom == kEditorHeight);

    WINE_CHECK(s.pumpUntil([&] { return isRed(s.screenPixel(kPanicX, kPanicY)); }, 1000));
    wineditor::Picture shown;
    shown.pixels = s.capture(shown.width, shown.height);
    size_t differing = 0;
    for (uint32_t pixel : shown.pixels) differing += pixel != shown.pixels.front();
    WINE_CHECK(differing > shown.pixels.size() / 2);
    const std::string folder = tapestrine::os::moduleFolder();
    wineditor::writePng(folder + "editor_capture.png", shown);

    compareWithLinux(shown, folder + "editor_reference.png");

    // The display's graph view, drawn with lines and filled bars.
    s.press(wineditor::kGraphButtonX, wineditor::kGraphButtonY);
    s.release(wineditor::kGraphButtonX, wineditor::kGraphButtonY);
    s.pump(100);
    wineditor::Picture graph;
    graph.pixels = s.capture(graph.width, graph.height);
    wineditor::writePng(folder + "editor_capture_graph.png", graph);
    compareWithLinux(graph, folder + "editor_reference_graph.png");
    s.press(wineditor::kGraphButtonX, wineditor::kGraphButtonY);
    s.release(wineditor::kGraphButtonX, wineditor::kGraphButtonY);
    s.pump(60);
}

// A drag up on the Input knob: begin, automate (rising), end for its index; the knob is redrawn.
void inputKnobDragSendsOneEditGesture(EditorSession& s) {
    const float before = s.parameter(kInputGain);
    hostCalls().clear();
    s.press(kInputKnobX, kInputKnobY);
    s.pump(30);
    for (int step = 1; step <= 4; ++step) {
        s.move(kInputKnobX, kInputKnobY - 10 * step, MK_LBUTTON);
        s.pump(20);
    }
    s.release(kInputKnobX, kInputKnobY - 40);
    s.pump(40);
    float last = 0;
    WINE_CHECK_EMPTY(editGesture(hostCalls(), kInputGain, &last));
    WINE_CHECK(last > before);
    WINE_CHECK(std::fabs(s.parameter(kInputGain) - last) < 1e-6f);
}

// One wheel notch, a control-click and a double click on the Input knob, each one edit gesture:
// a step up, then back to the default twice.
void inputKnobWheelAndResets(EditorSession& s) {
    const float before = s.parameter(kInputGain);
    hostCalls().clear();
    s.wheel(kInputKnobX, kInputKnobY, 1);
    s.pump(40);
    float last = 0;
    WINE_CHECK_EMPTY(editGesture(hostCalls(), kInputGain, &last));
    WINE_CHECK(last > before);

    struct Reset {
        const char* name;
        void (*gesture)(EditorSession&);
    };
    const Reset resets[] = {
        {"control-click",
         [](EditorSession& t) {
             t.press(kInputKnobX, kInputKnobY, MK_CONTROL);
             t.release(kInputKnobX, kInputKnobY, MK_CONTROL);
         }},
        {"double click", [](EditorSession& t) { t.doubleClick(kInputKnobX, kInputKnobY); }},
    };
    for (const Reset& reset : resets) {
        // Off the default first, so the reset has something to do.
        s.wheel(kInputKnobX, kInputKnobY, 2);
        s.pump(40);
        hostCalls().clear();
        reset.gesture(s);
        s.pump(60);
        bool sawDefault = false;
        for (const HostCall& call : hostCalls()) {
            if (call.opcode == audioMasterAutomate && call.index == kInputGain) sawDefault = call.value == 0.5f;
        }
        if (!sawDefault) std::printf("  %s did not reset the Input knob\n", reset.name);
        WINE_CHECK(sawDefault);
        WINE_CHECK(s.parameter(kInputGain) == 0.5f);
    }
}

// The preset row: each click on the rocker's right half steps to the next program (the first two
// are both "*init") and the rocker's timer tick ends its edit; the programs' menu opens (its own
// loop, driven by posted keys) and picks another; the name field opens its box on a click, takes
// typed text and commits it on Return.
void presetRowRockerMenuAndName(EditorSession& s) {
    WINE_CHECK(s.openEditor() != nullptr);
    s.pump(60);
    for (int click = 0; click < 2; ++click) {
        hostCalls().clear();
        s.press(kRockerNextX, kPresetRowY);
        s.release(kRockerNextX, kPresetRowY);
        s.pump(300);
        // The rocker moves no host parameter: its gesture is the frame's alone.
        for (const HostCall& call : hostCalls()) WINE_CHECK(call.index != kPresetPrevNextTag);
    }
    const std::string stepped = s.programName();
    WINE_CHECK(stepped == "*init Simple Delay");

    s.sendKeysLater({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 300);
    s.press(kPresetMenuX, kPresetRowY);
    s.release(kPresetMenuX, kPresetRowY);
    s.pump(600);
    WINE_CHECK(s.programName() != stepped && !s.programName().empty());

    s.press(kNameFieldX, kPresetRowY);
    s.release(kNameFieldX, kPresetRowY);
    s.pump(60);
    HWND box = FindWindowExW(s.editorWindow(), nullptr, L"EDIT", nullptr);
    WINE_CHECK(box != nullptr);
    if (box) {
        for (const wchar_t* c = L"Wine take"; *c; ++c) PostMessageW(box, WM_CHAR, *c, 1);
        PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
        s.pump(80);
        WINE_CHECK(s.programName() == "Wine take");
        WINE_CHECK(!IsWindow(box));
    }
    s.closeEditor();
}

// A click opens the name field's box; text typed into it as the window system delivers characters.
// The box, or null.
HWND typeIntoNameField(EditorSession& s, const wchar_t* text) {
    s.press(kNameFieldX, kPresetRowY);
    s.release(kNameFieldX, kPresetRowY);
    s.pump(60);
    HWND box = FindWindowExW(s.editorWindow(), nullptr, L"EDIT", nullptr);
    if (!box) return nullptr;
    for (const wchar_t* c = text; *c; ++c) PostMessageW(box, WM_CHAR, *c, 1);
    s.pump(40);
    return box;
}

std::wstring windowText(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Escape in the name field's box, from the window system or passed on by a host (effEditKeyDown),
// leaves the box open with what was typed and renames nothing; Return then commits it.
void nameBoxKeepsTheTextOnEscape(EditorSession& s) {
    WINE_CHECK(s.openEditor() != nullptr);
    s.pump(60);
    const std::string before = s.programName();
    HWND box = typeIntoNameField(s, L"Cold & Hectic");
    WINE_CHECK(box != nullptr);
    if (box) {
        PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageW(box, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        s.pump(60);
        WINE_CHECK(IsWindow(box) && windowText(box) == L"Cold & Hectic");
        WINE_CHECK(s.effect()->dispatcher(s.effect(), effEditKeyDown, 0, VKEY_ESCAPE, nullptr, 0.0f) == 1);
        s.pump(60);
        WINE_CHECK(IsWindow(box) && windowText(box) == L"Cold & Hectic");
        WINE_CHECK(s.programName() == before);
        PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
        s.pump(80);
        WINE_CHECK(!IsWindow(box));
        WINE_CHECK(s.programName() == "Cold & Hectic");
    }
    s.closeEditor();
}

// What a menu shows of an item's text: "&&" as "&"; a lone "&" not at all, underlining the
// character after it as the item's access key (counted in accessKeys).
std::wstring shownMenuText(const std::wstring& item, int& accessKeys) {
    std::wstring shown;
    accessKeys = 0;
    for (size_t i = 0; i < item.size(); ++i) {
        if (item[i] == L'&' && i + 1 < item.size()) {
            ++i;
            if (item[i] != L'&') ++accessKeys;
        }
        shown += item[i];
    }
    return shown;
}

// The programs' menu shows a typed name with "&" as typed: no character lost, none underlined.
void programMenuShowsAnAmpersandAsTyped(EditorSession& s) {
    WINE_CHECK(s.openEditor() != nullptr);
    s.pump(60);
    HWND box = typeIntoNameField(s, L"Cold & Hectic");
    if (box) PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
    s.pump(80);
    WINE_CHECK(s.programName() == "Cold & Hectic");
    s.sendKeysLater({VK_ESCAPE}, 300);
    s.press(kPresetMenuX, kPresetRowY);
    s.release(kPresetMenuX, kPresetRowY);
    s.pump(600);
    // The current program's entry is the checked one.
    const std::vector<wineditor::MenuItem>& items = s.menuAtKeys();
    const auto current = std::find_if(items.begin(), items.end(), [](const auto& item) { return item.checked; });
    WINE_CHECK(current != items.end());
    if (current != items.end()) {
        int accessKeys = -1;
        WINE_CHECK(shownMenuText(current->text, accessKeys) == L"Cold & Hectic");
        WINE_CHECK(accessKeys == 0);
    }
    s.closeEditor();
}

// The host closes the editor from a timer while the save dialog for the MIDI settings runs its own
// loop from the save button's handler: the dialog is cancelled, nothing is written, and the editor
// opens again.
void closeWhileTheFileDialogIsOpen(EditorSession& s) {
    HWND editor = s.openEditor();
    WINE_CHECK(editor != nullptr);
    s.pump(60);
    s.closeEditorAfter(800);
    s.press(kMidiSaveX, kMidiSaveY);
    s.release(kMidiSaveX, kMidiSaveY);
    WINE_CHECK(s.pumpUntil([&] { return !s.editorOpen(); }, 5000));
    WINE_CHECK(s.openAtTimedClose() == L"#32770");
    s.pump(100);
    WINE_CHECK(!IsWindow(editor));
    WINE_CHECK(s.openEditor() != nullptr);
    s.pump(40);
    s.closeEditor();
}

// The filter type list of tap 1: a click opens it around the selector, the mouse moves to the
// fourth cell, and a click there picks it in one edit gesture.
void filterListOpensAndPicks(EditorSession& s) {
    const int middle = kFilterListX + kFilterCell / 2;
    s.press(middle, kTapRowY);
    s.release(middle, kTapRowY);
    s.pump(60);
    const int fourth = middle + 3 * kFilterCell;
    s.move(fourth, kTapRowY, 0);
    s.pump(60);
    hostCalls().clear();
    s.press(fourth, kTapRowY);
    s.release(fourth, kTapRowY);
    s.pump(60);
    float last = -1;
    WINE_CHECK_EMPTY(editGesture(hostCalls(), kTypeFilter0, &last));
    WINE_CHECK(std::fabs(last - 3.0f / 7.0f) < 1e-6f);
    WINE_CHECK(std::fabs(s.parameter(kTypeFilter0) - 3.0f / 7.0f) < 1e-6f);
}

// A stroke up tap 7's bar of the display's gain row (tags 219-226, the bars of kGainTap0-7), then
// right onto the separator over the row's right edge: the host hears one gesture of kGainTap6
// around its automation, and nothing of the bar's or the separator's own tag.
void editRowStrokeBracketsTheTapsGain(EditorSession& s) {
    const float before = s.parameter(kGainTap6);
    hostCalls().clear();
    s.press(kGainBarTap7X, kGainBarY);
    s.pump(30);
    for (int step = 1; step <= 3; ++step) {
        s.move(kGainBarTap7X, kGainBarY - 10 * step, MK_LBUTTON);
        s.pump(20);
    }
    s.move(kRowSeparatorX, kGainBarY - 30, MK_LBUTTON);
    s.pump(20);
    s.release(kRowSeparatorX, kGainBarY - 30);
    s.pump(40);
    float last = 0;
    WINE_CHECK_EMPTY(editGesture(hostCalls(), kGainTap6, &last));
    WINE_CHECK(last > before);
}

// Tap 2 switched on by a left click (one edit gesture); then a right click on tap 1's on button
// solos it (tap 2 goes off, and the host hears of no change), and a second one restores tap 2.
void tapRightClickSolos(EditorSession& s) {
    const int tap2Y = kTapRowY + kTapRowPitch;
    if (s.parameter(kOnOffTap0 + 1) == 0.0f) {
        hostCalls().clear();
        s.press(kTapOnX, tap2Y);
        s.release(kTapOnX, tap2Y);
        s.pump(60);
        WINE_CHECK_EMPTY(editGesture(hostCalls(), kOnOffTap0 + 1));
    }
    WINE_CHECK(s.parameter(kOnOffTap0) == 1.0f && s.parameter(kOnOffTap0 + 1) == 1.0f);
    for (const float tap2After : {0.0f, 1.0f}) {
        hostCalls().clear();
        s.press(kTapOnX, kTapRowY, 0, true);
        s.release(kTapOnX, kTapRowY, 0, true);
        s.pump(60);
        WINE_CHECK(s.parameter(kOnOffTap0) == 1.0f);
        WINE_CHECK(s.parameter(kOnOffTap0 + 1) == tap2After);
        for (const HostCall& call : hostCalls()) WINE_CHECK(call.opcode != audioMasterAutomate);
    }
}

// Ten opens and closes: each close takes the child window away and the next open makes a new one.
// The quickest open and full redraw are printed for the record (the benchmarks judge speed).
void opensAndClosesTenTimes(EditorSession& s) {
    for (int i = 0; i < 10; ++i) {
        HWND editor = timedOpen(s);
        WINE_CHECK(editor != nullptr);
        s.pump(30);
        s.closeEditor();
        WINE_CHECK(!IsWindow(editor));
        WINE_CHECK(GetWindow(s.hostWindow(), GW_CHILD) == nullptr);
    }
    std::printf("  quickest open %.1f ms, quickest full redraw %.1f ms\n", timings().open * 1000,
                timings().redraw * 1000);
}

// The host closes the editor from a timer while the programs' menu runs its own message loop from
// the menu button's click handler: the menu ends, nothing is picked, and the editor opens again.
void closeWhileTheMenuIsOpen(EditorSession& s) {
    HWND editor = s.openEditor();
    WINE_CHECK(editor != nullptr);
    s.pump(40);
    const std::string program = s.programName();
    s.closeEditorAfter(300);
    s.press(kPresetMenuX, kPresetRowY);
    s.release(kPresetMenuX, kPresetRowY);
    WINE_CHECK(s.pumpUntil([&] { return !s.editorOpen(); }, 3000));
    WINE_CHECK(s.openAtTimedClose() == L"#32768");
    s.pump(50);
    WINE_CHECK(!s.editorOpen());
    WINE_CHECK(!IsWindow(editor));
    WINE_CHECK(s.programName() == program);
    WINE_CHECK(s.openEditor() != nullptr);
    s.pump(40);
    s.closeEditor();
}

// A host that destroys its window before effEditClose: the close that follows is harmless, and a
// new host window gets a working editor.
void hostDestroysItsWindowFirst(EditorSession& s) {
    WINE_CHECK(s.openEditor() != nullptr);
    s.pump(40);
    s.destroyHostWindow();
    s.pump(40);
    s.closeEditor();
    WINE_CHECK(s.makeHostWindow());
    WINE_CHECK(s.openEditor() != nullptr);
    WINE_CHECK(s.pumpUntil([&] { return isRed(s.screenPixel(kPanicX, kPanicY)); }, 1000));
    s.closeEditor();
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    {
        EditorSession s;
        const std::string problem = s.load();
        WINE_CHECK_EMPTY(problem);
        if (!problem.empty()) return winecheck::finish("editor_host");
        WINE_CHECK(s.makeHostWindow());
        // In this order: the first opens the editor and leaves it open until "close".
        const struct {
            const char* name;
            void (*run)(EditorSession&);
        } scenarios[] = {
            {"opens as a child window showing the picture", opensAsAChildWindowShowingThePicture},
            {"Input knob drag", inputKnobDragSendsOneEditGesture},
            {"Input knob wheel and resets", inputKnobWheelAndResets},
            {"filter list opens and picks", filterListOpensAndPicks},
            {"tap right click solos", tapRightClickSolos},
            {"edit-row stroke", editRowStrokeBracketsTheTapsGain},
            {"close", [](EditorSession& t) { t.closeEditor(); }},
            {"opens and closes ten times", opensAndClosesTenTimes},
            {"preset row: rocker, menu, name", presetRowRockerMenuAndName},
            {"name box keeps the text on Escape", nameBoxKeepsTheTextOnEscape},
            {"program menu shows an ampersand as typed", programMenuShowsAnAmpersandAsTyped},
            {"close while the file dialog is open", closeWhileTheFileDialogIsOpen},
            {"close while the menu is open", closeWhileTheMenuIsOpen},
            {"host destroys its window first", hostDestroysItsWindowFirst},
        };
        for (const auto& scenario : scenarios) {
            // Progress on standard error: a program that hangs shows where.
            std::fprintf(stderr, "-- %s\n", scenario.name);
            const LARGE_INTEGER start = clockNow();
            scenario.run(s);
            std::fprintf(stderr, "   %.0f ms\n", secondsSince(start) * 1000);
        }
        s.unload();
        // Loaded again after the unload: the window class went with the last window.
        WINE_CHECK_EMPTY(s.load());
        WINE_CHECK(s.openEditor() != nullptr);
        WINE_CHECK(s.pumpUntil([&] { return isRed(s.screenPixel(kPanicX, kPanicY)); }, 1000));
        s.closeEditor();
    }
    // No edit call of the whole run named anything but a host parameter.
    for (const HostCall& call : wineditor::strayEditCalls())
        std::printf("  host call %d with index %d, no host parameter\n", int(call.opcode), int(call.index));
    WINE_CHECK(wineditor::strayEditCalls().empty());
    return winecheck::finish("editor_host");
}
