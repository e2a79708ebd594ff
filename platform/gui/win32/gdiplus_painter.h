// Internal to the Windows backend: how many drawing calls (fills, lines, text) every painter of the
// process has handed to GDI+. Each costs tens of microseconds under Wine, so the tests count them
// for a redraw rather than time it. Any thread; allocates nothing.
#pragma once

#include <cstddef>

namespace tapestrine::gui::win32 {

size_t gdiplusDrawCalls();

}  // namespace tapestrine::gui::win32
