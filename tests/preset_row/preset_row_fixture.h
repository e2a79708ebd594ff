// Tests of the preset row on the real effect: a plain editor derived from the preset system's
// editor base opens a headless window of the editor's size with two controls of its own and then
// the row. The registry is in memory, the clock moves by hand (selecting a program does not
// wait), the plug-in's marked images are served, and the menu pop-up, the file dialog, the shell
// and message boxes are scripted or recorded.
// Test code only; it allocates freely.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/new_frame.h"
#include "effect/effect_editor.h"
#include "effect/vek417.h"
#include "platform/gui/file_dialog_scripted.h"
#include "platform/gui/menu_popup.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/os/registry_memory_store.h"
#include "platform/os/shell_open.h"
#include "preset/cpreset_system_editor.h"
#include "tests/controls/embedded_images.h"
#include "tests/platform_os/temp_folder.h"
#include "tests/support/recording_host.h"

namespace rowtest {

// The derived editor's own controls: one with a host parameter's tag, one with a hidden index.
constexpr int32_t kHintedTag = kInputGain;
constexpr int32_t kHiddenTag = 400;
const CRect kHintedControlPlace(100, 100, 140, 120);
const CRect kHiddenControlPlace(200, 100, 240, 120);
// What the frame paints where no view is: none of the editor's pictures uses it.
constexpr CColor kFrameColour{255, 0, 255, 255};

// The effect's editor as the tests see it: the preset system's base, a frame of its own with two
// plain controls, then the base's row. It closes as the effect's editor does: the base first.
class RowTestEditor : public tapestrine::CPresetSystemEditor, public EffectEditor {
public:
    using CPresetSystemEditor::CPresetSystemEditor;

    bool open(void* ptr) override;
    void close() override;

    void showTempoDigits(float) override {}
    void refreshGraphBars() override {}
    void refreshLfoRate() override {}
    void invalidateZoomReadout() override {}
    void setParameter(VstInt32 index, float value) override { CPresetSystemEditor::setParameter(index, value); }
    VstInt32 getEditedParameter() override { return kNumParams; }
    void markMidiChange() override {}

    // The control this editor added with tag, while the window is open.
    CControl* ownControl(int32_t tag) const;
    // Whether open made a frame (false: the base was asked to build on no frame).
    bool makeFrame = true;
    bool lastOpenResult = false;
};

// Every shell request, answered with `answer`.
class ShellRecorder final : public tapestrine::os::ShellOpener {
public:
    ShellRecorder() { tapestrine::os::setShellOpenerForTesting(this); }
    ~ShellRecorder() override { tapestrine::os::setShellOpenerForTesting(nullptr); }
    intptr_t open(void*, std::u16string_view target) override {
        targets.emplace_back(target);
        return answer;
    }
    intptr_t answer = tapestrine::os::kShellOpenOk;
    std::vector<std::u16string> targets;
};

// Every message box, as "caption|text".
class MessageLog final : public tapestrine::os::MessageBoxPresenter {
public:
    MessageLog() { tapestrine::os::setMessageBoxForTesting(this); }
    ~MessageLog() override { tapestrine::os::setMessageBoxForTesting(nullptr); }
    void show(void*, std::u16string_view text, std::u16string_view caption, tapestrine::os::MessageBoxIcon) override;
    void showA(void*, std::string_view text, std::string_view caption, tapestrine::os::MessageBoxIcon) override;
    std::vector<std::string> lines;
};

class PresetRowTest : public ::testing::Test {
public:
    PresetRowTest();
    ~PresetRowTest() override;

    // Opens the window with program `current` selected first; fails the test when the row is not built.
    void openWindow(int32_t current = 0);
    void closeWindow();

    // The row's control of tag, typed.
    template <typename Control>
    Control* row(int32_t tag) {
        auto* control = dynamic_cast<Control*>(editor->getRowControl(tag));
        EXPECT_NE(control, nullptr) << "row control " << tag;
        return control;
    }
    CFrame* frame() { return editor->getFrame(); }

    // The mouse as the window reports it, then one editor idle.
    void moveTo(CCoord x, CCoord y, int32_t buttons = 0);
    void press(CCoord x, CCoord y, int32_t buttons = kLButton);
    void release(CCoord x, CCoord y);
    void click(CCoord x, CCoord y, int32_t buttons = kLButton);
    // A click on the middle of the row control of tag.
    void clickRow(int32_t tag, int32_t buttons = kLButton);
    void idleAfter(uint32_t ms);

    std::string programName(int32_t index);
    std::string hintLine();
    std::string fieldText();
    std::string menuTitle(int32_t index);
    int32_t menuCurrent();
    size_t displayUpdates() const { return host.count(audioMasterUpdateDisplay); }
    // The registry value name of the product key, or null.
    const tapestrine::os::MemoryRegistryStore::Value* stored(const char16_t* name) const;
    std::string scratchPath(const char* name) const { return scratch.path() + "/" + name; }

    tapestrine::os::MemoryRegistryStore registry;
    tapestrine::os::ManualClock clock{5000};
    RecordingHost host;
    ShellRecorder shell;
    MessageLog messages;
    tapestrine::gui::ScriptedFileDialog dialogs;
    tapestrine::gui::ScopedFileDialog dialogScope{dialogs};
    tapestrine::gui::ScriptedMenuPopup popups;
    tapestrine::gui::ScopedMenuPopup popupScope{popups};
    controlstest::EmbeddedImages images;
    TempFolder scratch;
    VEK417* effect = nullptr;
    RowTestEditor* editor = nullptr;
};

}  // namespace rowtest
