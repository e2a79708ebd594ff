// Internal to the Windows backend: the window system's and GDI+'s headers with the settings every
// file of the backend uses, and the UTF-8 / UTF-16 conversions between the toolkit and Windows.
//
// Callers: the backend, on any thread. The conversions allocate.
#pragma once

#include "platform/gui/win32/gdiplus_headers.h"

#include <string>

namespace tapestrine::gui::win32 {

// UTF-16 of UTF-8 text; empty for null or invalid text.
std::wstring wideOf(const char* utf8);
// UTF-8 of UTF-16 text.
std::string utf8Of(const wchar_t* wide);
// The module (DLL or program) this backend was linked into: window classes and resources are its.
HINSTANCE thisModule();

}  // namespace tapestrine::gui::win32
