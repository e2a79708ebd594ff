// Registry storage of the MIDI controller map. See midi_cc_registry.h.
#include "effect/midi_cc_registry.h"

#include "platform/os/registry.h"
#include "preset/product_key.h"

namespace tapestrine::effect {

namespace {

using os::RegistryKey;

// A value that already holds its entry as a 32-bit number is left alone: a registry store that
// writes each value through to disk would otherwise pay for 119 writes at every close.
void writeValues(RegistryKey& key, const MidiCcMap& map) {
    for (int32_t cc = kFirstLearnableCc; cc <= kLastLearnableCc; ++cc) {
        const std::u16string name = midiCcValueName(cc);
        uint32_t stored = 0;
        if (os::queryDwordValue(key, name, stored) && stored == map.entry(cc)) continue;
        os::setDwordValue(key, name, map.entry(cc));
    }
}

// An entry is one byte: a stored value gives its low byte, which becomes the entry only when it
// names something an entry may hold.
uint8_t entryFromStored(uint32_t stored) {
    const auto low = static_cast<uint8_t>(stored & 0xFFu);
    return isMidiTarget(low) ? low : kUnassignedCc;
}

}  // namespace

std::u16string midiCcValueName(int32_t cc) {
    std::u16string name = u"MIDI CC - ";
    name += char16_t(u'0' + cc / 100 % 10);
    name += char16_t(u'0' + cc / 10 % 10);
    name += char16_t(u'0' + cc % 10);
    return name;
}

void loadMidiMap(MidiCcMap& map) {
    if (auto key = os::registry().openKey(kMidiSubKeyPath, os::RegAccess::Read)) {
        for (int32_t cc = kFirstLearnableCc; cc <= kLastLearnableCc; ++cc) {
            uint32_t stored = 0;
            uint32_t size = sizeof stored;
            os::RegType type{};
            // The type is not looked at: four bytes are the entry, whatever the value was written as.
            if (key->query(midiCcValueName(cc), &stored, size, type) == os::RegResult::Ok && size == sizeof stored)
                map.setEntry(cc, entryFromStored(stored));
        }
        return;
    }
    if (auto created = os::registry().createKey(kMidiSubKeyPath)) writeValues(*created, map);
}

void saveMidiMap(const MidiCcMap& map) {
    // Only an existing key is written; it is opened for reading and writing like a created one.
    if (!os::registry().openKey(kMidiSubKeyPath, os::RegAccess::Read)) return;
    if (auto key = os::registry().createKey(kMidiSubKeyPath)) writeValues(*key, map);
}

}  // namespace tapestrine::effect
