// Bounded copy of a text into a caller's fixed-size buffer, shared by the parameter name, label
// and hint writers. Any thread; no allocation.
#pragma once

#include <cstddef>

// Copies at most size - 1 characters of `source` and a NUL into `text`; writes no byte at or past
// text[size]. A null `text` or a zero size writes nothing; a null `source` writes an empty text.
inline void copyTextBounded(char* text, std::size_t size, const char* source) noexcept {
    if (text == nullptr || size == 0) return;
    std::size_t n = 0;
    if (source != nullptr) {
        while (n + 1 < size && source[n] != '\0') {
            text[n] = source[n];
            ++n;
        }
    }
    text[n] = '\0';
}
