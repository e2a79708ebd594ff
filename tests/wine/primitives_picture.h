// One picture of the drawing backend's primitives, drawn the same way by the Linux build (cairo) and
// the Windows build (GDI+ and AlphaBlend): fills with and without alpha, outlines of several widths,
// solid and dashed lines, single pixels, a clip, and a picture with soft alpha copied at three
// opacities, partly outside its source.
#pragma once

#include <memory>

#include "platform/gui/platform_surface.h"

namespace wineditor {

constexpr int kPrimitivesWidth = 160;
constexpr int kPrimitivesHeight = 100;

// The picture on an opaque background; null when the backend cannot make surfaces.
std::unique_ptr<tapestrine::gui::Surface> drawPrimitives();

}  // namespace wineditor
