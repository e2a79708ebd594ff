// Diagnostic lines on standard error.
#include "platform/os/debug_trace.h"

#include <cstdarg>
#include <cstdio>

namespace tapestrine::os {

void debugTrace(const char* format, ...) {
    // A null format prints nothing at all; otherwise CR LF ends the message and stderr is flushed
    // at once.
    if (!format) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputs("\r\n", stderr);
    std::fflush(stderr);
}

}  // namespace tapestrine::os
