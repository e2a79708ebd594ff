// Loading a MIDI settings file into the effect's controller map through the editor's load dialog:
// the file as the format gives it restores controllers 0-119 exactly and leaves 120-126
// unassigned; a hostile or foreign file is refused and changes nothing; the dialog's folder is
// remembered.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/midi_settings_format.h"
#include "effect/midi_cc_map.h"
#include "platform/gui/file_dialog_scripted.h"
#include "platform/os/message_box.h"
#include "platform/os/registry.h"
#include "preset/product_key.h"
#include "tests/editor/editor_window_fixture.h"
#include "tests/platform_os/temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;
using tapestrine::effect::kMidiCcMapSize;

// Installed as the message box presenter for as long as the fixture lives and cleared again on
// destruction, so every message the load shows becomes one line the tests can compare whole.
class RecordedMessages final : public tapestrine::os::MessageBoxPresenter {
public:
    RecordedMessages() { tapestrine::os::setMessageBoxForTesting(this); }
    ~RecordedMessages() override { tapestrine::os::setMessageBoxForTesting(nullptr); }
    void show(void*, std::u16string_view text, std::u16string_view caption,
              tapestrine::os::MessageBoxIcon icon) override {
        // Each UTF-16 unit becomes one char, which is enough for the ASCII messages expected
        // below; the error icon adds " | error", which is how the refusal cases tell an error box
        // from a plain one.
        lines.push_back(std::string(text.begin(), text.end()) + " | " + std::string(caption.begin(), caption.end()) +
                        (icon == tapestrine::os::MessageBoxIcon::Error ? " | error" : ""));
    }
    // The narrow variant records no icon marker, so a message shown through it never matches the "
    // | error" expectations.
    void showA(void*, std::string_view text, std::string_view caption, tapestrine::os::MessageBoxIcon) override {
        lines.push_back(std::string(text) + " | " + std::string(caption));
    }
    std::vector<std::string> lines;
};

// A settings file as the format gives it: "V417" little-endian, version 11, entry c = entries[c].
Bytes settingsFile(const std::array<uint8_t, tapestrine::editor::kMidiSettingsEntryCount>& entries,
                   uint8_t version = tapestrine::editor::kMidiSettingsVersion) {
    // The vector starts zero-filled at the full file size, so any byte that neither the head nor
    // the entries cover stays zero.
    Bytes bytes(tapestrine::editor::kMidiSettingsFileSize);
    // The fifth head byte is the version, which the refusal cases replace to build files the load
    // must turn down.
    const uint8_t head[] = {'7', '1', '4', 'V', version};
    std::copy(std::begin(head), std::end(head), bytes.begin());
    std::copy(entries.begin(), entries.end(), bytes.begin() + tapestrine::editor::kMidiSettingsHeadSize);
    return bytes;
}

std::array<uint8_t, tapestrine::editor::kMidiSettingsEntryCount> someAssignments() {
    std::array<uint8_t, tapestrine::editor::kMidiSettingsEntryCount> entries;
    // Every controller starts unassigned, so only the four entries below carry a target.
    entries.fill(kEndMIDIparameters);
    // Controllers 0 and 119 are the first and last the file holds, and 64 is also assigned by
    // SetUp, so a load that works visibly replaces the fixture's value there.
    entries[0] = kOnOff;
    entries[7] = kGainTap3;
    entries[64] = kTapPad;
    entries[119] = kVARiationRev;
    return entries;
}

class MidiSettingsLoad : public editortest::EditorTest {
protected:
    void SetUp() override {
        // The window must be open first: without one, loadMidiSettings asks no dialog and changes
        // nothing, as the last test shows.
        openWindow();
        // A map the loads must either replace or leave alone: controllers 1, 64 and 120 assigned.
        map().setEntry(1, kInputGain);
        map().setEntry(64, kAmtTap0);
        map().setEntry(120, kOutputGain);
        // Snapshot of all controllers, which every refused or ignored load must leave exactly as
        // they are.
        before = entries();
    }

    tapestrine::effect::MidiCcMap& map() { return *effect->getMidiMap(); }
    std::vector<uint8_t> entries() {
        std::vector<uint8_t> all;
        // Reads every controller of the map, not only the 120 the file holds, so controller 120
        // assigned by SetUp is part of each comparison.
        for (int32_t cc = 0; cc < kMidiCcMapSize; ++cc) all.push_back(map().entry(cc));
        return all;
    }
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = folder.path() + "/" + name;
        // Truncation matters because the refusal cases rewrite the same file name, and a shorter
        // case must not keep the tail of a longer one.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    void load(const std::string& path) {
        // Scripts the dialog's next answer before the editor asks, so the load opens the dialog
        // and receives this path.
        dialog.choose(path);
        editor()->loadMidiSettings();
    }
    std::u16string storedFolder() {
        auto key = tapestrine::os::registry().openKey(tapestrine::kProductKeyPath, tapestrine::os::RegAccess::Read);
        std::u16string text;
        // A missing key or value leaves the text empty, which is what the tests compare against
        // when no folder should have been stored.
        if (key) tapestrine::os::queryStringValue(*key, u"CurrDirMIDISet", text, 514);
        return text;
    }

    TempFolder folder;
    RecordedMessages messages;
    tapestrine::gui::ScriptedFileDialog dialog;
    // Declared after dialog, so it is destroyed first and the scripted dialog is uninstalled
    // before it goes away.
    tapestrine::gui::ScopedFileDialog installed{dialog};
    std::vector<uint8_t> before;
};

TEST_F(MidiSettingsLoad, AFileInTheFormatRestoresControllers0To119AndClearsTheRest) {
    load(write("live.vkm", settingsFile(someAssignments())));

    EXPECT_TRUE(messages.lines.empty());
    const auto saved = someAssignments();
    for (int32_t cc = 0; cc < kMidiCcMapSize; ++cc) {
        // Controllers past the file's entry count are expected unassigned, including 120, which
        // SetUp assigned: the load clears them rather than keeping them.
        const int32_t expected = cc < int32_t(saved.size()) ? int32_t{saved[cc]} : int32_t{kEndMIDIparameters};
        EXPECT_EQ(map().entry(cc), expected) << "controller " << cc;
    }
    // target and find check that the lookups in both directions follow the new entries, not just
    // the raw bytes.
    EXPECT_EQ(map().target(64), kTapPad);
    EXPECT_EQ(map().find(kGainTap3), 7);

    // The dialog as the user sees it, and the folder it opened in remembered for the next one.
    ASSERT_EQ(dialog.requests().size(), 1u);
    const auto& request = dialog.requests()[0];
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.title, "Select midi settings to load...");
    ASSERT_EQ(request.types.size(), 1u);
    EXPECT_EQ(request.types[0].description, "VEK417TQ MIDI setings");
    EXPECT_EQ(request.types[0].extension, "vkm");
    EXPECT_FALSE(request.allowMultiple);
    // The folder is kept with a trailing slash, both in the editor and in the registry value.
    EXPECT_EQ(std::string(editor()->getMidiSettingsFolder()), folder.path() + "/");
    EXPECT_EQ(storedFolder(), std::u16string(folder.path().begin(), folder.path().end()) + u"/");

    // The next dialog opens there.
    dialog.cancel();
    editor()->loadMidiSettings();
    ASSERT_EQ(dialog.requests().size(), 2u);
    EXPECT_EQ(dialog.requests()[1].initialDirectory, folder.path() + "/");
}

TEST_F(MidiSettingsLoad, EntriesAreTakenAsTheyStandAndOnlyAssignedOnesDriveAnything) {
    auto entries = someAssignments();
    entries[3] = 216;  // the first private index: drives nothing
    entries[4] = 255;
    load(write("odd.vkm", settingsFile(entries)));
    EXPECT_EQ(map().entry(3), 216);
    EXPECT_EQ(map().entry(4), 255);
    // entry returns the raw byte, while target gives -1 for an entry that drives nothing.
    EXPECT_EQ(map().target(3), -1);
    EXPECT_EQ(map().target(4), -1);
}

TEST_F(MidiSettingsLoad, RefusedFilesChangeNothing) {
    const auto good = settingsFile(someAssignments());
    Bytes bigEndian = good;
    // These two swaps reverse the four ID bytes.
    std::swap(bigEndian[0], bigEndian[3]);
    std::swap(bigEndian[1], bigEndian[2]);
    Bytes bankFile = good;
    // Changes only the version byte, so the ID still matches while the file is of another kind.
    bankFile[4] = 0x38;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;  // nullptr: refused without a message
    } cases[] = {
        {"version 10", settingsFile(someAssignments(), 10), "Not a midi settings file! | Error... | error"},
        {"another kind of file with our ID", bankFile, "Not a midi settings file! | Error... | error"},
        {"the ID in the other byte order", bigEndian, "Invalid file format! | Error... | error"},
        {"another product's ID", Bytes{'7', '1', '4', 'X', 11, 1, 2, 3}, "Invalid file format! | Error... | error"},
        {"four bytes", Bytes{'7', '1', '4', 'V'}, nullptr},
        {"empty", Bytes{}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so only this case's messages are compared.
        messages.lines.clear();
        load(write("refused.vkm", c.bytes));
        EXPECT_EQ(entries(), before);
        if (c.message) {
            EXPECT_EQ(messages.lines, std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(messages.lines.empty());
        }
        // The folder of the chosen file is remembered even so.
        EXPECT_EQ(std::string(editor()->getMidiSettingsFolder()), folder.path() + "/");
    }

    messages.lines.clear();
    // A path with no file behind it is refused silently and leaves the map alone.
    load(folder.path() + "/missing.vkm");
    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(messages.lines.empty());
}

TEST_F(MidiSettingsLoad, AShortFileLeavesTheControllersBehindItsEndUnassigned) {
    // Head and the first five entries only: controllers 5.. were cleared by the load and stay so,
    // whatever an earlier load left in the read buffer.
    load(write("full.vkm", settingsFile(someAssignments())));
    Bytes shortFile = settingsFile(someAssignments());
    // Entries start after the five head bytes, so this byte is controller 1; resizing to 10 keeps
    // the head and entries for controllers 0 to 4.
    shortFile[5 + 1] = kOutputMix;
    shortFile.resize(10);
    load(write("short.vkm", shortFile));
    EXPECT_EQ(map().entry(0), kOnOff);
    EXPECT_EQ(map().entry(1), kOutputMix);
    EXPECT_EQ(map().entry(7), kEndMIDIparameters);
    EXPECT_EQ(map().entry(64), kEndMIDIparameters);
    EXPECT_EQ(map().entry(119), kEndMIDIparameters);
}

TEST_F(MidiSettingsLoad, NothingHappensWithoutAChoiceOrAWindow) {
    dialog.cancel();
    editor()->loadMidiSettings();
    // Choosing several files counts as a request but loads neither file and stores no folder.
    dialog.chooseSeveral({write("a.vkm", settingsFile(someAssignments())), write("b.vkm", settingsFile({}))});
    editor()->loadMidiSettings();
    EXPECT_EQ(dialog.requests().size(), 2u);
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(storedFolder(), u"");

    dialog.setAvailable(false);
    editor()->loadMidiSettings();
    // With the dialog unavailable nothing is asked, so the request count stays at two.
    EXPECT_EQ(dialog.requests().size(), 2u);

    dialog.setAvailable(true);
    // The dialog is available again, so only the closed window keeps the load from asking.
    closeWindow();
    load(write("c.vkm", settingsFile(someAssignments())));
    EXPECT_EQ(dialog.requests().size(), 2u) << "no dialog without a window";
    EXPECT_EQ(entries(), before);
}

}  // namespace
