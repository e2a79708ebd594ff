// Text displays, the text edit with the toolkit's text box, and the option menu with a scripted
// pop-up: when they repaint, what a user's typing commits, and what a pick reports.
#include <gtest/gtest.h>

#include "platform/gui/cbitmap.h"
#include "platform/gui/coption_menu.h"
#include "platform/gui/ctext_edit.h"
#include "platform/gui/menu_popup.h"
#include "platform/gui/platform_surface.h"
#include "platform/gui/text_box.h"
#include "tests/platform_gui/gui_fixture.h"

namespace {

using namespace guitest;
using tapestrine::gui::TextBox;

// Each test gets a fresh 200 x 100 headless frame, closed in the destructor.
struct TextControlTest : ::testing::Test {
    EventLog log;
    LoggingListener listener{log};
    LoggingEditor editor{log};
    CFrame* frame = makeHeadlessFrame(&editor, 200, 100);

    ~TextControlTest() override { frame->close(); }
    // Sends a press and a release at one point and returns what the press returned.
    CMouseEventResult click(CCoord x, CCoord y, int32_t buttons = kLButton) {
        CPoint p(x, y);
        const CMouseEventResult result = frame->platformOnMouseDown(p, buttons);
        frame->platformOnMouseUp(p, buttons);
        return result;
    }
};

// Logs the text of a text edit with each change it reports.
class TextListener : public CControlListener {
public:
    explicit TextListener(EventLog& log) : log(log) {}
    // The cast is unchecked, so this listener must only be given text edits. It logs the text at
    // the time the change is reported.
    void valueChanged(CControl* control) override {
        log.push_back(std::string("text ") + static_cast<CTextEdit*>(control)->getText());
    }

private:
    EventLog& log;
};

TEST_F(TextControlTest, LabelsRepaintOnlyWhenTextOrColourChanges) {
    auto* label = new CTextLabel(CRect(0, 0, 50, 20), "Delay");
    frame->addView(label);
    frame->redrawInvalid();
    // The text and colour are the same as before the paint, so the label stays clean. A blue value
    // one unit off is enough to dirty it.
    label->setText("Delay");
    label->setFontColor(kWhiteCColor);
    EXPECT_FALSE(label->isDirty());
    label->setFontColor(CColor{255, 255, 254, 255});
    EXPECT_TRUE(label->isDirty());
    frame->redrawInvalid();
    label->setText("Delay 2");
    EXPECT_TRUE(label->isDirty());
    // A null text is kept as the empty string.
    label->setText(nullptr);
    EXPECT_STREQ(label->getText(), "");
}

TEST_F(TextControlTest, DisplayBackgroundIsTheBitmapPieceOrNothingWhenTransparent) {
    TestBitmaps bitmaps;
    auto* strip = new CBitmap(kStripId);
    frame->setBackgroundColor(kWhiteCColor);
    auto* label = new CTextLabel(CRect(10, 10, 14, 14), nullptr, strip);
    // The label holds its own reference, so the test drops its own reference at once.
    strip->forget();
    // An offset of 4 rows starts at the second 4 x 4 picture of the strip.
    label->setBackOffset(CPoint(0, 4));  // the blue lower half
    frame->addView(label);
    frame->redrawInvalid();
    EXPECT_EQ(frame->getPicture()->pixel(11, 11), kStripBottom);
    label->setTransparency(true);
    // The whole frame is invalidated so the area behind the now transparent label is painted
    // again.
    frame->invalid();
    frame->redrawInvalid();
    EXPECT_EQ(frame->getPicture()->pixel(11, 11), kWhiteCColor);

    // Without a bitmap: the back colour inside a frame-coloured outline.
    auto* plain = new CParamDisplay(CRect(30, 10, 40, 20));
    plain->setBackColor(kGreenCColor);
    plain->setFrameColor(kRedCColor);
    // No text is drawn, so the pixels checked are only the outline and the back colour. (30, 10)
    // is the top-left corner, on the outline; (35, 15) is inside.
    plain->setStyle(kNoTextStyle);
    frame->addView(plain);
    frame->redrawInvalid();
    EXPECT_EQ(frame->getPicture()->pixel(30, 10), kRedCColor);
    EXPECT_EQ(frame->getPicture()->pixel(35, 15), kGreenCColor);
}

TEST_F(TextControlTest, FontsAreHeldWhileDisplaysUseThem) {
    // The font starts with one reference from new. The label adds one while it uses the font and
    // drops it on a change of font or when it goes.
    auto* font = new CFontDesc("Arial", 11, kUnderlineFace);
    auto* label = new CTextLabel(CRect(0, 0, 10, 10));
    label->setFont(font);
    EXPECT_EQ(font->getNbReference(), 2);
    label->setFont(kNormalFontSmall);
    EXPECT_EQ(font->getNbReference(), 1);
    label->setFont(font);
    label->forget();
    EXPECT_EQ(font->getNbReference(), 1);
    font->forget();
}

struct TextEditTest : TextControlTest {
    TextListener textListener{log};
    // The field reports to textListener, so the log shows its text rather than listener begin and
    // end lines.
    CTextEdit* field = new CTextEdit(CRect(20, 20, 120, 34), &textListener, 429, "Init");
    TextEditTest() {
        frame->addView(field);
        frame->redrawInvalid();
    }
    // Null when no text box is open.
    TextBox* box() const { return frame->getActiveTextBox(); }
};

TEST_F(TextEditTest, TypingReplacesTheSelectedTextAndReturnCommitsOnce) {
    // The click opens the box with all its text selected. Typing "Echo" replaces "Init", Backspace
    // leaves "Ech", and 's' makes "Echs". Return then commits once, closes the box and clears the
    // focus.
    EXPECT_EQ(click(30, 25), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(field->getPlatformTextEdit(), box());
    EXPECT_EQ(box()->text(), "Init");
    EXPECT_TRUE(box()->isAllSelected());
    box()->type("Echo");
    VstKeyCode back{0, VKEY_BACK, 0};
    frame->platformOnKeyDown(back);
    VstKeyCode s{'s', 0, 0};
    frame->platformOnKeyDown(s);
    VstKeyCode enter{0, VKEY_RETURN, 0};
    frame->platformOnKeyDown(enter);
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_TRUE(field->wasReturnPressed());
    EXPECT_STREQ(field->getText(), "Echs");
    EXPECT_EQ(log, (EventLog{"editor begin 429", "text Echs", "editor end 429"}));
}

TEST_F(TextEditTest, UnchangedTextReportsNothing) {
    click(30, 25);
    // Return with the text unchanged closes the box but reports nothing.
    box()->pressReturn();
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(log.empty());
}

// Escape, from the window to the box or passed to the field itself (as a host passes keys on past a
// native box), is taken and leaves the box open with what was typed; Return then commits it.
TEST_F(TextEditTest, EscapeKeepsTheBoxOpenWithTheTypedText) {
    // The same Escape is sent two ways: through the frame's window, and straight to the field.
    const struct {
        const char* route;
        std::function<bool(VstKeyCode&)> send;
    } routes[] = {
        {"the window's key", [&](VstKeyCode& key) { return frame->platformOnKeyDown(key); }},
        {"to the field", [&](VstKeyCode& key) { return field->onKeyDown(key) == kKeyHandled; }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.route);
        click(30, 25);
        ASSERT_NE(box(), nullptr);
        box()->type("Dub");
        VstKeyCode escape{0, VKEY_ESCAPE, 0};
        EXPECT_TRUE(route.send(escape));
        ASSERT_NE(box(), nullptr);
        EXPECT_EQ(box()->text(), "Dub");
        // The field keeps its old text until the box commits.
        EXPECT_STREQ(field->getText(), "Init");
        EXPECT_TRUE(log.empty());
        box()->pressReturn();
        EXPECT_EQ(box(), nullptr);
        EXPECT_EQ(log, (EventLog{"editor begin 429", "text Dub", "editor end 429"}));
        // Restores the field and the log for the next route.
        field->setText("Init");
        log.clear();
    }
}

TEST_F(TextEditTest, LosingTheFocusAnyWayCommitsBeforeAnythingElseHappens) {
    auto* other = new LoggingView(CRect(150, 50, 190, 90), "other", log);
    frame->addView(other);
    struct Case {
        const char* what;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"a click elsewhere", [&] { click(160, 60); }},
        {"the frame's window takes the keyboard", [&] { frame->focusPlatformWindow(); }},
        {"the window loses the keyboard", [&] { frame->platformOnActivate(false); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        click(30, 25);
        // Each case types a different name, so a commit left over from an earlier case could not
        // match.
        const std::string name = "Name " + std::to_string(++n);
        box()->type(name.c_str());
        log.clear();
        // The first two log lines must be the commit, whatever else the way of leaving reports.
        c.leave();
        EXPECT_EQ(box(), nullptr) << c.what;
        ASSERT_FALSE(log.empty()) << c.what;
        EXPECT_EQ(log[0], "editor begin 429") << c.what;
        EXPECT_EQ(log[1], "text " + name) << c.what;
    }
    // The click elsewhere reached the other view only after the commit.
    click(30, 25);
    box()->type("X");
    log.clear();
    click(160, 60);
    EXPECT_EQ(log[1], "text X");
    EXPECT_EQ(log[3], "other down 2");
}

TEST_F(TextEditTest, TextIsLimitedTo255BytesWithoutCuttingACharacter) {
    // 254 bytes plus a two-byte character make 256, over the 255-byte limit. The whole character
    // is dropped, leaving 254.
    std::string longText(254, 'a');
    longText += "\xC3\xA9";  // a two-byte character across the limit
    field->setText(longText.c_str());
    EXPECT_EQ(std::strlen(field->getText()), 254u);
    click(30, 25);
    // All the text is selected, so the four bytes typed replace it.
    box()->type("\xC3\xA9\xC3\xA9");
    EXPECT_LE(box()->text().size(), 255u);
    box()->pressReturn();
    // 256 bytes hold up to 255 bytes of text and the terminator.
    char buffer[256];
    field->getText(buffer);
    EXPECT_STREQ(buffer, "\xC3\xA9\xC3\xA9");
    // setText while the box is open shows in the box.
    click(30, 25);
    // The open box shows the new text; Return then closes it.
    field->setText("Preset 7");
    EXPECT_EQ(box()->text(), "Preset 7");
    box()->pressReturn();
}

TEST_F(TextEditTest, OpenBoxIsDrawnOverTheField) {
    // With a black background and all the text selected, the inverted drawing puts white on row
    // 27, inside the field.
    field->setBackColor(kBlackCColor);
    field->setFontColor(kWhiteCColor);
    click(30, 25);
    frame->redrawInvalid();
    // Whole text selected: drawn inverted, so white shows behind the text.
    bool sawWhite = false;
    for (int x = 20; x < 120; ++x) sawWhite |= frame->getPicture()->pixel(x, 27) == kWhiteCColor;
    EXPECT_TRUE(sawWhite);
    box()->pressReturn();
}

struct OptionMenuTest : TextControlTest {
    // popup is declared before installed, so it is built before installed and outlives it.
    tapestrine::gui::ScriptedMenuPopup popup;
    tapestrine::gui::ScopedMenuPopup installed{popup};
    // Entries are Init, Slap, Ping, a separator and Wide: five entries, with the separator at
    // index 3.
    COptionMenu* menu = new COptionMenu(CRect(10, 10, 60, 24), &listener, 444, nullptr, nullptr,
                                        kPopupStyle | kCheckStyle | kNoTextStyle | kNoDrawStyle);
    OptionMenuTest() {
        for (const char* name : {"Init", "Slap", "Ping"}) menu->addEntry(name);
        menu->addSeparator();
        menu->addEntry("Wide");
        frame->addView(menu);
    }
};

TEST_F(OptionMenuTest, EntriesCurrentAndSeparators) {
    EXPECT_EQ(menu->getNbEntries(), 5);
    // The maximum is the entry count minus one.
    EXPECT_EQ(menu->getMax(), 4.0f);
    // With false, the index counts only real entries, so 3 is Wide at entry index 4.
    // getCurrentIndex gives 4 with true and 3 with false.
    EXPECT_TRUE(menu->setCurrent(3, false));  // the fourth real entry: "Wide"
    EXPECT_STREQ(menu->getCurrent()->getTitle(), "Wide");
    EXPECT_EQ(menu->getCurrentIndex(true), 4);
    EXPECT_EQ(menu->getCurrentIndex(false), 3);
    EXPECT_TRUE(menu->isCheckEntry(4));
    EXPECT_FALSE(menu->isCheckEntry(0));
    // A rejected index leaves the current entry as it was.
    EXPECT_FALSE(menu->setCurrent(4, false));  // there is no fifth real entry
    EXPECT_FALSE(menu->setCurrent(-1));
    EXPECT_STREQ(menu->getCurrent()->getTitle(), "Wide");
    menu->getEntry(1)->setTitle("Slapback");
    EXPECT_STREQ(menu->getEntry(1)->getTitle(), "Slapback");
    // getEntry counts separators too, so valid indices are 0 to 4.
    EXPECT_EQ(menu->getEntry(5), nullptr);
    EXPECT_EQ(menu->getEntry(-1), nullptr);
}

TEST_F(OptionMenuTest, APickBecomesTheValueInsideAnEdit) {
    menu->setNbItemsPerColumn(37);
    menu->setCurrent(0);
    // Scripts the pop-up's answer for the next click. The pick becomes the value inside one
    // listener-and-editor edit.
    popup.pick(2);
    EXPECT_EQ(click(20, 15), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(log, (EventLog{"listener begin 444", "editor begin 444", "listener changed 444 2", "editor end 444",
                             "listener end 444"}));
    EXPECT_STREQ(menu->getCurrent()->getTitle(), "Ping");
    EXPECT_EQ(menu->getLastResult(), 2);
    ASSERT_EQ(popup.requests().size(), 1u);
    const auto& request = popup.requests()[0];
    // The request records what the menu asked for: its column length, its current entry, the check
    // and separator marks, and its own rect as the anchor.
    EXPECT_EQ(request.itemsPerColumn, 37);
    EXPECT_EQ(request.current, 0);
    EXPECT_TRUE(request.entries[0].checked);
    EXPECT_TRUE(request.entries[3].separator);
    EXPECT_EQ(request.anchor, CRect(10, 10, 60, 24));

    // Dismissed, or a separator or a disabled entry "picked": nothing changes, nothing is told.
    menu->getEntry(4)->setEnabled(false);
    // The picks are -1 (dismissed), 3 (the separator), 4 (now disabled) and 99 (beyond the
    // entries).
    for (int32_t pick : {-1, 3, 4, 99}) {
        log.clear();
        popup.pick(pick);
        click(20, 15);
        EXPECT_TRUE(log.empty()) << pick;
        EXPECT_STREQ(menu->getCurrent()->getTitle(), "Ping") << pick;
    }
    // A middle click is not taken.
    EXPECT_EQ(click(20, 15, kMButton), kMouseEventNotHandled);
}

TEST_F(OptionMenuTest, NoDrawStyleLeavesTheWindowPictureAlone) {
    frame->setBackgroundColor(kRedCColor);
    frame->redrawInvalid();
    // With kNoDrawStyle the menu paints nothing, so the frame's red shows at a point inside the
    // menu's rect.
    EXPECT_EQ(frame->getPicture()->pixel(20, 15), kRedCColor);
}

}  // namespace
