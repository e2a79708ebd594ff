// Diagnostics: one printf-style message on standard error followed by CR LF.
// Callers: any non-audio thread (loaders report single bad values with it). Does not allocate.
#pragma once

#include <cstdio>

#if defined(__MINGW_PRINTF_FORMAT)
#define TAPESTRINE_PRINTF_FORMAT(fmt, args) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt, args)))
#elif defined(__GNUC__)
#define TAPESTRINE_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define TAPESTRINE_PRINTF_FORMAT(fmt, args)
#endif

namespace tapestrine::os {

void debugTrace(const char* format, ...) TAPESTRINE_PRINTF_FORMAT(1, 2);

}  // namespace tapestrine::os
