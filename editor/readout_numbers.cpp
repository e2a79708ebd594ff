// Number helpers of the readouts (see readout_numbers.h).
#include "editor/readout_numbers.h"

#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace tapestrine::editor {

int32_t saturatingTrunc(float value) noexcept {
    if (std::isnan(value)) return 0;
    // Both bounds are exact floats: -2^31 equals INT32_MIN and 2^31 is the first float above
    // INT32_MAX, so every value reaching the cast fits; 3.9f gives 3 and -3.9f gives -3.
    if (value <= -2147483648.0f) return INT32_MIN;
    if (value >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(value);
}

void formatText(char* out, size_t size, const char* format, ...) {
    if (!out || size == 0) return;
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(out, size, format, args);
    va_end(args);
    if (written < 0) out[0] = '\0';
    const char* point = std::localeconv()->decimal_point;
    // Only a one-character point other than '.' is rewritten, and then every such character in the
    // output is, e.g. "1,5" becomes "1.5".
    if (!point || point[0] == '\0' || point[0] == '.' || point[1] != '\0') return;
    for (char* c = out; *c; ++c)
        if (*c == point[0]) *c = '.';
}

}  // namespace tapestrine::editor
