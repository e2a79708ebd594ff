// Saving the MIDI settings through the MIDI SAVE button: the 125 bytes of the file, the dialog
// it asks with, the folder remembered under the product key (before the file is written), and
// what a cancelled dialog, a closed window, a missing dialog or a chosen path that names no file
// in a folder leave behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "effect/midi_cc_map.h"
#include "platform/gui/file_dialog_scripted.h"
#include "preset/product_key.h"
#include "tests/editor/editor_edit_fixture.h"
#include "tests/platform_os/temp_folder.h"

namespace {

using edittest::EditTest;
namespace fs = std::filesystem;

class MidiSaveTest : public EditTest {
protected:
    // The remembered folder as the registry holds it; "(none)" without the value.
    std::string rememberedFolder() const {
        const auto* value = registry.find(tapestrine::kProductKeyPath, u"CurrDirMIDISet");
        if (!value) return "(none)";
        std::string text;
        for (size_t i = 0; i + 1 < value->bytes.size(); i += 2) {
            const char16_t unit = char16_t(value->bytes[i] | (value->bytes[i + 1] << 8));
            if (unit == 0) break;
            text += char(unit);
        }
        return text;
    }
    static std::vector<uint8_t> readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void pressSave() {
        reportTag(kMIDISaveVEK417, 1.0f);
        reportTag(kMIDISaveVEK417, 0.0f);
    }
    size_t filesIn(const std::string& path) const {
        return size_t(std::distance(fs::directory_iterator(path), fs::directory_iterator()));
    }

    tapestrine::gui::ScriptedFileDialog dialog;
    tapestrine::gui::ScopedFileDialog installed{dialog};
    TempFolder folder;
};

TEST_F(MidiSaveTest, TheFileHoldsTheIdTheVersionAndControllersUpTo119) {
    tapestrine::effect::MidiCcMap& map = *effect->getMidiMap();
    map.setEntry(0, kInputGain);
    map.setEntry(64, kGainTap3);
    map.setEntry(119, kTapPad);
    map.setEntry(120, kGainFB);  // beyond what the file keeps
    const std::string path = folder.path() + "/live.vkm";
    dialog.choose(path);
    pressSave();

    const std::vector<uint8_t> bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 125u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "714V");
    EXPECT_EQ(bytes[4], 11);
    for (int cc = 0; cc < 120; ++cc) {
        const uint8_t expected = cc == 0 ? kInputGain : cc == 64 ? kGainTap3 : cc == 119 ? kTapPad : kEndMIDIparameters;
        EXPECT_EQ(bytes[5 + cc], expected) << "controller " << cc;
    }

    // One save dialog, for the press only.
    ASSERT_EQ(dialog.requests().size(), 1u);
    const tapestrine::gui::FileDialogRequest& asked = dialog.requests()[0];
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "Save midi settings as...");
    EXPECT_EQ(asked.defaultSaveName, "");
    ASSERT_FALSE(asked.types.empty());
    EXPECT_EQ(asked.types[0].description, "VEK417TQ MIDI setings");
    EXPECT_EQ(asked.types[0].extension, "vkm");
}

TEST_F(MidiSaveTest, TheDialogOpensInTheRememberedFolderWhichTheSaveMoves) {
    // Nothing remembered yet: whatever the editor holds, the dialog starts from nothing.
    std::snprintf(ed().midi.midiFolder, sizeof ed().midi.midiFolder, "%s", "/elsewhere/");
    const std::string missing = folder.path() + "/gone/";
    dialog.choose(missing + "live.vkm");
    dialog.choose(folder.path() + "/live.vkm");
    pressSave();
    pressSave();

    ASSERT_EQ(dialog.requests().size(), 2u);
    EXPECT_EQ(dialog.requests()[0].initialDirectory, "");
    // The folder is remembered before the file is written, so a folder where no file can be
    // made still becomes the next dialog's.
    EXPECT_EQ(dialog.requests()[1].initialDirectory, missing);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(rememberedFolder(), folder.path() + "/");
    EXPECT_EQ(std::string(ed().getMidiSettingsFolder()), folder.path() + "/");
    EXPECT_TRUE(fs::exists(folder.path() + "/live.vkm"));
}

TEST_F(MidiSaveTest, NothingIsWrittenForAPathThatNamesNoFileInAFolder) {
    const std::string tooLong(300, 'n');
    const fs::path workingFolder = fs::current_path();
    fs::current_path(folder.path());
    const std::vector<std::vector<std::string>> answers = {
        {"live.vkm"},                                          // no folder
        {folder.path() + "/"},                                 // no file name
        {folder.path() + "/" + tooLong + ".vkm"},              // a name longer than a file name may be
        {folder.path() + "/a.vkm", folder.path() + "/b.vkm"},  // more than one file
    };
    for (const std::vector<std::string>& answer : answers) {
        dialog.chooseSeveral(answer);
        pressSave();
    }
    fs::current_path(workingFolder);
    EXPECT_EQ(dialog.requests().size(), answers.size());
    EXPECT_EQ(filesIn(folder.path()), 0u);
}

TEST_F(MidiSaveTest, CancelClosedWindowOrNoDialogWriteNothing) {
    // Without a dialog the folder is not even read back from the registry.
    std::snprintf(ed().midi.midiFolder, sizeof ed().midi.midiFolder, "%s", "/elsewhere/");
    const std::string started = ed().getMidiSettingsFolder();
    dialog.setAvailable(false);
    pressSave();
    EXPECT_EQ(std::string(ed().getMidiSettingsFolder()), started);
    EXPECT_TRUE(dialog.requests().empty());

    dialog.setAvailable(true);
    dialog.cancel();
    pressSave();
    EXPECT_EQ(rememberedFolder(), "(none)");
    EXPECT_EQ(filesIn(folder.path()), 0u);

    dialog.choose(folder.path() + "/live.vkm");
    closeWindow();
    ed().saveMidiSettings();
    EXPECT_EQ(dialog.requests().size(), 1u);
    EXPECT_EQ(filesIn(folder.path()), 0u);
}

}  // namespace
