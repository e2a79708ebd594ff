// VEKSystemBoxWin32: the native text box of the preset-name field on Windows: an "EDIT" child
// window of the frame's window placed over the field, in a font of its own at the field's font
// size, without margins, with the whole text selected and the input limited to 255 characters.
// Its background is a pattern brush rendered from the field itself (background piece, no text),
// so the typed text shows on the same piece of the editor's image as before, in the field's font
// colour (or the colour the field sets for its box), without a visible box.
//
// While a box is open, the frame window's procedure is replaced by one that answers the EDIT
// window's colour requests (WM_CTLCOLOREDIT) and passes everything else on; the EDIT window's own
// procedure is replaced by one that commits on Return and on the loss of the keyboard focus and
// offers Tab to the frame (keys as text_box_keys.h decides for every box; the EDIT window handles
// the rest, Escape included, which it ignores). The destructor puts both procedures back and frees
// the window, font, brush and its bitmap.
//
// Callers: CVEKTextEdit (through createVEKSystemBoxWin32) and the toolkit text edit, on the GUI
// thread, inside the two windows' message handling. Construction allocates window resources.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/gui/platform_text_edit.h"

class VEKSystemBoxWin32 : public IPlatformTextEdit {
public:
    VEKSystemBoxWin32(HWND parent, IPlatformTextEditCallback* field);
    ~VEKSystemBoxWin32() override;
    VEKSystemBoxWin32(const VEKSystemBoxWin32&) = delete;
    VEKSystemBoxWin32& operator=(const VEKSystemBoxWin32&) = delete;

    // Copies at most maxSize - 1 bytes of the window's text (UTF-8, never half a character) and a
    // NUL; leaves buffer alone without a window. Answers false in every case.
    bool getText(char* buffer, int32_t maxSize) override;
    // The window's text from UTF-8 (empty when it does not convert); whether Windows took it.
    bool setText(UTF8StringPtr text) override;
    bool updateSize() override { return false; }

    HWND getEditWindow() const { return editWindow; }
    HBRUSH getBackgroundBrush() const { return backgroundBrush; }
    // Where the EDIT window was placed, in frame coordinates.
    const CRect& getBoxRect() const { return boxRect; }

private:
    static LRESULT CALLBACK editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void createFont();
    void createBackgroundBrush();

    HWND editWindow = nullptr;
    HFONT editFont = nullptr;
    HBRUSH backgroundBrush = nullptr;
    HBITMAP brushBitmap = nullptr;
    WNDPROC oldEditProc = nullptr;
    WNDPROC oldParentProc = nullptr;
    HWND parentWindow = nullptr;
    CRect boxRect;
};
