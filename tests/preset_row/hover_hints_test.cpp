// Hover hints on the hint line: a hint while the mouse rests on a control, blank for 1.5 s after
// it leaves, then the maker's web address (as a link over the line's hit area); none for hidden
// indices or with hints off; the press's control during a drag. The preset row's own hint texts.
#include <cstring>
#include <functional>
#include <string>

#include "controls/hint_label.h"
#include "tests/preset_row/preset_row_fixture.h"

namespace rowtest {
namespace {

constexpr const char* kAddress = "vek-mirthwave.eu";
constexpr const char* kMenuHint = "Click to see the pop-up menu of all the presets in the currently loaded bank";

std::string effectHint(VEK417& effect, int32_t tag) {
    char text[129] = {};
    effect.getParameterHint(tag, text);
    return text;
}

TEST_F(PresetRowTest, HintShowsWhileRestingThenBlankThenTheAddressReturns) {
    openWindow();
    struct Step {
        std::function<void(PresetRowTest&)> act;
        std::string line;
    };
    const Step steps[] = {
        {[](PresetRowTest& t) { t.moveTo(384, 574); }, kMenuHint},
        {[](PresetRowTest& t) { t.idleAfter(5000); }, kMenuHint},
        {[](PresetRowTest& t) { t.moveTo(600, 300); }, ""},
        {[](PresetRowTest& t) { t.idleAfter(1500); }, ""},
        {[](PresetRowTest& t) { t.idleAfter(1); }, kAddress},
        {[](PresetRowTest& t) { t.moveTo(120, 110); }, effectHint(*effect, kHintedTag)},
        {[](PresetRowTest& t) { t.moveTo(220, 110); }, ""},
        {[](PresetRowTest& t) { t.idleAfter(1501); }, kAddress},
        // A hidden index shows nothing: the address stays.
        {[](PresetRowTest& t) { t.moveTo(220, 112); }, kAddress},
        {[](PresetRowTest& t) { t.moveTo(857, 557); }, "Enable/disable hints"},
        {[](PresetRowTest& t) { t.moveTo(410, 574); },
         "Click the left/right arrow to switch to the prev/next preset from the list"},
        {[](PresetRowTest& t) { t.moveTo(857, 574); }, "Click to open the Operation Manual of plug-in"},
        // The line itself, outside its hit area: its own hint, the address, as plain text.
        {[](PresetRowTest& t) { t.moveTo(700, 555); }, kAddress},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].act(*this);
        EXPECT_EQ(hintLine(), steps[i].line) << "step " << i;
    }
    EXPECT_FALSE(effectHint(*effect, kHintedTag).empty());
    EXPECT_FALSE(row<CVEKHitHintLabel2>(kHintLabelTag)->isLinkMode());
}

TEST_F(PresetRowTest, WhileAButtonIsHeldTheHintStaysThatOfThePress) {
    openWindow();
    moveTo(120, 110);
    press(120, 110);
    moveTo(384, 574, kLButton);
    EXPECT_EQ(hintLine(), effectHint(*effect, kHintedTag));
    release(384, 574);
    EXPECT_EQ(hintLine(), kMenuHint);
}

TEST_F(PresetRowTest, HitAreaShowsTheLinkWithHintsOnOrOff) {
    openWindow();
    struct Point {
        CCoord x, y;
        bool link;
    };
    // Left and top edges belong to the area, right and bottom ones do not.
    const Point points[] = {{363, 549, true},  {492, 566, true},  {400, 560, true},
                            {362, 555, false}, {493, 555, false}, {400, 567, false}};
    auto* line = row<CVEKHitHintLabel2>(kHintLabelTag);
    for (bool hintsOn : {true, false}) {
        if (!hintsOn) clickRow(kHintsOnOffTag);
        for (const Point& p : points) {
            SCOPED_TRACE(std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + (hintsOn ? " on" : " off"));
            moveTo(p.x, p.y);
            EXPECT_EQ(line->isLinkMode(), p.link);
            if (p.link) {
                EXPECT_EQ(hintLine(), kAddress);
                EXPECT_EQ(line->getFontColor(), (CColor{130, 180, 255, 180}));
            } else {
                EXPECT_EQ(line->getFontColor(), (CColor{255, 255, 255, 180}));
            }
        }
    }
    // Hints off: resting on a control shows the address, never its hint.
    moveTo(384, 574);
    EXPECT_EQ(hintLine(), kAddress);
    moveTo(120, 110);
    EXPECT_EQ(hintLine(), kAddress);
}

TEST_F(PresetRowTest, RowHintsFillTheBufferOrLeaveItForUnbuiltTags) {
    struct Case {
        int32_t tag;
        std::string text;  // "keep": the buffer is left as it was
    };
    const Case cases[] = {
        {kPresetMenuTag, kMenuHint},
        {kDefaultBankTag, "Double click to save the current bank as default (Ctrl/Cmd-click to reset the default)"},
        {kRecallBTag, "Click to recall the current preset from the B slot (saved on disk)"},
        {437, "Click to load MIDI settings from a file"},
        {kHintLabelTag, kAddress},
        {442, "keep"},
        {443, "keep"},
        {452, ""},
        {455, ""},
        {-1, ""},
    };
    for (const Case& c : cases) {
        char text[129];
        std::memset(text, '#', sizeof text);
        std::strcpy(text, "keep");
        effect->getPresetSystemHint(c.tag, text);
        EXPECT_EQ(text, c.text) << c.tag;
        if (c.text == "keep") continue;
        for (size_t i = c.text.size(); i < sizeof text; ++i) ASSERT_EQ(text[i], '\0') << c.tag << " byte " << i;
    }
}

// The hint line shows the same domain the effect gives the host as its vendor.
TEST_F(PresetRowTest, WebAddressIsTheVendorString) {
    char vendor[kVstMaxVendorStrLen] = {};
    ASSERT_TRUE(effect->getVendorString(vendor));
    EXPECT_STREQ(vendor, kAddress);
}

}  // namespace
}  // namespace rowtest
