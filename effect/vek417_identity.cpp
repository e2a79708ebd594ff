// VEK417: what the effect tells the host and the About box about itself.
//
// Callers: the dispatcher (host thread) and the editor's constructor (getVersionText). The texts are
// constants copied into the caller's buffer within the lengths the interface gives; no allocation.
#include <cstring>

#include "effect/vek417.h"

namespace {

constexpr char kEffectName[] = "VEK 417 Tapestrine";
constexpr char kProductString[] = "VEK 417 Tapestrine - 8 tap delay plug-in";
// The maker's web domain, the same text wherever it is shown.
constexpr char kVendorString[] = "vek-mirthwave.eu";
constexpr VstInt32 kVendorVersion = 0x01070000;
// Version literal of the About text: major.minor.revision.build.
constexpr char kVersionLiteral[] = "1.7.0.394";

static_assert(sizeof kEffectName <= kVstMaxEffectNameLen + 1, "effect name fits the host's buffer");
static_assert(sizeof kProductString <= kVstMaxProductStrLen + 1, "product string fits the host's buffer");
static_assert(sizeof kVendorString == 17, "the vendor string is the 16-character domain");

// Builds "major.minor.revision build N" from the literal: digits are kept, the first two dots
// too, the third becomes " build ", anything else is dropped. A literal without exactly three dots
// within its first 24 characters, or a result that would reach 35 characters, gives the literal.
void buildVersionText(const char* literal, char* out, size_t outSize) {
    constexpr size_t kMaxWalk = 24;
    constexpr size_t kMaxText = 35;
    char text[kMaxText + 8] = {};
    size_t length = 0;
    int dots = 0;
    bool complete = false;
    bool overflow = false;
    for (size_t i = 0; i < kMaxWalk && !overflow; ++i) {
        const char c = literal[i];
        if (c == '\0') {
            complete = dots == 3;
            break;
        }
        const char* piece = nullptr;
        char single[2] = {c, '\0'};
        if (c >= '0' && c <= '9') {
            piece = single;
        } else if (c == '.') {
            ++dots;
            if (dots <= 2)
                piece = single;
            else if (dots == 3)
                piece = " build ";
            else
                break;
        }
        if (!piece) continue;
        const size_t add = std::strlen(piece);
        if (length + add >= kMaxText) {
            overflow = true;
            break;
        }
        std::memcpy(text + length, piece, add);
        length += add;
    }
    const char* result = complete && !overflow ? text : literal;
    std::strncpy(out, result, outSize - 1);
    out[outSize - 1] = '\0';
}

}  // namespace

bool VEK417::getEffectName(char* name) {
    std::memcpy(name, kEffectName, sizeof kEffectName);
    return true;
}

bool VEK417::getVendorString(char* text) {
    std::memcpy(text, kVendorString, sizeof kVendorString);
    return true;
}

bool VEK417::getProductString(char* text) {
    std::memcpy(text, kProductString, sizeof kProductString);
    return true;
}

VstInt32 VEK417::getVendorVersion() {
    return kVendorVersion;
}

VstInt32 VEK417::canDo(char* text) {
    // We receive MIDI exactly when the host can send it; we never answer "no" (-1).
    if (text && std::strcmp(text, "receiveVstMidiEvent") == 0) return canHostDo("sendVstMidiEvent") ? 1 : 0;
    return 0;
}

VstPlugCategory VEK417::getPlugCategory() {
    return kPlugCategEffect;
}

void VEK417::getVersionText(char* text) {
    if (text) buildVersionText(kVersionLiteral, text, kVersionTextSize);
}
