// The row's bank and preset buttons through the file dialog, and the row following programs that
// change elsewhere (a loaded file, the host's chunk).
#include <filesystem>
#include <string>
#include <vector>

#include "tests/preset_row/preset_row_fixture.h"

namespace rowtest {
namespace {

// A right click alone loads byte-reversed; any other press of the left or right button plainly.
TEST_F(PresetRowTest, LoadButtonsAskForTheFileInTheOrderTheClickSays) {
    // Each case pairs a row tag and a mouse-button mask with the dialog title expected. Only a
    // right button with no other bit set gets the endian-reversed title: right plus Shift, and
    // left plus right, load plainly. The save buttons keep their plain titles even on a right
    // click.
    struct Case {
        int32_t tag;
        int32_t buttons;
        const char* title;
    };
    const Case cases[] = {
        {kLoadBankTag, kLButton, "Load bank"},
        {kLoadBankTag, kRButton, "Load bank (endian-reversed)"},
        {kLoadBankTag, kRButton | kShift, "Load bank"},
        {kLoadPresetTag, kLButton, "Load preset"},
        {kLoadPresetTag, kRButton, "Load preset (endian-reversed)"},
        {kLoadPresetTag, kLButton | kRButton, "Load preset"},
        {kSaveBankTag, kLButton, "Save bank"},
        {kSavePresetTag, kRButton, "Save preset"},
    };
    openWindow();
    for (const Case& c : cases) {
        clickRow(c.tag, c.buttons);
        // Guards the back() call below, which would be undefined on an empty request list.
        ASSERT_FALSE(dialogs.requests().empty());
        EXPECT_EQ(dialogs.requests().back().title, c.title) << c.tag << " " << c.buttons;
    }
    // One request per click: a click that opened two dialogs, or none, shows up here.
    EXPECT_EQ(dialogs.requests().size(), std::size(cases));
}

TEST_F(PresetRowTest, BankSavedAndLoadedThroughTheButtonsBringsBackNamesAndStartsAtTheFirst) {
    openWindow(5);
    effect->getPresetBank()->presets[3].setName("Saved Three");
    const std::string path = scratchPath("my.vkb");
    // The chosen path answers the next dialog, so a path is chosen again before every button click
    // that asks for a file.
    dialogs.choose(path);
    clickRow(kSaveBankTag);
    ASSERT_TRUE(std::filesystem::exists(path));
    // The exact byte count pins the bank file's format, so any change to what a bank writes must
    // update this number.
    EXPECT_EQ(std::filesystem::file_size(path), 1833761u);

    // Renaming program 3 and selecting 7 after the save lets the checks below prove that the load
    // brought back the saved name and reset the selection to the first program, rather than
    // leaving what was there.
    effect->getPresetBank()->presets[3].setName("Changed Three");
    effect->selectPreset(7);
    dialogs.choose(path);
    clickRow(kLoadBankTag);
    // No message lines means the load reported nothing to the user.
    EXPECT_TRUE(messages.lines.empty());
    EXPECT_EQ(programName(3), "Saved Three");
    EXPECT_EQ(menuTitle(3), "Saved Three");
    EXPECT_EQ(effect->getCurrentPresetIndex(), 0);
    EXPECT_EQ(menuCurrent(), 0);
    EXPECT_EQ(fieldText(), programName(0));
    // The last dialog starts in the scratch folder where the chosen file lies, written with a
    // trailing slash.
    EXPECT_EQ(dialogs.requests().back().initialDirectory, scratch.path() + "/");
}

TEST_F(PresetRowTest, PresetSavedAndLoadedThroughTheButtonsReplacesTheCurrentProgram) {
    openWindow(17);
    // setProgramName takes a writable char pointer, hence the array rather than a string literal.
    char name[] = "Preset Seventeen";
    effect->setProgramName(name);
    const float mix = effect->getParameter(kOutputMix);
    const std::string path = scratchPath("my.vek");
    dialogs.choose(path);
    clickRow(kSavePresetTag);
    // As with the bank, this byte count pins the single-preset file format.
    EXPECT_EQ(std::filesystem::file_size(path), 7121u);

    char other[] = "Something Else";
    effect->setProgramName(other);
    // Moves the mix surely away from its saved value: a saved 0.6 becomes 0.25, a saved 0.3
    // becomes 0.75.
    effect->setParameter(kOutputMix, mix > 0.5f ? 0.25f : 0.75f);
    dialogs.choose(path);
    clickRow(kLoadPresetTag);
    // A preset load replaces the current program in place: the index stays 17 while the name and
    // mix come back.
    EXPECT_EQ(effect->getCurrentPresetIndex(), 17);
    EXPECT_EQ(effect->getParameter(kOutputMix), mix);
    EXPECT_EQ(programName(17), "Preset Seventeen");
    EXPECT_EQ(fieldText(), "Preset Seventeen");
    EXPECT_EQ(menuTitle(17), "Preset Seventeen");
}

// The host restores its session while the window is open: the row follows at the next idle.
TEST_F(PresetRowTest, HostChunkShowsInTheRowAtTheNextIdle) {
    openWindow(2);
    effect->getPresetBank()->presets[40].setName("From The Session");
    effect->getPresetBank()->currentPresetIndex = 40;
    void* data = nullptr;
    // With false as the last argument, getChunk returns the whole bank. Its bytes are copied into
    // a vector so later changes cannot alter what setChunk receives.
    const VstInt32 size = effect->getChunk(&data, false);
    ASSERT_GT(size, 0);
    const std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    // Undoing the name and index after the chunk is taken makes the checks below show the chunk's
    // state, not what was left behind.
    effect->getPresetBank()->presets[40].setName("Before The Session");
    effect->getPresetBank()->currentPresetIndex = 2;

    ASSERT_EQ(effect->setChunk(const_cast<uint8_t*>(chunk.data()), size, false), 0);
    // The row is read only after idle, which is when it catches up with the restored programs.
    editor->idle();
    EXPECT_EQ(effect->getCurrentPresetIndex(), 40);
    EXPECT_EQ(menuTitle(40), "From The Session");
    EXPECT_EQ(menuCurrent(), 40);
    EXPECT_EQ(fieldText(), "From The Session");
}

}  // namespace
}  // namespace rowtest
