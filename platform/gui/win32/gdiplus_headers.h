// The window system's and GDI+'s headers as every user of GDI+ in this tree needs them: without
// the window system's min/max macros, and with the unqualified min and max GDI+'s headers use.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>
