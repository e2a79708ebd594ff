// One picture of the drawing backend's primitives, drawn the same way by the Linux build (cairo) and
// the Windows build (GDI+ and AlphaBlend): fills with and without alpha, opaque ones over blended
// ones, outlines of several widths, solid and dashed lines, single pixels, a clip, whole-pixel fills
// and lines with antialiasing on, and a picture with soft alpha copied at three opacities, partly
// outside its source; below them, a band of text in three alignments, which the two builds draw in
// different faces (so only where its ink lands compares).
#pragma once

#include <memory>

#include "platform/gui/platform_surface.h"

namespace wineditor {

constexpr int kPrimitivesWidth = 160;
// The primitives fill the rows above the text band.
constexpr int kTextBandTop = 100;
constexpr int kPrimitivesHeight = 160;

// The text band's boxes: one line of capitals (no descenders) in each, aligned left, centred and
// right, in dark ink on the background.
constexpr int kTextBoxCount = 3;
inline const CRect kTextBoxes[kTextBoxCount] = {CRect(4, 104, 156, 122), CRect(4, 122, 156, 140),
                                                CRect(4, 140, 156, 158)};
constexpr const char* kTextLine = "TAMBOUR 417";

// The picture on an opaque background; null when the backend cannot make surfaces.
std::unique_ptr<tapestrine::gui::Surface> drawPrimitives();

}  // namespace wineditor
