// The editor object while no window is open: what the effect and the preset system rely on.
#include <cstring>
#include <string>

#include "editor/vek417_editor.h"
#include "preset/product_key.h"
#include "tests/effect/effect_fixture.h"

using namespace tapestrine;

namespace {

using EditorObjectTest = EffectTest;

std::u16string storedString(const tapestrine::os::MemoryRegistryStore& store, const char16_t* name) {
    const auto* value = store.find(kProductKeyPath, name);
    if (!value) return u"<missing>";
    std::u16string text(value->bytes.size() / 2, u'\0');
    std::memcpy(text.data(), value->bytes.data(), text.size() * 2);
    return text;
}

TEST_F(EditorObjectTest, ExistsWithItsRectangleButNoWindow) {
    createEffect();
    VEK417Editor* editor = editorObject();
    ASSERT_NE(editor, nullptr);
    ERect* rect = nullptr;
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 870);
    EXPECT_EQ(rect->bottom - rect->top, 583);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(editor->getEditedParameter(), kNumParams);
    EXPECT_EQ(editor->getKnobMode(), kLinearMode);
    // With no window every refresh returns at once.
    editor->setParameter(kMIDIEvents, 1.0f);
    editor->setParameter(-5, 1.0f);
    editor->showTempoDigits(0.28125f);
    editor->refreshGraphBars();
    editor->refreshLfoRate();
    EXPECT_EQ(editor->getEditedParameter(), kNumParams);
}

TEST_F(EditorObjectTest, IdleMarksItselfBusyOnlyWhileItRuns) {
    createEffect();
    dispatch(effEditIdle);
    EXPECT_EQ(effect->getEngine().editorIdleBusy.load(), 0);
    effect->getEngine().editorIdleBusy.store(1);
    dispatch(effEditClose);
    EXPECT_EQ(effect->getEngine().editorIdleBusy.load(), 0);
}

TEST_F(EditorObjectTest, MidiChangeIsStampedWithTheTickCount) {
    createEffect();
    clock.now = 123456;
    editorObject()->markMidiChange();
    EXPECT_EQ(editorObject()->getLastMidiChangeTick(), 123456u);
}

// The effect editor keeps only its MIDI settings folder, as CurrDirMIDISet.
TEST_F(EditorObjectTest, MidiSettingsFolderRoundTripsThroughTheRegistry) {
    createEffect();
    VEK417Editor* editor = editorObject();
    EXPECT_STREQ(editor->getMidiSettingsFolder(), "");

    auto key = registry.createKey(kProductKeyPath);
    ASSERT_TRUE(tapestrine::os::setStringValue(*key, u"CurrDirMIDISet", u"C:\\Midi\\"));
    editor->loadLastPaths();
    EXPECT_STREQ(editor->getMidiSettingsFolder(), "C:\\Midi\\");

    ASSERT_TRUE(key->deleteValue(u"CurrDirMIDISet"));
    editor->storeLastPaths();
    const auto* value = registry.find(kProductKeyPath, u"CurrDirMIDISet");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->type, tapestrine::os::RegType::String);
    EXPECT_EQ(value->bytes.size(), 2u * 8u + 2u);  // 8 characters and the 2-byte NUL
    // The base's last paths are not read back in this product.
    EXPECT_EQ(registry.find(kProductKeyPath, u"CurrDir"), nullptr);

    ASSERT_TRUE(key->deleteValue(u"CurrDirMIDISet"));
    editor->loadLastPaths();
    EXPECT_STREQ(editor->getMidiSettingsFolder(), "");
}

// Destroying the effect destroys its editor, which writes the base's last paths (never the
// effect editor's override).
TEST_F(EditorObjectTest, DestructionWritesTheBaseLastPathsOnly) {
    createEffect();
    const std::string folder = editorObject()->getLastFolder();
    closeEffect();
    EXPECT_EQ(storedString(registry, u"CurrBank"), std::u16string(1, u'\0'));
    EXPECT_EQ(storedString(registry, u"CurrPreset"), std::u16string(1, u'\0'));
    EXPECT_NE(registry.find(kProductKeyPath, u"CurrDir"), nullptr);
    EXPECT_EQ(registry.find(kProductKeyPath, u"CurrDirMIDISet"), nullptr);
    EXPECT_FALSE(folder.empty());
}

}  // namespace
