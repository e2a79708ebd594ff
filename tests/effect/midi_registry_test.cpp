// The controller map in the registry: created on a first start, read back by the next instance,
// saved when an instance is destroyed, and damaged or foreign stored values never become an
// assignment outside the parameters.
#include <cstring>
#include <string>

#include "effect/midi_cc_registry.h"
#include "preset/product_key.h"
#include "tests/effect/midi_fixture.h"

using namespace tapestrine;

namespace {

using tapestrine::effect::kUnassignedCc;
using tapestrine::effect::midiCcValueName;
using tapestrine::os::RegType;

class MidiRegistry : public EffectTest {
protected:
    const tapestrine::os::MemoryRegistryStore::Value* stored(int32_t cc) const {
        return registry.find(kMidiSubKeyPath, midiCcValueName(cc));
    }
    uint32_t storedDword(int32_t cc) const {
        const auto* value = stored(cc);
        uint32_t word = 0xDEADBEEF;
        if (value && value->bytes.size() == 4) std::memcpy(&word, value->bytes.data(), 4);
        return word;
    }
    void store(int32_t cc, RegType type, const void* bytes, uint32_t size) {
        auto key = registry.createKey(kMidiSubKeyPath);
        ASSERT_TRUE(key->set(midiCcValueName(cc), type, bytes, size));
    }
    void storeDword(int32_t cc, uint32_t value) { store(cc, RegType::Dword, &value, 4); }
    tapestrine::effect::MidiCcMap& map() { return *effect->getMidiMap(); }
};

TEST_F(MidiRegistry, ValueNamesCarryThreeDigits) {
    EXPECT_EQ(midiCcValueName(1), u"MIDI CC - 001");
    EXPECT_EQ(midiCcValueName(9), u"MIDI CC - 009");
    EXPECT_EQ(midiCcValueName(10), u"MIDI CC - 010");
    EXPECT_EQ(midiCcValueName(99), u"MIDI CC - 099");
    EXPECT_EQ(midiCcValueName(100), u"MIDI CC - 100");
    EXPECT_EQ(midiCcValueName(119), u"MIDI CC - 119");
}

TEST_F(MidiRegistry, FirstStartCreatesTheKeyWithEveryControllerUnassigned) {
    ASSERT_FALSE(registry.hasKey(kMidiSubKeyPath));
    createEffect();
    ASSERT_TRUE(registry.hasKey(kMidiSubKeyPath));
    for (int32_t cc = 1; cc <= 119; ++cc) {
        ASSERT_NE(stored(cc), nullptr) << cc;
        EXPECT_EQ(stored(cc)->type, RegType::Dword);
        EXPECT_EQ(storedDword(cc), 218u) << cc;
    }
    EXPECT_EQ(stored(0), nullptr);
    EXPECT_EQ(stored(120), nullptr);
}

// What one instance learned, the next one drives with; the destructor saves it.
TEST_F(MidiRegistry, LearnedMapSurvivesIntoTheNextInstance) {
    createEffect();
    effect->setParameter(kMIDILearnVEK417, 1.0f);
    EventList heard({{0xB0, 64, 1}});
    dispatch(effProcessEvents, 0, 0, heard.list());
    effect->learnMidiForTag(kAmtTap3Display);
    map().setEntry(119, kTapPad);
    map().setEntry(0, kOutputGain);  // controller 0 is not stored
    closeEffect();
    EXPECT_EQ(storedDword(64), uint32_t{kAmtTap3});
    EXPECT_EQ(storedDword(119), uint32_t{kTapPad});

    createEffect();
    EXPECT_EQ(map().entry(64), kAmtTap3);
    EXPECT_EQ(map().entry(119), kTapPad);
    EXPECT_EQ(map().entry(0), kUnassignedCc);
    host.clear();
    EventList moved({{0xB0, 64, 127}});
    dispatch(effProcessEvents, 0, 0, moved.list());
    ASSERT_EQ(host.count(audioMasterAutomate), 1u);
    EXPECT_EQ(host.callsOf(audioMasterAutomate)[0].index, kAmtTap3);
}

// Each stored value against what the entry becomes. "kept" means the entry keeps the value it
// had before the load (here kGainTap0).
TEST_F(MidiRegistry, StoredValuesOutsideTheTargetsLoadAsUnassigned) {
    constexpr int32_t kKept = -1;
    const struct {
        const char* what;
        RegType type;
        std::vector<uint8_t> bytes;
        int32_t entry;
    } cases[] = {
        {"a host parameter", RegType::Dword, {35, 0, 0, 0}, 35},
        {"the last host parameter", RegType::Dword, {215, 0, 0, 0}, 215},
        {"the tap pad", RegType::Dword, {217, 0, 0, 0}, 217},
        {"unassigned", RegType::Dword, {218, 0, 0, 0}, kUnassignedCc},
        {"216, no parameter", RegType::Dword, {216, 0, 0, 0}, kUnassignedCc},
        {"219", RegType::Dword, {219, 0, 0, 0}, kUnassignedCc},
        {"255", RegType::Dword, {255, 0, 0, 0}, kUnassignedCc},
        {"0x103: its low byte, 3", RegType::Dword, {3, 1, 0, 0}, 3},
        {"0x1D8: its low byte 216 is no parameter", RegType::Dword, {0xD8, 1, 0, 0}, kUnassignedCc},
        {"all ones", RegType::Dword, {255, 255, 255, 255}, kUnassignedCc},
        {"four bytes of another type", RegType::Binary, {12, 0, 0, 0}, 12},
        {"two bytes", RegType::Binary, {35, 0}, kKept},
        {"eight bytes", RegType::Binary, {35, 0, 0, 0, 0, 0, 0, 0}, kKept},
        {"empty", RegType::Binary, {}, kKept},
    };
    createEffect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store(40, c.type, c.bytes.data(), uint32_t(c.bytes.size()));
        map().setEntry(40, kGainTap0);
        effect->loadMidiMap();
        EXPECT_EQ(map().entry(40), c.entry == kKept ? kGainTap0 : c.entry);
    }
    // A missing value keeps its entry too.
    auto key = registry.createKey(kMidiSubKeyPath);
    ASSERT_TRUE(key->deleteValue(midiCcValueName(40)));
    map().setEntry(40, kGainTap0);
    effect->loadMidiMap();
    EXPECT_EQ(map().entry(40), kGainTap0);
}

// A key that could not be created is not created by the save either; nothing fails loudly.
TEST_F(MidiRegistry, SaveNeverCreatesTheKey) {
    registry.setFailCreateKey(true);
    createEffect();
    map().setEntry(3, kInputGain);
    closeEffect();
    EXPECT_FALSE(registry.hasKey(kMidiSubKeyPath));
}

}  // namespace
