// Internal to the Windows backend: GDI+ is started by the first user and shut down after the last,
// counted per process. A plug-in may not start it while the loader holds its lock (DllMain), and
// must destroy every GDI+ object before shutting it down, so every holder of a GDI+ object holds a
// GdiplusUse for at least as long: an open frame window, a painter, a PNG decode or encode.
//
// Callers: the backend, on the GUI thread (a use may be taken on any thread; the count is locked).
// Starting GDI+ allocates.
#pragma once

#include "platform/gui/win32/win32_api.h"

namespace tapestrine::gui::win32 {

class GdiplusUse {
public:
    GdiplusUse();
    ~GdiplusUse();
    GdiplusUse(const GdiplusUse&) = delete;
    GdiplusUse& operator=(const GdiplusUse&) = delete;
    // Whether GDI+ runs; false when it could not be started.
    bool ok() const { return started; }

private:
    bool started;
};

// The font family for a face name, while a GdiplusUse is held: the face itself when installed,
// else the first installed of a fixed list of sans-serif faces (each substitution is reported once
// on the debug output). Never null while GDI+ runs. Kept until GDI+ shuts down. GUI thread.
const Gdiplus::FontFamily* fontFamilyFor(const char* name);

}  // namespace tapestrine::gui::win32
