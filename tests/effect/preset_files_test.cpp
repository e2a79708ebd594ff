// Bank and preset files through the editor base: round trips in both byte orders and through the
// endian-reversed loads, the old layouts, refused files that change nothing and say why, read-only
// files, failed saves that keep the old file, and the dialogs' requests.
#include <filesystem>

#include "platform/gui/file_dialog_scripted.h"
#include "preset/preset_file_dialog.h"
#include "tests/effect/storage_fixture.h"

using namespace tapestrine;

namespace {

using blobtest::makeBank;
using blobtest::putU32;
using blobtest::reverseBlob;

// The file as a machine of the other byte order would have written it, but with the unique ID in
// this machine's order: only the endian-reversed load reads it.
Bytes mixedOrder(const Bytes& file) {
    Bytes mixed = reverseBlob(file);
    std::memcpy(mixed.data(), file.data(), 4);
    return mixed;
}

class PresetFiles : public StorageTest {};

TEST_F(PresetFiles, BankFileRoundTripsInBothByteOrders) {
    markBank(42);
    const auto saved = snapshot();
    ASSERT_TRUE(editor()->saveBankFile(file("mine.vkb").c_str()));
    const Bytes bytes = readBytes(file("mine.vkb"));
    ASSERT_EQ(bytes.size(), 1833761u);
    EXPECT_EQ(blobtest::u32At(bytes, 0), kPresetUniqueId);
    EXPECT_EQ(editor()->getLastFolder(), folder.path() + "/");
    EXPECT_STREQ(editor()->getLastBankFile(), "mine.vkb");

    writeBytes(file("other-order.vkb"), reverseBlob(bytes));
    writeBytes(file("mixed.vkb"), mixedOrder(bytes));
    const struct {
        const char* file;
        bool reversed;
    } loads[] = {{"mine.vkb", false}, {"other-order.vkb", false}, {"mixed.vkb", true}};
    for (const auto& load : loads) {
        SCOPED_TRACE(load.file);
        overwriteBank();
        bank().currentPresetIndex = 9;
        ASSERT_TRUE(editor()->loadBankFile(file(load.file).c_str(), load.reversed));
        // The stored current program was 42, but a loaded bank starts at program 0.
        saved->currentPresetIndex = 0;
        EXPECT_TRUE(bankIs(*saved));
        EXPECT_STREQ(editor()->getLastBankFile(), load.file);
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(PresetFiles, PresetFileRoundTripsIntoTheCurrentProgram) {
    markBank(5);
    const Preset saved = bank().presets[5];
    ASSERT_TRUE(editor()->savePresetFile(file("one.vek").c_str()));
    const Bytes bytes = readBytes(file("one.vek"));
    ASSERT_EQ(bytes.size(), 7121u);
    EXPECT_STREQ(editor()->getLastPresetFile(), "one.vek");

    writeBytes(file("other-order.vek"), reverseBlob(bytes));
    writeBytes(file("mixed.vek"), mixedOrder(bytes));
    const struct {
        const char* file;
        bool reversed;
    } loads[] = {{"one.vek", false}, {"other-order.vek", false}, {"mixed.vek", true}};
    for (const auto& load : loads) {
        SCOPED_TRACE(load.file);
        overwriteBank();
        bank().currentPresetIndex = 17;
        const Preset neighbour = bank().presets[16];
        ASSERT_TRUE(editor()->loadPresetFile(file(load.file).c_str(), load.reversed));
        EXPECT_TRUE(blobtest::samePreset(bank().presets[17], saved));
        EXPECT_TRUE(blobtest::samePreset(bank().presets[16], neighbour));
        EXPECT_EQ(bank().currentPresetIndex, 17);
        EXPECT_FALSE(effect->isLoadingPreset());
    }
    EXPECT_TRUE(messages.texts.empty());
}

// The old layouts, recognised by their kind and sized by the file.
TEST_F(PresetFiles, OldLayoutsLoad) {
    auto oldItem = [](uint8_t kind, int32_t entries, int32_t values, float value) {
        Bytes bytes(5, 0);
        putU32(bytes, 0, kPresetUniqueId);
        bytes[4] = kind;
        for (int32_t e = 0; e < entries; ++e) {
            char name[24] = {};
            std::snprintf(name, sizeof name, "Old %d", e);
            bytes.insert(bytes.end(), name, name + 24);
            for (int32_t k = 0; k < values; ++k) {
                const float v = value + float(k) / 1000.0f;
                const auto* b = reinterpret_cast<const uint8_t*>(&v);
                bytes.insert(bytes.end(), b, b + 4);
            }
        }
        return bytes;
    };
    overwriteBank();
    const Preset untouched = bank().presets[200];
    const Bytes oldBank = oldItem(0x37, 140, 216, 0.1f);
    ASSERT_EQ(oldBank.size(), 124325u);
    writeBytes(file("old.vkb"), oldBank);
    ASSERT_TRUE(editor()->loadBankFile(file("old.vkb").c_str(), false));
    EXPECT_EQ(blobtest::nameOf(bank().presets[139]), "Old 139");
    EXPECT_FLOAT_EQ(bank().presets[139].values[100], 0.2f);
    EXPECT_TRUE(blobtest::samePreset(bank().presets[200], untouched));
    EXPECT_EQ(bank().currentPresetIndex, 0);

    // A full old preset, and one of only its name over the template.
    bank().currentPresetIndex = 3;
    writeBytes(file("old.vek"), oldItem(0x21, 1, 216, 0.3f));
    ASSERT_EQ(readBytes(file("old.vek")).size(), 29u + 4u * 216u);
    ASSERT_TRUE(editor()->loadPresetFile(file("old.vek").c_str(), false));
    EXPECT_EQ(blobtest::nameOf(bank().presets[3]), "Old 0");
    EXPECT_FLOAT_EQ(bank().presets[3].values[215], 0.3f + 0.215f);
    writeBytes(file("name-only.vek"), oldItem(0x21, 1, 0, 0.0f));
    ASSERT_TRUE(editor()->loadPresetFile(file("name-only.vek").c_str(), false));
    EXPECT_EQ(0, std::memcmp(bank().presets[3].values, bank().templatePreset.values, sizeof(float) * 216));
    EXPECT_TRUE(messages.texts.empty());
}

// Every refused file leaves the bank exactly as it was, selects nothing, and says why.
TEST_F(PresetFiles, RefusedFilesChangeNothingAndSayWhy) {
    markBank(42);
    ASSERT_TRUE(editor()->saveBankFile(file("good.vkb").c_str()));
    ASSERT_TRUE(editor()->savePresetFile(file("good.vek").c_str()));
    const Bytes good = readBytes(file("good.vkb"));
    Bytes truncated(good.begin(), good.begin() + 100000);
    Bytes hugeRecords = good;
    putU32(hugeRecords, 21, 0xFFFFFFF0u);  // recordsSize
    Bytes foreign = good;
    std::memcpy(foreign.data(), "LSPx", 4);
    writeBytes(file("empty.vkb"), {});
    writeBytes(file("four.vkb"), {0x37, 0x31, 0x34, 0x56});
    writeBytes(file("foreign.vkb"), foreign);
    writeBytes(file("truncated.vkb"), truncated);
    writeBytes(file("huge.vkb"), hugeRecords);
    std::filesystem::create_directory(file("folder.vkb"));

    const struct {
        const char* file;
        bool bank;
        bool reversed;
        const char* reason;
    } cases[] = {
        {"empty.vkb", true, false, "is empty or too short to hold a bank"},
        {"four.vkb", true, false, "is empty or too short"},
        {"foreign.vkb", true, false, "does not belong to this plug-in"},
        {"truncated.vkb", true, false, "is damaged"},
        {"huge.vkb", true, false, "is damaged"},
        {"good.vkb", true, true, "is damaged"},  // every number reversed
        {"good.vek", true, false, "holds no bank"},
        {"good.vkb", false, false, "holds no preset"},
        {"missing.vkb", true, false, "Cannot open the file"},
        {"folder.vkb", true, false, "folder.vkb"},
    };
    overwriteBank();
    bank().currentPresetIndex = 11;
    const auto before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        messages.texts.clear();
        host.clear();
        const bool loaded = c.bank ? editor()->loadBankFile(file(c.file).c_str(), c.reversed)
                                   : editor()->loadPresetFile(file(c.file).c_str(), c.reversed);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(bankIs(*before));
        EXPECT_EQ(host.count(audioMasterUpdateDisplay), 0u);  // nothing was selected
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_NE(messages.texts[0].find(c.reason), std::string::npos) << messages.texts[0];
        EXPECT_EQ(messages.captions[0], "Error...");
        EXPECT_FALSE(effect->isLoadingPreset());
    }
}

// Read-only files open read-only; the process's current folder never moves.
TEST_F(PresetFiles, ReadOnlyFileLoadsAndTheCurrentFolderStays) {
    markBank(42);
    ASSERT_TRUE(editor()->saveBankFile(file("locked.vkb").c_str()));
    std::filesystem::permissions(file("locked.vkb"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                    std::filesystem::perms::group_exec |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec);
    const auto expected = snapshot();
    expected->currentPresetIndex = 0;
    const std::filesystem::path start = std::filesystem::current_path();
    EXPECT_TRUE(runUnprivileged([&] {
        overwriteBank();
        return editor()->loadBankFile(file("locked.vkb").c_str(), false) && bankIs(*expected) &&
               std::filesystem::current_path() == start;
    }));
    // And in this process: neither a load nor a save changes the current folder.
    ASSERT_TRUE(editor()->loadBankFile(file("locked.vkb").c_str(), false));
    ASSERT_TRUE(editor()->savePresetFile(file("p.vek").c_str()));
    EXPECT_EQ(std::filesystem::current_path(), start);
}

// A save that cannot write every byte (a full disk) keeps the previous file and leaves nothing
// else behind.
TEST_F(PresetFiles, FailedSaveKeepsThePreviousFile) {
    markBank(1);
    ASSERT_TRUE(editor()->savePresetFile(file("keep.vkb").c_str()));
    const Bytes before = readBytes(file("keep.vkb"));
    {
        FileSizeLimit fullDisk(64 * 1024);
        EXPECT_FALSE(editor()->saveBankFile(file("keep.vkb").c_str()));
    }
    EXPECT_EQ(readBytes(file("keep.vkb")), before);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("could not be saved"), std::string::npos) << messages.texts[0];

    // A folder that does not exist: nothing written, and the user is told.
    EXPECT_FALSE(editor()->saveBankFile(file("no-such-folder/x.vkb").c_str()));
    EXPECT_EQ(messages.texts.size(), 2u);

    // A read-only file in a folder anyone may write is not replaced by a save either.
    std::filesystem::permissions(file("keep.vkb"), std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    EXPECT_TRUE(runUnprivileged([&] { return !editor()->saveBankFile(file("keep.vkb").c_str()); }));
    EXPECT_EQ(readBytes(file("keep.vkb")), before);
    files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

// Paths the path buffers cannot hold, or without a folder, are treated as a cancelled dialog.
TEST_F(PresetFiles, UnusablePathsChangeNothingSilently) {
    ASSERT_TRUE(editor()->saveBankFile(file("first.vkb").c_str()));
    const std::string lastFolder = editor()->getLastFolder();
    const std::string longName(300, 'n');
    const std::string longFolder = "/" + std::string(300, 'f') + "/";
    for (const std::string& path : {file(longName), longFolder + "x.vkb", std::string("bare.vkb"), file("")}) {
        EXPECT_FALSE(editor()->loadBankFile(path.c_str(), false)) << path;
        EXPECT_FALSE(editor()->savePresetFile(path.c_str())) << path;
    }
    EXPECT_EQ(editor()->getLastFolder(), lastFolder);
    EXPECT_STREQ(editor()->getLastBankFile(), "first.vkb");
    EXPECT_STREQ(editor()->getLastPresetFile(), "");
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_FALSE(std::filesystem::exists("bare.vkb"));
}

// Without a window there is no frame to own a dialog: the dialogs do nothing at all.
TEST_F(PresetFiles, DialogsNeedTheEditorWindow) {
    tapestrine::gui::ScriptedFileDialog dialog;
    tapestrine::gui::ScopedFileDialog installed{dialog};
    dialog.choose(file("never.vkb"));
    editor()->loadBankDialog(false);
    editor()->saveBankDialog();
    editor()->loadPresetDialog(true);
    editor()->savePresetDialog();
    EXPECT_TRUE(dialog.requests().empty());
    EXPECT_FALSE(std::filesystem::exists(file("never.vkb")));
}

// What the dialogs ask the file selector, and which answers count as a choice.
TEST(PresetFileDialog, AsksForOneFileOfItsType) {
    tapestrine::gui::ScriptedFileDialog dialog;
    tapestrine::gui::ScopedFileDialog installed{dialog};
    tapestrine::preset::FileDialogSettings load;
    load.title = "Load bank (endian-reversed)";
    load.initialFolder = "/banks/";
    load.typeName = "VEK Bank";
    load.extension = "vkb";
    tapestrine::preset::FileDialogSettings save = load;
    save.save = true;
    save.title = "Save bank";
    save.defaultName = "last.vkb";

    dialog.choose("/banks/a.vkb");
    dialog.choose("/banks/b.vkb");
    dialog.cancel();
    dialog.chooseSeveral({"/banks/a.vkb", "/banks/b.vkb"});
    std::string path;
    EXPECT_TRUE(tapestrine::preset::chooseOneFile(nullptr, load, path));
    EXPECT_EQ(path, "/banks/a.vkb");
    EXPECT_TRUE(tapestrine::preset::chooseOneFile(nullptr, save, path));
    EXPECT_EQ(path, "/banks/b.vkb");
    path = "unchanged";
    EXPECT_FALSE(tapestrine::preset::chooseOneFile(nullptr, load, path));
    EXPECT_FALSE(tapestrine::preset::chooseOneFile(nullptr, load, path));
    EXPECT_EQ(path, "unchanged");

    ASSERT_EQ(dialog.requests().size(), 4u);
    const auto& asked = dialog.requests()[0];
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.title, "Load bank (endian-reversed)");
    EXPECT_EQ(asked.initialDirectory, "/banks/");
    EXPECT_FALSE(asked.allowMultiple);
    ASSERT_EQ(asked.types.size(), 1u);
    EXPECT_EQ(asked.types[0].description, "VEK Bank");
    EXPECT_EQ(asked.types[0].extension, "vkb");
    const auto& saving = dialog.requests()[1];
    EXPECT_TRUE(saving.save);
    EXPECT_EQ(saving.title, "Save bank");
    EXPECT_EQ(saving.defaultSaveName, "last.vkb");
    ASSERT_EQ(saving.types.size(), 1u);
    EXPECT_EQ(saving.types[0].extension, "vkb");

    dialog.setAvailable(false);
    EXPECT_FALSE(tapestrine::preset::chooseOneFile(nullptr, load, path));
}

}  // namespace
