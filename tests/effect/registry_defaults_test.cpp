// The default bank and preset in the registry and the memories A and B: stored, applied at the
// start of a new instance, recalled, cleared, and refused whole when their value is not usable.
#include "preset/product_key.h"
#include "tests/effect/storage_fixture.h"

using namespace tapestrine;

namespace {

using blobtest::makeBank;
using tapestrine::os::RegType;

class RegistryDefaults : public StorageTest {
protected:
    void storeValue(const char16_t* name, const Bytes& bytes) {
        auto key = registry.createKey(kProductKeyPath);
        ASSERT_TRUE(key->set(name, RegType::Binary, bytes.data(), uint32_t(bytes.size())));
    }
    const tapestrine::os::MemoryRegistryStore::Value* value(const char16_t* name) const {
        return registry.find(kProductKeyPath, name);
    }
    // A preset blob of program `program` of the marked bank, named `name`.
    Bytes presetBlob(int32_t program, const char* name) {
        auto marked = makeBank();
        marked->currentPresetIndex = program;
        marked->presets[program].setName(name);
        return blobtest::writePreset(*marked);
    }
    void restart() {
        closeEffect();
        createEffect();
    }
};

TEST_F(RegistryDefaults, MemoriesStoreAndRecallTheCurrentProgram) {
    markBank(7);
    const Preset storedA = bank().presets[7];
    editor()->storeMemoA();
    bank().currentPresetIndex = 8;
    const Preset storedB = bank().presets[8];
    editor()->storeMemoB();
    ASSERT_NE(value(u"MemoA"), nullptr);
    EXPECT_EQ(value(u"MemoA")->type, RegType::Binary);
    EXPECT_EQ(value(u"MemoA")->bytes.size(), 7121u);

    // Change program 7, then bring A back into it: name, values, and applied to the engine.
    bank().currentPresetIndex = 7;
    bank().presets[7].setName("changed");
    for (float& v : bank().presets[7].values) v = 0.0f;
    host.clear();
    editor()->recallMemoA();
    EXPECT_TRUE(blobtest::samePreset(bank().presets[7], storedA));
    EXPECT_EQ(effect->getParameterInternal(kOutputMix), storedA.values[kOutputMix]);
    EXPECT_GT(host.count(audioMasterUpdateDisplay), 0u);
    EXPECT_FALSE(effect->isLoadingPreset());

    // B into the same program gives program 8's contents, under its name.
    editor()->recallMemoB();
    EXPECT_TRUE(blobtest::samePreset(bank().presets[7], storedB));
    EXPECT_EQ(bank().currentPresetIndex, 7);
}

// Values that are missing, too short, foreign or of the wrong kind load nothing and say nothing.
TEST_F(RegistryDefaults, UnusableValuesLoadNothing) {
    markBank(3);
    Bytes foreign = presetBlob(3, "foreign");
    std::memcpy(foreign.data(), "XXXX", 4);
    Bytes damaged = presetBlob(3, "damaged");
    blobtest::putU32(damaged, 21, 0x7FFFFFFFu);  // recordsSize
    const struct {
        const char* what;
        Bytes bytes;  // empty: no value at all
    } cases[] = {
        {"no value", {}},
        {"four bytes", {0x37, 0x31, 0x34, 0x56}},
        {"another plug-in's blob", foreign},
        {"a bank blob", blobtest::writeBank(*makeBank())},
        {"records beyond the value", damaged},
    };
    const auto before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto key = registry.createKey(kProductKeyPath);
        for (const char16_t* name : {u"MemoA", u"MemoB", u"DefaultPreset"}) {
            key->deleteValue(name);
            if (!c.bytes.empty()) storeValue(name, c.bytes);
        }
        host.clear();
        editor()->recallMemoA();
        editor()->recallMemoB();
        editor()->loadDefaultPreset();
        EXPECT_TRUE(bankIs(*before));
        EXPECT_EQ(host.count(audioMasterUpdateDisplay), 0u);
    }
    EXPECT_TRUE(messages.texts.empty());
}

// At start-up the default bank comes first, then program 0, then the default preset into it.
TEST_F(RegistryDefaults, StartUpAppliesTheDefaultsThatExist) {
    const auto marked = makeBank();
    const Bytes defaultBank = blobtest::writeBank(*marked);
    const Bytes defaultPreset = presetBlob(9, "my default");
    restart();
    const Preset factoryFirst = bank().presets[0];
    const Preset factoryLast = bank().presets[258];

    const struct {
        const char* what;
        bool withBank;
        bool withPreset;
    } cases[] = {{"neither", false, false}, {"bank", true, false}, {"preset", false, true}, {"both", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto key = registry.createKey(kProductKeyPath);
        key->deleteValue(u"DefaultBank");
        key->deleteValue(u"DefaultPreset");
        if (c.withBank) storeValue(u"DefaultBank", defaultBank);
        if (c.withPreset) storeValue(u"DefaultPreset", defaultPreset);
        restart();

        EXPECT_EQ(bank().currentPresetIndex, 0);
        const Preset& first = bank().presets[0];
        if (c.withPreset) {
            EXPECT_EQ(blobtest::nameOf(first), "my default");
            EXPECT_EQ(0, std::memcmp(first.values, marked->presets[9].values, sizeof first.values));
        } else {
            EXPECT_TRUE(blobtest::samePreset(first, c.withBank ? marked->presets[0] : factoryFirst));
        }
        EXPECT_TRUE(blobtest::samePreset(bank().presets[258], c.withBank ? marked->presets[258] : factoryLast));
        // Program 0 is what the engine runs.
        EXPECT_EQ(effect->getParameterInternal(kOutputMix), first.values[kOutputMix]);
    }
}

// The current bank stored as the default is the bank of the next instance; clearing forgets it.
TEST_F(RegistryDefaults, StoredDefaultsApplyToTheNextInstanceUntilCleared) {
    markBank(0);
    editor()->storeDefaultBank();
    ASSERT_NE(value(u"DefaultBank"), nullptr);
    EXPECT_EQ(value(u"DefaultBank")->bytes.size(), 1833761u);
    bank().currentPresetIndex = 5;
    editor()->storeDefaultPreset();
    const auto marked = makeBank();

    restart();
    EXPECT_TRUE(blobtest::samePreset(bank().presets[100], marked->presets[100]));
    EXPECT_EQ(0, std::memcmp(bank().presets[0].values, marked->presets[5].values, sizeof(float) * 216));

    editor()->clearDefaultBank();
    editor()->clearDefaultPreset();
    EXPECT_EQ(value(u"DefaultBank"), nullptr);
    EXPECT_EQ(value(u"DefaultPreset"), nullptr);
    restart();
    EXPECT_FALSE(blobtest::samePreset(bank().presets[100], marked->presets[100]));

    // DefaultMidi is cleared the same way; clearing what is not there changes nothing.
    storeValue(u"DefaultMidi", {1, 2, 3});
    editor()->clearDefaultMidi();
    EXPECT_EQ(value(u"DefaultMidi"), nullptr);
    editor()->clearDefaultBank();
    EXPECT_NE(value(u"CurrDir"), nullptr);
}

// A key that cannot be created keeps every value as it was.
TEST_F(RegistryDefaults, FailedRegistryWriteKeepsTheOldValue) {
    markBank(2);
    editor()->storeMemoA();
    const auto old = value(u"MemoA")->bytes;
    bank().presets[2].setName("newer");
    registry.setFailCreateKey(true);
    editor()->storeMemoA();
    editor()->storeDefaultBank();
    registry.setFailCreateKey(false);
    EXPECT_EQ(value(u"MemoA")->bytes, old);
    EXPECT_EQ(value(u"DefaultBank"), nullptr);
}

// The last dialog paths are written when the editor object goes, each string with its NUL.
TEST_F(RegistryDefaults, LastPathsAreStoredWithTheirTerminator) {
    ASSERT_TRUE(editor()->saveBankFile((folder.path() + "/b.vkb").c_str()));
    const std::string folderText = folder.path() + "/";
    closeEffect();
    const auto* currDir = value(u"CurrDir");
    ASSERT_NE(currDir, nullptr);
    EXPECT_EQ(currDir->type, RegType::String);
    EXPECT_EQ(currDir->bytes.size(), 2 * folderText.size() + 2);
    const auto* currBank = value(u"CurrBank");
    ASSERT_NE(currBank, nullptr);
    EXPECT_EQ(currBank->bytes.size(), 2u * 5u + 2u);
    EXPECT_EQ(currBank->bytes[0], 'b');
}

}  // namespace
