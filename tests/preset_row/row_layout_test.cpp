// The preset row as the window shows it: every control at its place, of its class, with its tag and
// picture, above the derived editor's own controls; opening on an unusable editor; closing and
// opening again.
#include <cstring>

#include "controls/hint_label.h"
#include "controls/preset_row_buttons.h"
#include "controls/vek_text_edit.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/coption_menu.h"
#include "platform/gui/platform_surface.h"
#include "resources/image_ids.h"
#include "tests/preset_row/preset_row_fixture.h"

namespace rowtest {
namespace {

using namespace tapestrine::resources;

template <typename Control>
bool isA(CView* view) {
    return dynamic_cast<Control*>(view) != nullptr;
}

bool isSingleClickKick(CView* view) {
    auto* button = dynamic_cast<CVKKickButton*>(view);
    return button && !button->isDoubleClickOnly();
}

bool isDoubleClickKick(CView* view) {
    auto* button = dynamic_cast<CVKKickButton*>(view);
    return button && button->isDoubleClickOnly();
}

TEST_F(PresetRowTest, OpensSixteenControlsAboveTheEditorsOwnInTheirOrderAndPlaces) {
    openWindow();
    struct Expected {
        int32_t tag;
        CRect place;
        bool (*kind)(CView*);
    };
    const Expected rowInOrder[] = {
        {429, CRect(213, 567.5, 377, 582.5), isA<CVEKTextEdit>}, {444, CRect(378, 567, 390, 581), isA<COptionMenu>},
        {430, CRect(398, 567, 429, 581), isA<CVKRockerSwitch>},  {431, CRect(78, 567, 90, 581), isA<CSaveLoadButton>},
        {432, CRect(28, 567, 40, 581), isA<CSaveLoadButton>},    {445, CRect(39, 569, 76, 579), isDoubleClickKick},
        {433, CRect(176, 567, 188, 581), isA<CSaveLoadButton>},  {434, CRect(113, 567, 125, 581), isA<CSaveLoadButton>},
        {446, CRect(125, 569, 175, 579), isDoubleClickKick},     {449, CRect(481, 567, 493, 581), isSingleClickKick},
        {447, CRect(455, 567, 467, 581), isSingleClickKick},     {450, CRect(533, 567, 545, 581), isSingleClickKick},
        {448, CRect(507, 567, 519, 581), isSingleClickKick},     {451, CRect(849, 567, 865, 581), isSingleClickKick},
        {453, CRect(5, 549, 850, 565), isA<CVEKHitHintLabel2>},  {454, CRect(850, 549, 865, 565), isA<CVKOnOffButton>},
    };
    ASSERT_EQ(frame()->getNbViews(), 2 + 16);
    EXPECT_EQ(frame()->getView(0), editor->ownControl(kHintedTag));
    EXPECT_EQ(frame()->getView(1), editor->ownControl(kHiddenTag));
    for (int i = 0; i < 16; ++i) {
        const Expected& e = rowInOrder[i];
        auto* control = dynamic_cast<CControl*>(frame()->getView(2 + i));
        ASSERT_NE(control, nullptr) << i;
        EXPECT_EQ(control->getTag(), e.tag) << i;
        EXPECT_EQ(control->getViewSize(), e.place) << e.tag;
        EXPECT_TRUE(e.kind(control)) << e.tag;
        EXPECT_EQ(control->getListener(), static_cast<CControlListener*>(editor)) << e.tag;
        EXPECT_EQ(editor->getRowControl(e.tag), control) << e.tag;
    }
    auto* menu = row<COptionMenu>(kPresetMenuTag);
    EXPECT_EQ(menu->getStyle(), 0x1E00);
    EXPECT_EQ(menu->getNbItemsPerColumn(), 37);
    EXPECT_EQ(row<CVEKHitHintLabel2>(kHintLabelTag)->getHitRect(), CRect(363, 549, 493, 567));
}

TEST_F(PresetRowTest, ShowsTheCurrentProgramTheWebAddressAndHintsOn) {
    openWindow(17);
    EXPECT_EQ(fieldText(), programName(17));
    EXPECT_EQ(menuCurrent(), 17);
    auto* menu = row<COptionMenu>(kPresetMenuTag);
    EXPECT_TRUE(menu->isCheckEntry(17));
    EXPECT_FALSE(menu->isCheckEntry(0));
    auto* field = row<CVEKTextEdit>(kPresetNameTag);
    EXPECT_EQ(field->getFontColor(), (CColor{36, 36, 32, 255}));
    EXPECT_EQ(field->getBackColor(), (CColor{209, 227, 238, 255}));
    EXPECT_EQ(field->getFont()->getSize(), 11);
    EXPECT_EQ(field->getHoriAlign(), kCenterText);
    auto* line = row<CVEKHitHintLabel2>(kHintLabelTag);
    EXPECT_STREQ(line->getText(), "vek-mirthwave.eu");
    EXPECT_FALSE(line->isLinkMode());
    EXPECT_EQ(line->getFontColor(), (CColor{255, 255, 255, 180}));
    EXPECT_EQ(row<CVKOnOffButton>(kHintsOnOffTag)->getValue(), 1.0f);
}

// The marked images carry their id and frame in each frame's bottom-right pixel.
TEST_F(PresetRowTest, DrawsEachButtonFromItsStripAndTheFieldFromTheWindowPicture) {
    openWindow();
    struct Shown {
        int32_t tag;
        int32_t image;
        int frame;
    };
    const Shown atRest[] = {
        {kPresetPrevNextTag, kImagePresetRocker, 0}, {kLoadBankTag, kImagePresetLoad, 0},
        {kSaveBankTag, kImagePresetSave, 0},         {kDefaultPresetTag, kImageDefaultPreset, 0},
        {kRecallBTag, kImagePresetLoad, 0},          {kManualTag, kImageManual, 0},
        {kHintsOnOffTag, kImageHintsSwitch, 2},
    };
    for (const Shown& s : atRest) {
        const CRect& place = editor->getRowControl(s.tag)->getViewSize();
        EXPECT_EQ(controlstest::markedFrameAt(*frame(), place, s.image), s.frame) << s.tag;
    }
    // The default-bank button is two pixels narrower than its strip, which cuts the marker off:
    // its opaque pixels are those of the strip's first picture.
    CBitmap defaultBank(kImageDefaultBank);
    ASSERT_TRUE(defaultBank.isLoaded());
    const CRect& bankPlace = editor->getRowControl(kDefaultBankTag)->getViewSize();
    int opaque = 0;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 37; ++x) {
            const CColor source = defaultBank.getSurface()->pixel(x, y);
            if (source.alpha != 255) continue;
            ++opaque;
            ASSERT_EQ(frame()->getPicture()->pixel(int(bankPlace.left) + x, int(bankPlace.top) + y), source)
                << x << "," << y;
        }
    }
    EXPECT_GT(opaque, 10);

    // Hovering shows the second row of a strip; the rocker's right half its third.
    moveTo(420, 575);
    EXPECT_EQ(controlstest::markedFrameAt(*frame(), CRect(398, 567, 429, 581), kImagePresetRocker), 2);
    moveTo(84, 575);
    EXPECT_EQ(controlstest::markedFrameAt(*frame(), CRect(78, 567, 90, 581), kImagePresetLoad), 1);

    // The field's left end, clear of its centred text, is the window picture's pixel there; the menu
    // and the hint line draw nothing of their own over the frame.
    CBitmap background(kImageBackground);
    ASSERT_TRUE(background.isLoaded());
    frame()->redrawInvalid();
    const auto* picture = frame()->getPicture();
    EXPECT_EQ(picture->pixel(215, 572), background.getSurface()->pixel(215, 572));
    EXPECT_EQ(picture->pixel(216, 579), background.getSurface()->pixel(216, 579));
    EXPECT_EQ(picture->pixel(384, 574), kFrameColour);
    EXPECT_EQ(picture->pixel(8, 551), kFrameColour);
}

bool serveAllButTheHintsSwitch(int32_t id, const uint8_t** png, size_t* size) {
    if (id == kImageHintsSwitch) return false;
    const EmbeddedImage* image = findEmbeddedImage(id);
    if (!image) return false;
    *png = image->png;
    *size = image->size;
    return true;
}

TEST_F(PresetRowTest, BuildsNothingWithoutFrameOrEffectAndStopsWithoutTheSwitchPicture) {
    editor->makeFrame = false;
    EXPECT_FALSE(editor->open(nullptr));
    EXPECT_EQ(editor->getFrame(), nullptr);
    editor->makeFrame = true;

    RowTestEditor orphan(nullptr);
    EXPECT_FALSE(orphan.open(nullptr));
    ASSERT_NE(orphan.getFrame(), nullptr);
    EXPECT_EQ(orphan.getFrame()->getNbViews(), 2);
    orphan.close();

    // A window opened before, and taken down without the base's close, leaves nothing behind for
    // the one that stops short.
    openWindow();
    editor->AEffGUIEditor::close();
    setBitmapResourceProvider(serveAllButTheHintsSwitch);
    EXPECT_FALSE(editor->open(nullptr));
    EXPECT_EQ(frame()->getNbViews(), 2 + 15);
    EXPECT_EQ(editor->getRowControl(kHintsOnOffTag), nullptr);
    EXPECT_NE(editor->getRowControl(kHintLabelTag), nullptr);
    closeWindow();
}

TEST_F(PresetRowTest, ClosingForgetsTheRowAndOpeningAgainKeepsTheHintsSetting) {
    openWindow(3);
    clickRow(kHintsOnOffTag);
    EXPECT_FALSE(editor->areHintsEnabled());
    closeWindow();
    EXPECT_EQ(editor->getRowControl(kPresetNameTag), nullptr);
    // A rename and a program change while the window is closed touch no control.
    char name[] = "Closed Rename";
    effect->setProgramName(name);
    effect->selectPreset(5);
    editor->idle();

    openWindow(5);
    EXPECT_EQ(row<CVKOnOffButton>(kHintsOnOffTag)->getValue(), 0.0f);
    EXPECT_FALSE(editor->areHintsEnabled());
    EXPECT_EQ(fieldText(), programName(5));
    EXPECT_EQ(menuTitle(3), "Closed Rename");
    EXPECT_EQ(frame()->getNbViews(), 2 + 16);
}

}  // namespace
}  // namespace rowtest
