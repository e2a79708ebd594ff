// DisplayProbe: a display-text buffer that names the value to format. A caller that wants the text
// of some value other than the parameter's current one (the AAX bridge, answering its own host)
// writes a probe into the buffer before effGetParamDisplay; the effect then formats the probe's
// value and overwrites the buffer with the text as usual.
//
// Layout, in the machine's byte order: int32 displayTag at offset 0 (bytes "1EAD" in memory on a
// little-endian machine), then the float32 value at offset 4, in the parameter's host scale 0..1.
//
// Header only; any thread; no allocation. The buffer is read and written with memcpy, so it needs
// no alignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tapestrine::effect {

constexpr int32_t displayTag = 0x44414531;

struct DisplayProbe {
    int32_t displayTag;
    float value;
};
static_assert(sizeof(DisplayProbe) == 8, "tag and value, nothing between them");

// Writes a probe for `value` into text (at least sizeof(DisplayProbe) bytes).
inline void writeDisplayProbe(char* text, float value) noexcept {
    const DisplayProbe probe{displayTag, value};
    std::memcpy(text, &probe, sizeof(probe));
}

// True, with the probe's value, when text begins with displayTag. The value is read only after
// the tag matched, so an ordinary text of fewer than eight bytes is never read past its tag.
inline bool readDisplayProbe(const char* text, float& value) noexcept {
    int32_t tag = 0;
    std::memcpy(&tag, text, sizeof(tag));
    if (tag != displayTag) return false;
    std::memcpy(&value, text + offsetof(DisplayProbe, value), sizeof(value));
    return true;
}

}  // namespace tapestrine::effect
