// Number helpers of the editor's readouts: a float-to-int cut that is defined for every float, and
// printf formatting into the readouts' fixed buffers with the decimal point always a period (the
// value line's font has its own separator cells for '.', and a host may have set a locale with a
// decimal comma).
//
// Callers: the readouts on the GUI thread; the helpers are pure apart from reading the C locale's
// decimal point. No allocation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tapestrine::editor {

// Truncation toward zero; NaN gives 0 and values beyond the int32 range its nearest end.
int32_t saturatingTrunc(float value) noexcept;

// snprintf into out (size bytes, always terminated), with the locale's decimal point written as '.'.
void formatText(char* out, size_t size, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

}  // namespace tapestrine::editor
