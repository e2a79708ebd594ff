// The bank as C header text. See factory_header.h.
#include "preset/factory_header.h"

#include <cstdio>

namespace tapestrine {

namespace {

// Programs 0 to 5 share the first line of names (a break follows the comma after p = 5, 10, 15,
// …), so the first line holds six names and every later full line holds five.
constexpr int kNamesPerLine = 5;
constexpr int kNameIndent = 22;
// Each parameter name is cut or padded to 9 characters and followed by a space, so the header
// comment lines up with the value columns.
constexpr int kParameterNameColumn = 9;

// A stored name may fill all 24 bytes without a NUL.
std::string nameOf(const Preset& preset) {
    size_t length = 0;
    while (length < size_t(kPresetNameSize) && preset.name[length] != '\0') ++length;
    return std::string(preset.name, length);
}

// resize both truncates and pads; for example, "Delay" at width 9 becomes "Delay    ".
std::string fitted(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string valueLiteral(float value) {
    char text[64];
    // Six decimals and a literal f suffix, so 0.5 is written as 0.500000f, a float literal.
    std::snprintf(text, sizeof text, "%1.6ff", double(value));
    return text;
}

}  // namespace

std::string factoryHeaderText(const PresetBank& bank, const std::function<std::string(int32_t)>& parameterName) {
    std::string out = "#ifndef __FactoryPresets_h__\n#define __FactoryPresets_h__\n\n#define kPresetsNames ";
    for (int32_t p = 0; p < kNumPresets; ++p) {
        out += '"' + nameOf(bank.presets[p]) + '"';
        // The last name gets no comma and no line continuation, so the macro ends on it.
        if (p == kNumPresets - 1) break;
        out += ',';
        if (p > 0 && p % kNamesPerLine == 0) out += "\\\n" + std::string(kNameIndent, ' ');
    }
    out += "\n\n#define kPresetsParams\\\n";

    out += "/*PRESET NAME \\ PARAM NAME:   ";
    for (int32_t k = 0; k < kPresetValueCount; ++k) out += fitted(parameterName(k), kParameterNameColumn) + ' ';
    out += "*/\\\n";

    for (int32_t p = 0; p < kNumPresets; ++p) {
        out += "/*" + fitted(nameOf(bank.presets[p]), size_t(kPresetNameSize)) + "*/ {";
        for (int32_t k = 0; k < kPresetValueCount; ++k) {
            if (k > 0) out += ',';
            out += valueLiteral(bank.presets[p].sharedValue(k));
        }
        // Every row except the last ends with a comma and a backslash, which keeps the macro
        // running across all programs.
        out += p == kNumPresets - 1 ? "}\n" : "},\\\n";
    }
    out += "\n#endif\n";
    return out;
}

}  // namespace tapestrine
