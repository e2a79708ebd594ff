// What the preset row's controls do, pressed with the mouse as a user would: the program menu,
// the rocker, the name field, the default and memory buttons, the manual, the web link and the
// hints switch.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/hint_label.h"
#include "controls/preset_row_buttons.h"
#include "controls/vek_text_edit.h"
#include "platform/gui/coption_menu.h"
#include "platform/gui/text_box.h"
#include "platform/os/utf16.h"
#include "preset/product_key.h"
#include "resources/image_ids.h"
#include "tests/preset_row/preset_row_fixture.h"

namespace rowtest {
namespace {

TEST_F(PresetRowTest, MenuListsEveryProgramAndAPickSelectsIt) {
    openWindow(17);
    effect->getPresetBank()->presets[200].setName("Two Hundred");
    closeWindow();
    openWindow(17);

    clickRow(kPresetMenuTag);  // nothing scripted: the list is dismissed
    ASSERT_EQ(popups.requests().size(), 1u);
    const auto& request = popups.requests()[0];
    ASSERT_EQ(request.entries.size(), 259u);
    for (int32_t p = 0; p < 259; ++p) EXPECT_EQ(request.entries[size_t(p)].title, programName(p)) << p;
    EXPECT_EQ(request.entries[200].title, "Two Hundred");
    EXPECT_EQ(request.current, 17);
    EXPECT_EQ(request.itemsPerColumn, 37);
    EXPECT_TRUE(request.entries[17].checked);
    EXPECT_EQ(effect->getCurrentPresetIndex(), 17);
    EXPECT_EQ(displayUpdates(), 0u);

    popups.pick(200);
    clickRow(kPresetMenuTag);
    EXPECT_EQ(effect->getCurrentPresetIndex(), 200);
    EXPECT_EQ(menuCurrent(), 200);
    EXPECT_EQ(fieldText(), "Two Hundred");
    EXPECT_EQ(programName(200), "Two Hundred");
    EXPECT_GE(displayUpdates(), 2u);
    EXPECT_EQ(effect->getParameter(kInputGain), effect->getPresetBank()->presets[200].values[kInputGain]);
}

TEST_F(PresetRowTest, RockerStepsOneProgramAndStopsAtBothEnds) {
    struct Case {
        int32_t from;
        CCoord x;  // 400: left half, 420: right half
        int32_t to;
    };
    const Case cases[] = {{17, 420, 18}, {17, 400, 16}, {258, 420, 258}, {0, 400, 0}, {1, 400, 0}};
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " at x " + std::to_string(int(c.x)));
        effect->selectPreset(c.from);
        editor->idle();
        host.clear();
        press(c.x, 575);
        release(c.x, 575);
        EXPECT_EQ(effect->getCurrentPresetIndex(), c.to);
        EXPECT_EQ(menuCurrent(), c.to);
        EXPECT_EQ(fieldText(), programName(c.to));
        // Selected (again, at an end) and applied: the host was told.
        EXPECT_GE(displayUpdates(), 2u);
        // The rocker's return to the middle selects nothing.
        host.clear();
        idleAfter(150);
        EXPECT_EQ(effect->getCurrentPresetIndex(), c.to);
        EXPECT_EQ(displayUpdates(), 0u);
    }
}

TEST_F(PresetRowTest, TypedNameRenamesTheCurrentProgramAsItIsStored) {
    struct Case {
        const char* typed;
        std::string kept;
    };
    const Case cases[] = {
        {"Warm Tape", "Warm Tape"},
        {"Cold & Hectic", "Cold & Hectic"},  // as typed: no character is a menu's mark
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ABCDEFGHIJKLMNOPQRSTUVW"},
        // Twelve two-byte letters: the 23rd byte would split the twelfth.
        {"\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84",
         "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84"},
    };
    openWindow(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        clickRow(kPresetNameTag);
        tapestrine::gui::TextBox* box = frame()->getActiveTextBox();
        ASSERT_NE(box, nullptr);
        box->type(c.typed);
        box->pressReturn();
        editor->idle();
        EXPECT_EQ(programName(9), c.kept);
        EXPECT_EQ(fieldText(), c.kept);
        EXPECT_EQ(menuTitle(9), c.kept);
        clickRow(kPresetMenuTag);  // nothing scripted: the list as the pop-up gets it, dismissed
        EXPECT_EQ(popups.requests().back().entries[9].title, c.kept);
        char hostName[kVstMaxProgNameLen] = {};
        effect->getProgramName(hostName);
        EXPECT_EQ(hostName, c.kept);
        EXPECT_EQ(effect->getCurrentPresetIndex(), 9);
    }
}

// The host's rename, on whatever thread, reaches the row at the editor's next idle: 24 characters of
// it, one more than the program keeps.
TEST_F(PresetRowTest, HostRenameShowsInTheFieldAndTheMenuAtTheNextIdle) {
    openWindow(4);
    const std::string before = programName(4);
    std::string name = "Renamed By The Host, 30 chars.";
    ASSERT_EQ(name.size(), 30u);
    effect->setProgramName(name.data());
    EXPECT_EQ(fieldText(), before);
    EXPECT_EQ(menuTitle(4), before);
    editor->idle();
    EXPECT_EQ(fieldText(), name.substr(0, 24));
    EXPECT_EQ(menuTitle(4), name.substr(0, 24));
    EXPECT_EQ(programName(4), name.substr(0, 23));
    EXPECT_EQ(menuTitle(5), programName(5));
}

// However many renames and loads wait for the idle, the row ends with the latest: the host's
// rename, a name typed into the row, a program load.
TEST_F(PresetRowTest, RowShowsTheLatestOfRenamesAndLoads) {
    enum Step { kHostRename, kTyped, kLoad };
    struct Case {
        std::vector<Step> steps;
        const char* shown;  // null: the loaded program's name
        int32_t current;
    };
    const Case cases[] = {
        {{kHostRename, kLoad}, nullptr, 12},
        {{kLoad, kHostRename}, "From The Host", 12},
        {{kHostRename, kTyped}, "Typed In The Row", 9},
        {{kTyped, kHostRename}, "From The Host", 9},
    };
    openWindow(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.steps));
        effect->selectPreset(9);
        editor->idle();
        // The field's box opens first: a click runs idles of its own.
        tapestrine::gui::TextBox* box = nullptr;
        if (std::find(c.steps.begin(), c.steps.end(), kTyped) != c.steps.end()) {
            clickRow(kPresetNameTag);
            box = frame()->getActiveTextBox();
            ASSERT_NE(box, nullptr);
        }
        for (Step step : c.steps) {
            if (step == kHostRename) {
                char name[] = "From The Host";
                effect->setProgramName(name);
            } else if (step == kTyped) {
                box->type("Typed In The Row");
                box->pressReturn();
            } else {
                effect->selectPreset(12);
            }
        }
        editor->idle();
        const std::string shown = c.shown ? c.shown : programName(c.current);
        EXPECT_EQ(fieldText(), shown);
        EXPECT_EQ(menuTitle(c.current), shown);
        EXPECT_EQ(menuCurrent(), c.current);
    }
}

// Default buttons: a single click does nothing, a double click stores, a control-double-click clears.
TEST_F(PresetRowTest, DefaultButtonsStoreOnDoubleClickAndClearWithControl) {
    struct Case {
        int32_t tag;
        const char16_t* value;
        size_t blobBytes;
        uint8_t kind;
    };
    const Case cases[] = {{kDefaultBankTag, u"DefaultBank", 1833761, 0x38},
                          {kDefaultPresetTag, u"DefaultPreset", 7121, 0x22}};
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        clickRow(c.tag);
        EXPECT_EQ(stored(c.value), nullptr);
        clickRow(c.tag, kLButton | kDoubleClick);
        const auto* value = stored(c.value);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->bytes.size(), c.blobBytes);
        EXPECT_EQ(value->bytes[4], c.kind);
        clickRow(c.tag);
        EXPECT_NE(stored(c.value), nullptr);
        clickRow(c.tag, kLButton | kDoubleClick | kControl);
        EXPECT_EQ(stored(c.value), nullptr);
    }
}

TEST_F(PresetRowTest, MemoriesStoreAndRecallTheCurrentProgram) {
    struct Case {
        int32_t store;
        int32_t recall;
        const char16_t* value;
    };
    const Case cases[] = {{kStoreATag, kRecallATag, u"MemoA"}, {kStoreBTag, kRecallBTag, u"MemoB"}};
    openWindow(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        const float before = effect->getParameter(kOutputMix);
        const std::string name = programName(30);
        // Nothing stored yet: recalling changes nothing.
        effect->setParameter(kOutputMix, 0.125f);
        clickRow(c.recall);
        EXPECT_EQ(effect->getParameter(kOutputMix), 0.125f);
        effect->setParameter(kOutputMix, before);

        clickRow(c.store);
        ASSERT_NE(stored(c.value), nullptr);
        effect->setParameter(kOutputMix, 0.125f);
        char other[] = "Changed Meanwhile";
        effect->setProgramName(other);
        clickRow(c.recall);
        EXPECT_EQ(effect->getParameter(kOutputMix), before);
        EXPECT_EQ(programName(30), name);
        EXPECT_EQ(fieldText(), name);
        EXPECT_EQ(menuTitle(30), name);
        EXPECT_EQ(effect->getCurrentPresetIndex(), 30);
        registry.openKey(tapestrine::kProductKeyPath, tapestrine::os::RegAccess::Write)->deleteValue(c.value);
    }
}

TEST_F(PresetRowTest, ManualOpensThePathFromTheRegistryAndSaysWhyNot) {
    struct Case {
        std::u16string path;  // empty: no ManualPath value
        intptr_t shellAnswer;
        std::u16string opened;
        std::vector<std::string> messages;
    };
    const std::u16string tooLong(1100, u'x');
    const Case cases[] = {
        {u"", tapestrine::os::kShellOpenFileNotFound, u"", {"|Could not open user manual"}},
        {u"/doc/manual.pdf",
         tapestrine::os::kShellOpenNoAssociation,
         u"/doc/manual.pdf",
         {"Could not open manual file|Make sure Acrobat Reader is installed"}},
        {u"/doc/manual.pdf", tapestrine::os::kShellOpenOk, u"/doc/manual.pdf", {}},
        {tooLong, tapestrine::os::kShellOpenFileNotFound, u"", {"|Could not open user manual"}},
    };
    openWindow();
    auto* button = row<CVKKickButton>(kManualTag);
    for (const Case& c : cases) {
        SCOPED_TRACE(tapestrine::os::utf16ToUtf8(c.path.substr(0, 20)));
        if (!c.path.empty())
            tapestrine::os::setStringValue(*registry.createKey(tapestrine::kProductKeyPath), u"ManualPath", c.path);
        shell.targets.clear();
        messages.lines.clear();
        shell.answer = c.shellAnswer;
        moveTo(857, 574);
        press(857, 574);
        ASSERT_EQ(shell.targets.size(), 1u);
        EXPECT_EQ(shell.targets[0], c.opened);
        EXPECT_EQ(messages.lines, c.messages);
        // Drawn released although the release is still to come.
        EXPECT_FALSE(button->pressed);
        EXPECT_EQ(controlstest::markedFrameAt(*frame(), button->getViewSize(), tapestrine::resources::kImageManual), 1);
        release(857, 574);
    }
}

TEST_F(PresetRowTest, DoubleClickOnTheLinkOpensTheWebPage) {
    openWindow();
    // Outside the hit area the line is plain text: a double click does nothing.
    moveTo(600, 555);
    press(600, 555, kLButton | kDoubleClick);
    release(600, 555);
    EXPECT_TRUE(shell.targets.empty());
    moveTo(400, 555);
    EXPECT_TRUE(row<CVEKHitHintLabel2>(kHintLabelTag)->isLinkMode());
    press(400, 555);
    release(400, 555);
    EXPECT_TRUE(shell.targets.empty());
    press(400, 555, kLButton | kDoubleClick);
    release(400, 555);
    ASSERT_EQ(shell.targets.size(), 1u);
    EXPECT_EQ(shell.targets[0], u"https://vek-mirthwave.eu/");
}

TEST_F(PresetRowTest, HintsSwitchTurnsHintsOffAndOn) {
    openWindow();
    clickRow(kHintsOnOffTag);
    EXPECT_FALSE(editor->areHintsEnabled());
    EXPECT_EQ(row<CVKOnOffButton>(kHintsOnOffTag)->getValue(), 0.0f);
    clickRow(kHintsOnOffTag);
    EXPECT_TRUE(editor->areHintsEnabled());
}

}  // namespace
}  // namespace rowtest
