// Message texts of the value checks, one table row per checking operation.
#include "preset/save_format_messages.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "preset/preset_types.h"

namespace tapestrine {

namespace {

struct ValueMessages {
    const char* nanText;       // arguments: parameter, preset
    const char* negativeText;  // arguments: parameter, value, preset
    bool presetAsLong;         // the preset number is printed with %ld
};

// Indexed by ValueCheck.
constexpr ValueMessages kValueMessages[] = {
    {"Invalid parameter %d value NaN on save of bank, preset %d ",
     "Invalid parameter %d value %f (< 0.0) on save of bank, preset %d ", false},
    {"Invalid parameter %d value NaN on load of bank, preset %d ",
     "Invalid parameter %d value %f (< 0.0) on load of bank, preset %d ", false},
    {"Invalid parameter %d value NaN on save, preset: %ld ", "Invalid parameter %d value %f on save, preset: %ld ",
     true},
    {"Invalid parameter %d value NaN on load, preset: %ld ", "Invalid parameter %d value %f on load, preset: %ld ",
     true},
};

constexpr size_t kLineCapacity = 384;  // longest text, a 47-digit %f, a 24-byte name, the line feed

// Appends the name as plain text (never as a format) and the line feed, and writes the line.
void finishLine(char* line, int length, const char* presetName) {
    size_t used = length < 0 ? 0 : size_t(length);
    if (used > kLineCapacity - kPresetNameSize - 2) used = kLineCapacity - kPresetNameSize - 2;
    if (presetName != nullptr) {
        size_t nameLength = 0;
        while (nameLength < size_t(kPresetNameSize) && presetName[nameLength] != '\0') ++nameLength;
        std::memcpy(line + used, presetName, nameLength);
        used += nameLength;
    }
    line[used++] = '\n';
    std::fwrite(line, 1, used, stderr);
}

}  // namespace

float checkPresetValue(ValueCheck check, float value, int32_t parameter, int32_t preset, const char* presetName) {
    // Infinities are refused like NaN, with its message.
    const bool isNan = !std::isfinite(value);
    if (!isNan && !(value < 0.0f)) return value;
    const ValueMessages& texts = kValueMessages[size_t(check)];
    char line[kLineCapacity];
    int length;
    if (isNan) {
        length = texts.presetAsLong ? std::snprintf(line, sizeof line, texts.nanText, int(parameter), long(preset))
                                    : std::snprintf(line, sizeof line, texts.nanText, int(parameter), int(preset));
    } else {
        length = texts.presetAsLong
                     ? std::snprintf(line, sizeof line, texts.negativeText, int(parameter), double(value), long(preset))
                     : std::snprintf(line, sizeof line, texts.negativeText, int(parameter), double(value), int(preset));
    }
    finishLine(line, length, presetName);
    return 0.0f;
}

float checkMidiValue(float value, int32_t parameter) {
    if (std::isnan(value)) {
        std::fprintf(stderr, "Invalid parameter NaN value %f on save of MIDI\n", double(value));
        return 1.0f;
    }
    if (value < 0.0f || value > 1.0f) {
        std::fprintf(stderr, "Invalid parameter %d value %f on save of MIDI\n", int(parameter), double(value));
        return 1.0f;
    }
    return value;
}

float checkOldChunkValue(float value, int32_t parameter) {
    if (!std::isfinite(value)) {
        std::fprintf(stderr, "Invalid parameter NaN value %f on set of old chunk\n", double(value));
        return 0.0f;
    }
    if (value < 0.0f) {
        std::fprintf(stderr, "Invalid parameter %d value %f on set of old chunk\n", int(parameter), double(value));
        return 0.0f;
    }
    return value;
}

}  // namespace tapestrine
