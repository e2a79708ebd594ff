// Internal to the Windows backend: opaque fills on whole pixels written straight into a DIB
// surface's rows. GDI+ spends tens of microseconds on each FillRectangle under Wine (brush, region
// and clip work for every call), which the graph view's hundreds of one-pixel dots, digit strokes
// and stems turned into most of an idle; an opaque fill on the pixel grid needs no blending, so its
// pixels are simply the colour.
//
// Callers: the GDI+ painter on the GUI thread, after it has flushed what GDI+ and GDI drew before.
// Allocates nothing.
#pragma once

#include "platform/gui/geometry.h"

namespace tapestrine::gui::win32 {

class DibSurface;

// Fills the pixels of (x, y, w, h) that lie inside clip with the colour, which must be opaque.
// Answers false, drawing nothing, when the rectangle or the clip has an edge off the pixel grid: the
// caller then blends it as before.
bool fillOpaqueOnPixels(DibSurface& target, const CRect& clip, double x, double y, double w, double h, CColor color);

}  // namespace tapestrine::gui::win32
