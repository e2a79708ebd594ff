// The native text box of the preset-name field on a real Windows window system (Wine): placement,
// font, selection and limit of the EDIT window, its colours through the frame window, UTF-8 text
// both ways, and the keys and focus changes that commit, with both window procedures put back
// afterwards. Runs on Wine's null display driver (scripts/wine-tests.sh sets it for its prefixes).
#include <cstring>
#include <string>

#include "controls/vek_text_edit.h"
#include "controls/win32/vek_system_box_win32.h"
#include "wine_check.h"

namespace {

// The field, as the toolkit text edit behaves when its box commits: the text is read back with
// 255 and the box is released, inside the EDIT window's own message handling.
class Field : public CVEKTextEdit {
public:
    explicit Field(bool useArialFace)
        : CVEKTextEdit(CRect(20, 100, 80, 114), nullptr, 429, "Init", nullptr, 0, useArialFace) {
        setFont(kNormalFontSmall);
        setFontColor(CColor{36, 36, 32, 255});
        setBackColor(CColor{209, 227, 238, 255});
    }
    void platformLooseFocus(bool returnPressed) override {
        ++commits;
        lastReturn = returnPressed;
        if (!box) return;
        char buffer[256] = "unchanged";
        box->getText(buffer, 255);
        committed = buffer;
        box->forget();
        box = nullptr;
    }
    bool platformOnKeyDown(VstKeyCode& key) override {
        ++keys;
        lastKey = key.virt;
        return takeKeys;
    }
    IPlatformTextEdit* box = nullptr;
    int commits = 0;
    bool lastReturn = false;
    std::string committed;
    int keys = 0;
    int lastKey = 0;
    bool takeKeys = true;
};

HWND makeFrameWindow() {
    return CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

VEKSystemBoxWin32* open(Field& field, HWND frameWindow) {
    auto* box = new VEKSystemBoxWin32(frameWindow, &field);
    field.box = box;
    return box;
}

void placementFontAndSelection(HWND frameWindow) {
    Field field(false);
    VEKSystemBoxWin32* box = open(field, frameWindow);
    const HWND edit = box->getEditWindow();
    WINE_CHECK(edit && GetParent(edit) == frameWindow);
    RECT r{};
    GetWindowRect(edit, &r);
    MapWindowPoints(HWND_DESKTOP, frameWindow, reinterpret_cast<POINT*>(&r), 2);
    // A 14-pixel field with an 11-pixel font: the box from y 100 (100.5 truncated), 14 high.
    WINE_CHECK(r.left == 20 && r.top == 100 && r.right - r.left == 60 && r.bottom - r.top == 14);
    WINE_CHECK((GetWindowLongPtrW(edit, GWL_STYLE) & 3) == 1);  // centred, as the field
    wchar_t text[64] = {};
    GetWindowTextW(edit, text, 64);
    WINE_CHECK(std::wcscmp(text, L"Init") == 0);
    DWORD from = 1, to = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    WINE_CHECK(from == 0 && to == 4);
    WINE_CHECK(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0) == 255);
    WINE_CHECK(SendMessageW(edit, EM_GETMARGINS, 0, 0) == 0);
    WINE_CHECK(GetFocus() == edit);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), sizeof font, &font);
    WINE_CHECK(font.lfHeight == -11 && font.lfWeight == 400 && std::wcscmp(font.lfFaceName, L"Arial") == 0);
    WINE_CHECK(SendMessageW(edit, WM_GETDLGCODE, 0, 0) == DLGC_WANTALLKEYS);
    box->forget();
    field.box = nullptr;
}

void editPointAndFace(HWND frameWindow) {
    Field field(true);
    field.setFont(new CFontDesc("Courier New", 11));
    field.getFont()->forget();
    field.setEditPoint(CPoint(5, -3));
    field.setHoriAlign(kRightText);
    VEKSystemBoxWin32* box = open(field, frameWindow);
    const HWND edit = box->getEditWindow();
    RECT r{};
    GetWindowRect(edit, &r);
    MapWindowPoints(HWND_DESKTOP, frameWindow, reinterpret_cast<POINT*>(&r), 2);
    WINE_CHECK(r.left == 25 && r.top == 97);
    WINE_CHECK((GetWindowLongPtrW(edit, GWL_STYLE) & 3) == 2);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), sizeof font, &font);
    WINE_CHECK(std::wcscmp(font.lfFaceName, L"Arial") == 0);  // useArialFace wins over the field's face
    box->forget();
    field.box = nullptr;
}

void coloursThroughTheFrameWindow(HWND frameWindow) {
    const LONG_PTR originalProcedure = GetWindowLongPtrW(frameWindow, GWLP_WNDPROC);
    Field field(false);
    VEKSystemBoxWin32* box = open(field, frameWindow);
    WINE_CHECK(GetWindowLongPtrW(frameWindow, GWLP_WNDPROC) != originalProcedure);
    HDC context = GetDC(box->getEditWindow());
    const LRESULT brush = SendMessageW(frameWindow, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(context),
                                       reinterpret_cast<LPARAM>(box->getEditWindow()));
    WINE_CHECK(brush == reinterpret_cast<LRESULT>(box->getBackgroundBrush()) && brush != 0);
    WINE_CHECK(GetTextColor(context) == RGB(36, 36, 32));
    WINE_CHECK(GetBkColor(context) == RGB(209, 227, 238));
    WINE_CHECK(GetBkMode(context) == TRANSPARENT);
    field.setEditTextColor(kRedCColor);
    SendMessageW(frameWindow, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(context),
                 reinterpret_cast<LPARAM>(box->getEditWindow()));
    WINE_CHECK(GetTextColor(context) == RGB(255, 0, 0));
    ReleaseDC(box->getEditWindow(), context);
    box->forget();
    field.box = nullptr;
    WINE_CHECK(GetWindowLongPtrW(frameWindow, GWLP_WNDPROC) == originalProcedure);
}

void utf8BothWays(HWND frameWindow) {
    Field field(false);
    VEKSystemBoxWin32* box = open(field, frameWindow);
    WINE_CHECK(
        box->setText("Gr\xC3\xBC\xC3\x9F"
                     "e"));
    wchar_t text[64] = {};
    GetWindowTextW(box->getEditWindow(), text, 64);
    WINE_CHECK(std::wcscmp(text, L"Gr\u00FC\u00DFe") == 0);
    char buffer[256] = {};
    WINE_CHECK(!box->getText(buffer, 255));  // answers false even when it copied
    WINE_CHECK(std::strcmp(buffer,
                           "Gr\xC3\xBC\xC3\x9F"
                           "e") == 0);
    char small[4] = {};
    box->getText(small, 4);  // 3 bytes: "Gr" and not half of the next character
    WINE_CHECK(std::strcmp(small, "Gr") == 0);
    WINE_CHECK(box->setText("\xFF\xFE"));  // not UTF-8: empty
    GetWindowTextW(box->getEditWindow(), text, 64);
    WINE_CHECK(text[0] == 0);
    box->forget();
    field.box = nullptr;
}

void keysAndFocusThatCommit(HWND frameWindow) {
    const LONG_PTR originalProcedure = GetWindowLongPtrW(frameWindow, GWLP_WNDPROC);
    {
        Field field(false);
        HWND edit = open(field, frameWindow)->getEditWindow();
        SendMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
        WINE_CHECK(IsWindow(edit) && field.commits == 0);  // Escape is the EDIT window's own
        field.keys = 0;
        SendMessageW(edit, WM_KEYDOWN, VK_TAB, 0);
        WINE_CHECK(field.keys == 1 && field.lastKey == VKEY_TAB);
        SetWindowTextW(edit, L"Lead");
        SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
        WINE_CHECK(field.commits == 1 && field.lastReturn && field.committed == "Lead");
        WINE_CHECK(!IsWindow(edit));  // released inside its own message
        WINE_CHECK(GetWindowLongPtrW(frameWindow, GWLP_WNDPROC) == originalProcedure);
    }
    {
        Field field(false);
        HWND edit = open(field, frameWindow)->getEditWindow();
        SetWindowTextW(edit, L"Pad");
        SetFocus(frameWindow);  // the frame takes the keyboard, as at a click elsewhere
        WINE_CHECK(field.commits == 1 && !field.lastReturn && field.committed == "Pad");
        WINE_CHECK(!IsWindow(edit));
    }
    {
        Field field(false);
        VEKSystemBoxWin32* box = open(field, frameWindow);
        HWND edit = box->getEditWindow();
        field.box = nullptr;
        box->forget();  // closed from outside while it has the focus: no commit from its destruction
        WINE_CHECK(!IsWindow(edit) && field.commits == 0);
        WINE_CHECK(GetWindowLongPtrW(frameWindow, GWLP_WNDPROC) == originalProcedure);
    }
}

}  // namespace

int main() {
    const HWND frameWindow = makeFrameWindow();
    WINE_CHECK(frameWindow != nullptr);
    if (frameWindow) {
        placementFontAndSelection(frameWindow);
        editPointAndFace(frameWindow);
        coloursThroughTheFrameWindow(frameWindow);
        utf8BothWays(frameWindow);
        keysAndFocusThatCommit(frameWindow);
        DestroyWindow(frameWindow);
    }
    return winecheck::finish("controls_text_box");
}
