// VEKSystemBoxWin32: the EDIT window, its font and background brush, and the two replacement
// window procedures.
#include "controls/win32/vek_system_box_win32.h"

#include <string>
#include <vector>

#include "controls/native_box_layout.h"
#include "controls/vek_text_edit.h"
#include "controls/win32/native_text_box.h"
#include "platform/gui/coffscreen_context.h"
#include "platform/gui/platform_surface.h"
#include "platform/gui/text_box_keys.h"
#include "platform/gui/win32/win32_keys.h"

using tapestrine::controls::nativeBoxAlignStyle;
using tapestrine::controls::nativeBoxRect;
using tapestrine::controls::truncatedPlacement;
using tapestrine::controls::utf8PrefixLength;
using tapestrine::gui::TextBoxKey;
using tapestrine::gui::textBoxKeyOf;

namespace {

constexpr DWORD kEditWindowStyle = 0x50000080;  // WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL
// Passed to EM_LIMITTEXT, which counts UTF-16 characters, not UTF-8 bytes.
constexpr int kMaxEditCharacters = 255;
// LOGFONTW's face name holds 32 wide characters; copying at most 31 into the zeroed description
// leaves its terminating NUL in place.
constexpr size_t kMaxFaceCharacters = 31;

// The frame window's procedure before the last box replaced it; every box that opens sets it.
WNDPROC previousFrameProcedure = nullptr;

// UTF-16 of a UTF-8 text; empty when text is null or not valid UTF-8.
std::wstring wideOf(const char* text) {
    if (!text || !*text) return {};
    // With a length of -1 the count includes the terminating NUL, and MB_ERR_INVALID_CHARS makes
    // invalid UTF-8 fail here, giving an empty text.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), length) <= 0) return {};
    // Drops the converted NUL: "ab" counts 3 and keeps 2.
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

std::string utf8Of(const wchar_t* text) {
    // The same two-pass pattern as wideOf; the count includes the NUL that the resize below drops.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string out(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr) <= 0) return {};
    out.resize(static_cast<size_t>(length - 1));
    return out;
}

HINSTANCE thisModule() {
    HMODULE module = nullptr;
    // Finds the module that holds this code from the address of one of its variables, without
    // taking a reference, so the EDIT window is created under this module's instance rather than
    // the host's.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&previousFrameProcedure), &module);
    return module;
}

VEKSystemBoxWin32* boxOf(HWND window) {
    // Null for a window whose user data was never set, or was cleared by the destructor.
    return reinterpret_cast<VEKSystemBoxWin32*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

COLORREF colorRefOf(const CColor& color) {
    return RGB(color.red, color.green, color.blue);
}

}  // namespace

IPlatformTextEdit* createVEKSystemBoxWin32(void* parentWindow, IPlatformTextEditCallback* field) {
    // A null answer makes takeFocus open the toolkit's own box instead.
    if (!parentWindow || !field) return nullptr;
    return new VEKSystemBoxWin32(static_cast<HWND>(parentWindow), field);
}

VEKSystemBoxWin32::VEKSystemBoxWin32(HWND parent, IPlatformTextEditCallback* field) : IPlatformTextEdit(field) {
    // Null when the field is not a CVEKTextEdit; the box then uses no edit point and the font's
    // own face.
    const auto* owner = dynamic_cast<const CVEKTextEdit*>(field);
    const CFontRef font = field->platformGetFont();
    const CCoord fontSize = font ? font->getSize() : 0;
    boxRect = nativeBoxRect(field->platformGetSize(), fontSize, owner ? owner->getEditPoint() : CPoint());
    const tapestrine::controls::WindowPlacement place = truncatedPlacement(boxRect);
    const std::wstring initialText = wideOf(field->platformGetText());
    const DWORD style = kEditWindowStyle | nativeBoxAlignStyle(field->platformGetHoriTxtAlign());
    editWindow = CreateWindowExW(0, L"EDIT", initialText.c_str(), style, place.x, place.y, place.width, place.height,
                                 parent, nullptr, thisModule(), nullptr);
    // Without a window the box stays inert: no font, no brush, neither procedure replaced, and
    // getText and setText do nothing.
    if (!editWindow) return;
    createFont();
    // Stored before either procedure is replaced, so editProcedure and frameProcedure can find the
    // box from the first message they handle.
    SetWindowLongPtrW(editWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SendMessageW(editWindow, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    SendMessageW(editWindow, EM_SETSEL, 0, -1);
    SendMessageW(editWindow, EM_LIMITTEXT, kMaxEditCharacters, 0);
    SetFocus(editWindow);
    oldEditProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(editWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&VEKSystemBoxWin32::editProcedure)));
    // The brush exists before the frame procedure is replaced, so frameProcedure never hands out a
    // null brush.
    createBackgroundBrush();
    parentWindow = parent;
    oldParentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&VEKSystemBoxWin32::frameProcedure)));
    // frameProcedure is static and cannot look up the frame's own box, so it chains through this
    // variable.
    previousFrameProcedure = oldParentProc;
}

VEKSystemBoxWin32::~VEKSystemBoxWin32() {
    if (parentWindow && oldParentProc)
        SetWindowLongPtrW(parentWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldParentProc));
    if (editWindow) {
        // The old procedure first: destroying the focused window sends it WM_KILLFOCUS, which must
        // not commit through a box that is going away.
        if (oldEditProc) SetWindowLongPtrW(editWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldEditProc));
        // Cleared so that any message still reaching the window finds no box.
        SetWindowLongPtrW(editWindow, GWLP_USERDATA, 0);
        DestroyWindow(editWindow);
    }
    if (editFont) DeleteObject(editFont);
    if (backgroundBrush) DeleteObject(backgroundBrush);
    if (brushBitmap) DeleteObject(brushBitmap);
}

void VEKSystemBoxWin32::createFont() {
    const CFontRef font = textEdit->platformGetFont();
    const auto* owner = dynamic_cast<const CVEKTextEdit*>(textEdit);
    LOGFONTW description{};
    // A negative height asks GDI for the character height rather than the cell height, so the box
    // matches the field's font size.
    description.lfHeight = -static_cast<LONG>(font ? font->getSize() : 0);
    description.lfWeight = 400;
    description.lfCharSet = 0;
    description.lfOutPrecision = 1;
    description.lfClipPrecision = 2;
    description.lfQuality = 0;
    description.lfPitchAndFamily = 0x22;
    // With no font the face stays empty and GDI picks one.
    const std::wstring face = (owner && owner->getUseArialFace()) ? L"Arial" : wideOf(font ? font->getName() : nullptr);
    face.copy(description.lfFaceName, kMaxFaceCharacters);
    editFont = CreateFontIndirectW(&description);
    // TRUE makes the EDIT window redraw at once in the new font.
    SendMessageW(editWindow, WM_SETFONT, reinterpret_cast<WPARAM>(editFont), TRUE);
}

void VEKSystemBoxWin32::createBackgroundBrush() {
    auto* field = dynamic_cast<CVEKTextEdit*>(textEdit);
    const auto width = static_cast<int32_t>(boxRect.right - boxRect.left);
    const auto height = static_cast<int32_t>(boxRect.bottom - boxRect.top);
    // An offscreen picture is made only for a CVEKTextEdit with a box of positive size; otherwise
    // the solid back colour is used.
    COffscreenContext* offscreen =
        (field && width > 0 && height > 0) ? COffscreenContext::create(field->getFrame(), width, height) : nullptr;
    if (!offscreen || !offscreen->getSurface().hasPixels()) {
        // Without pixels to copy the box shows the field's back colour.
        if (offscreen) offscreen->forget();
        backgroundBrush = CreateSolidBrush(colorRefOf(textEdit->platformGetBackColor()));
        return;
    }
    // The field draws itself (its background piece; no text while the box is open) with its
    // rectangle moved so that the box's top-left corner lands on the offscreen origin.
    CPoint origin(static_cast<int32_t>(boxRect.left), static_cast<int32_t>(boxRect.top));
    field->frameToLocal(origin);
    const CRect fieldRect = field->getViewSize();
    CRect moved = fieldRect;
    moved.offset(-origin.x, -origin.y);
    offscreen->beginDraw();
    // false keeps the moved rectangle from marking anything dirty; the real rectangle is restored
    // right after, so the field itself does not move.
    field->setViewSize(moved, false);
    // editBoxOpen is already true here, so draw paints the background piece without the text.
    field->draw(offscreen);
    field->setViewSize(fieldRect, false);
    offscreen->endDraw();

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row y of the surface maps to row y of the
    // bitmap.
    info.bmiHeader.biHeight = -height;  // rows top to bottom, as the picture is
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    brushBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (brushBitmap && bits) {
        auto* pixels = static_cast<uint32_t*>(bits);
        const tapestrine::gui::Surface& surface = offscreen->getSurface();
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const CColor c = surface.pixel(x, y);
                // A 32-bit BI_RGB pixel keeps blue in the low byte and red in bits 16 to 23; the
                // surface's alpha is dropped.
                pixels[y * width + x] = (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
            }
        }
        backgroundBrush = CreatePatternBrush(brushBitmap);
    }
    // Also covers a failed DIB or pattern brush, so the box always ends with some brush.
    if (!backgroundBrush) backgroundBrush = CreateSolidBrush(colorRefOf(textEdit->platformGetBackColor()));
    // Releases the offscreen picture on this path too; the DIB section and the brush stay owned by
    // the box until the destructor.
    offscreen->forget();
}

bool VEKSystemBoxWin32::getText(char* buffer, int32_t maxSize) {
    if (!editWindow || !buffer || maxSize <= 0) return false;
    // GetWindowTextW writes at most maxSize - 1 characters and a NUL, so the wide copy is never
    // unterminated.
    std::vector<wchar_t> wide(static_cast<size_t>(maxSize), L'\0');
    GetWindowTextW(editWindow, wide.data(), maxSize);
    const std::string text = utf8Of(wide.data());
    const size_t bytes = utf8PrefixLength(text.c_str(), static_cast<size_t>(maxSize - 1));
    text.copy(buffer, bytes);
    // bytes is at most maxSize - 1, so the NUL fits in buffer.
    buffer[bytes] = '\0';
    return false;
}

bool VEKSystemBoxWin32::setText(UTF8StringPtr text) {
    if (!editWindow) return false;
    return SetWindowTextW(editWindow, wideOf(text).c_str()) != 0;
}

LRESULT CALLBACK VEKSystemBoxWin32::editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    VEKSystemBoxWin32* box = boxOf(window);
    if (!box) return DefWindowProcW(window, message, wParam, lParam);
    // Committing releases the box, which destroys this window: nothing of the box is used after it.
    IPlatformTextEditCallback* field = box->textEdit;
    const WNDPROC oldProcedure = box->oldEditProc;
    switch (message) {
        case WM_GETDLGCODE:
            // Asks for every key, so that a dialog-style host passes Return and Tab to this window
            // instead of using them to move the focus.
            return DLGC_WANTALLKEYS;
        case WM_KEYDOWN: {
            VstKeyCode key = tapestrine::gui::win32::keyCodeOf(wParam);
            switch (textBoxKeyOf(key)) {
                case TextBoxKey::kCommit:
                    // true reports that Return ended the edit; the key is not passed on, so the
                    // EDIT window never sees it.
                    field->platformLooseFocus(true);
                    return 0;
                case TextBoxKey::kOfferToFrame:
                    // A key the frame does not take goes on to the EDIT window.
                    if (field->platformOnKeyDown(key)) return 0;
                    break;
                case TextBoxKey::kKeep:  // the EDIT window ignores Escape itself
                case TextBoxKey::kEdit:
                    break;
            }
            break;
        }
        case WM_KILLFOCUS:
            // Commits without Return; the message is not passed on, because the commit may already
            // have destroyed the box and this window.
            field->platformLooseFocus(false);
            return 0;
        default:
            break;
    }
    // Uses the procedure copied before the switch, since box may be gone by now.
    return CallWindowProcW(oldProcedure, window, message, wParam, lParam);
}

LRESULT CALLBACK VEKSystemBoxWin32::frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLOREDIT) {
        // lParam is the EDIT window asking; only windows that carry a box get its colours, and any
        // other edit child falls through.
        if (VEKSystemBoxWin32* box = boxOf(reinterpret_cast<HWND>(lParam))) {
            const auto context = reinterpret_cast<HDC>(wParam);
            SetTextColor(context, colorRefOf(box->textEdit->platformGetFontColor()));
            SetBkColor(context, colorRefOf(box->textEdit->platformGetBackColor()));
            // Transparent mode draws the text straight over the pattern brush, with no solid cell
            // behind each character.
            SetBkMode(context, TRANSPARENT);
            return reinterpret_cast<LRESULT>(box->backgroundBrush);
        }
    }
    // Every other message, and the colour request of any other edit control, goes to the procedure
    // the frame had before.
    if (previousFrameProcedure) return CallWindowProcW(previousFrameProcedure, window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}
