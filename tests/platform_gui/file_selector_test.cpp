// The file selector against a scripted dialog: what the dialog is asked, what the caller reads
// back after a choice, a cancel or several files, and a system without any dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/cfile_selector.h"
#include "platform/gui/file_dialog_scripted.h"

namespace {

using tapestrine::gui::ScopedFileDialog;
using tapestrine::gui::ScriptedFileDialog;

// Members are built in the order declared, so the scripted dialog exists before the scope object
// is handed it, and the scope is torn down before the dialog at the end of each test.
struct FileSelectorTest : ::testing::Test {
    ScriptedFileDialog dialog;
    ScopedFileDialog installed{dialog};
};

TEST_F(FileSelectorTest, SaveDialogIsAskedWithEverySettingAndAnswersTheChosenPath) {
    dialog.choose("/home/user/banks/live.vkb");
    CNewFileSelector* selector = CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile);
    ASSERT_NE(selector, nullptr);
    selector->setTitle("Save bank");
    selector->setInitialDirectory("/home/user/banks/");
    selector->setDefaultSaveName("live.vkb");
    selector->addFileExtension(CFileExtension("All files", "*"));
    selector->setDefaultExtension(CFileExtension("VEK Bank", "vkb"));
    selector->setAllowMultiFileSelection(false);

    EXPECT_TRUE(selector->runModal());
    ASSERT_EQ(selector->getNumSelectedFiles(), 1);
    EXPECT_STREQ(selector->getSelectedFile(0), "/home/user/banks/live.vkb");
    // Indexes at or past the count, up to the largest 32-bit unsigned value, read as nullptr
    // instead of reaching past the list.
    EXPECT_EQ(selector->getSelectedFile(1), nullptr);
    EXPECT_EQ(selector->getSelectedFile(UINT32_MAX), nullptr);

    ASSERT_EQ(dialog.requests().size(), 1u);
    const auto& request = dialog.requests()[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.title, "Save bank");
    EXPECT_EQ(request.initialDirectory, "/home/user/banks/");
    EXPECT_EQ(request.defaultSaveName, "live.vkb");
    EXPECT_FALSE(request.allowMultiple);
    // The default type is offered first, whatever order the types were given in.
    ASSERT_EQ(request.types.size(), 2u);
    EXPECT_EQ(request.types[0].description, "VEK Bank");
    EXPECT_EQ(request.types[0].extension, "vkb");
    EXPECT_EQ(request.types[1].extension, "*");
    // Each test drops the selector it created with forget once it has read the results.
    selector->forget();
}

TEST_F(FileSelectorTest, CancelLeavesNoChoiceEvenAfterAnEarlierOne) {
    // Scripted answers queue up and each runModal takes the next one: the first run gets this
    // path, the second the cancel, and a third finds nothing left.
    dialog.choose("/tmp/a.vek");
    dialog.cancel();
    CNewFileSelector* selector = CNewFileSelector::create(nullptr, CNewFileSelector::kSelectFile);
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(selector->runModal());
    EXPECT_EQ(selector->getNumSelectedFiles(), 1);

    // A cancel clears the earlier choice: the count falls from 1 to 0 and index 0 reads as
    // nullptr.
    EXPECT_FALSE(selector->runModal());
    EXPECT_EQ(selector->getNumSelectedFiles(), 0);
    EXPECT_EQ(selector->getSelectedFile(0), nullptr);
    // kSelectFile asks for an open dialog, so the request does not carry the save flag.
    EXPECT_FALSE(dialog.requests().back().save);

    // Nothing scripted: the dialog answers as cancelled.
    EXPECT_FALSE(selector->runModal());
    EXPECT_EQ(selector->getNumSelectedFiles(), 0);
    selector->forget();
}

TEST_F(FileSelectorTest, SeveralFilesAreReportedAsTheDialogGaveThem) {
    dialog.chooseSeveral({"/x/one.vek", "/x/two.vek"});
    // Built with no arguments; the multi-selection flag set afterwards is still what reaches the
    // dialog.
    CNewFileSelector* selector = CNewFileSelector::create();
    ASSERT_NE(selector, nullptr);
    selector->setAllowMultiFileSelection(true);
    EXPECT_TRUE(selector->runModal());
    EXPECT_TRUE(dialog.requests()[0].allowMultiple);
    // The two paths come back in the order the dialog gave them, so index 1 is the second one.
    ASSERT_EQ(selector->getNumSelectedFiles(), 2);
    EXPECT_STREQ(selector->getSelectedFile(1), "/x/two.vek");
    selector->forget();
}

TEST_F(FileSelectorTest, NoSelectorWhereNoDialogExists) {
    // With no dialog on the system, create gives nullptr and the dialog is never asked anything.
    dialog.setAvailable(false);
    EXPECT_EQ(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile), nullptr);
    EXPECT_TRUE(dialog.requests().empty());
}

TEST_F(FileSelectorTest, FileTypesAreOfferedOnceAndNullTextsReadAsEmpty) {
    CNewFileSelector* selector = CNewFileSelector::create();
    ASSERT_NE(selector, nullptr);
    selector->setTitle(nullptr);
    selector->setInitialDirectory(nullptr);
    selector->setDefaultSaveName(nullptr);
    selector->addFileExtension(CFileExtension("VEK Preset", "vek"));
    // Types are told apart by extension: this second "vek" is dropped and the first description
    // stays.
    selector->addFileExtension(CFileExtension("VEK Preset again", "vek"));
    selector->addFileExtension(CFileExtension("VEK Bank", "vkb"));
    // The same type as default moves to the front instead of being offered twice.
    selector->setDefaultExtension(CFileExtension("Bank", "vkb", nullptr, 0));
    selector->runModal();

    const auto& request = dialog.requests()[0];
    // Null texts reach the dialog as empty strings.
    EXPECT_EQ(request.title, "");
    EXPECT_EQ(request.initialDirectory, "");
    ASSERT_EQ(request.types.size(), 2u);
    EXPECT_EQ(request.types[0].extension, "vkb");
    EXPECT_EQ(request.types[1].extension, "vek");
    selector->forget();
}

// A saved name the user typed without an extension gets the default one, so that the open
// dialog's filter shows the file afterwards; any other answer is kept as given.
TEST_F(FileSelectorTest, SavedNamesWithoutAnExtensionGetTheDefaultOne) {
    // style picks save or open, chosen is what the dialog answers, and kept is what the selector
    // must report.
    struct Case {
        CNewFileSelector::Style style;
        const char* chosen;
        const char* kept;
    };
    // Only a save answer whose last path part has no dot gets ".vek": "mypreset" becomes
    // "mypreset.vek", "my.preset" is kept, and a dot in a folder such as "us.er" or "Presets.old"
    // does not count.
    const Case cases[] = {
        {CNewFileSelector::kSelectSaveFile, "/home/user/mypreset", "/home/user/mypreset.vek"},
        {CNewFileSelector::kSelectSaveFile, "/home/user/mypreset.vek", "/home/user/mypreset.vek"},
        {CNewFileSelector::kSelectSaveFile, "/home/user/my.preset", "/home/user/my.preset"},
        {CNewFileSelector::kSelectSaveFile, "/home/us.er/mypreset", "/home/us.er/mypreset.vek"},
        {CNewFileSelector::kSelectSaveFile, "C:\\Presets.old\\mypreset", "C:\\Presets.old\\mypreset.vek"},
        {CNewFileSelector::kSelectFile, "/home/user/mypreset", "/home/user/mypreset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        dialog.choose(c.chosen);
        // A fresh selector for each case, so no default or earlier answer carries over.
        CNewFileSelector* selector = CNewFileSelector::create(nullptr, c.style);
        selector->setDefaultExtension(CFileExtension("VEK Preset", "vek"));
        EXPECT_TRUE(selector->runModal());
        EXPECT_STREQ(selector->getSelectedFile(0), c.kept);
        selector->forget();
    }
    // Without a default type nothing is added.
    dialog.choose("/home/user/plain");
    // No default extension is set on this selector.
    CNewFileSelector* selector = CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile);
    EXPECT_TRUE(selector->runModal());
    EXPECT_STREQ(selector->getSelectedFile(0), "/home/user/plain");
    selector->forget();
}

// A platform whose dialog is modal answers inside run(); the callback sees the choice there.
TEST_F(FileSelectorTest, AModalDialogAnswersInsideRun) {
    dialog.choose("/p/new");
    CNewFileSelector* selector = CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile);
    selector->setDefaultExtension(CFileExtension("VEK Bank", "vkb"));
    std::vector<std::string> seen;
    // run returns true, and the callback has already run by the time it returns.
    EXPECT_TRUE(selector->run([&seen](CNewFileSelector* answered) {
        for (int32_t i = 0; i < answered->getNumSelectedFiles(); ++i) seen.push_back(answered->getSelectedFile(i));
    }));
    // The default "vkb" was appended to "/p/new" before the callback read it.
    EXPECT_EQ(seen, std::vector<std::string>{"/p/new.vkb"});
    // Once the answer is delivered the selector is no longer running, so poll must not call the
    // callback again.
    EXPECT_FALSE(selector->isRunning());
    selector->poll();  // nothing left to answer
    EXPECT_EQ(seen.size(), 1u);
    selector->forget();
}

TEST(FileExtension, CopyIsItsOwnObjectWithOneReference) {
    CFileExtension* record = new CFileExtension("VEK417TQ MIDI setings", "vkm", nullptr, 0);
    // The record now holds two references, and each forget below gives one back.
    record->remember();
    // The copy keeps its own count of one, whatever the count of its source.
    CFileExtension copy(*record);
    EXPECT_EQ(copy.getNbReference(), 1);
    EXPECT_STREQ(copy.getDescription(), "VEK417TQ MIDI setings");
    // A null mime type reads back as an empty string.
    EXPECT_STREQ(copy.getMimeType(), "");
    // The copy compares equal to its source even though their reference counts differ.
    EXPECT_TRUE(copy == *record);
    record->forget();
    record->forget();  // the last reference deletes it; the copy lives on
    EXPECT_STREQ(copy.getExtension(), "vkm");
}

}  // namespace
