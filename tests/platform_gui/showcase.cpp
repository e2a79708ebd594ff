// One of each stock control in a frame.
#include "tests/platform_gui/showcase.h"

#include "platform/gui/cbuttons.h"
#include "platform/gui/cknob.h"
#include "platform/gui/coption_menu.h"
#include "platform/gui/cswitches.h"
#include "platform/gui/ctext_edit.h"

namespace guitest {

namespace {
// count cells of 40 x 40, each its colour with a dark one-pixel border.
std::vector<uint8_t> cells(int count) {
    // Each 40-pixel band of rows is one picture, and y / 40 picks its colour. For example, y = 85
    // is row 5 of picture 2 (blue), while rows 0 and 39 of every band and columns 0 and 39 get the
    // dark border. kPictureColours has three entries, so count must stay at 3 or below.
    return makePng(40, 40 * count, [](int x, int y) {
        const int row = y % 40;
        if (x == 0 || x == 39 || row == 0 || row == 39) return CColor{30, 30, 30, 255};
        return kPictureColours[y / 40];
    });
}

// Columns follow each other with no gap, and rows are 50 apart, leaving 10 pixels between them,
// inside a 10-pixel margin. For example, cellAt(3) is (130, 10, 170, 50) and cellAt(0, 1) starts
// at y = 60.
CRect cellAt(int column, int row = 0) {
    return CRect(10 + column * 40, 10 + row * 50, 10 + column * 40 + 40, 10 + row * 50 + 40);
}
}  // namespace

// The pictures are registered under their ids, so each CBitmap built from those ids later finds
// its PNG. An object of this class must therefore live while a Showcase is built. The backdrop is
// one colour over the whole frame size.
ShowcaseBitmaps::ShowcaseBitmaps() {
    installTestPngs({
        {kThreePicturesId, cells(3)},
        {kTwoPicturesId, cells(2)},
        {kBackdropId, makePng(Showcase::kWidth, Showcase::kHeight, [](int, int) { return kBackdrop; })},
    });
}

// Undoes the constructor's installation of the test pictures.
ShowcaseBitmaps::~ShowcaseBitmaps() {
    removeTestPngs();
}

Showcase::Showcase(void* parentWindow, CControlListener& listener, VSTGUIEditorInterface* editor)
    : theFrame(new CFrame(CRect(0, 0, kWidth, kHeight), parentWindow, editor)) {
    // Each new bitmap starts with one reference held by this constructor, dropped at its end.
    auto* three = new CBitmap(kThreePicturesId);
    auto* two = new CBitmap(kTwoPicturesId);
    auto* backdrop = new CBitmap(kBackdropId);
    theFrame->setBackground(backdrop);

    auto* knob = new CKnob(cellAt(0), &listener, kKnobTag, two, nullptr);
    knob->setColorHandle(kWhiteCColor);
    add(knob);
    add(new CAnimKnob(cellAt(1), &listener, kAnimKnobTag, 3, 40, three));
    add(new CMovieBitmap(cellAt(2), &listener, kMovieTag, 3, 40, three));
    add(new COnOffButton(cellAt(3), &listener, kOnOffTag, two, kPostListenerUpdate));
    add(new CKickButton(cellAt(4), &listener, kKickTag, 40, two));
    add(new CVerticalSwitch(cellAt(5), &listener, kVerticalTag, 3, 40, 3, three, CPoint()));
    add(new CHorizontalSwitch(cellAt(6), &listener, kHorizontalTag, 3, 40, 3, three, CPoint()));
    add(new CRockerSwitch(cellAt(7), &listener, kRockerTag, 40, three));
    auto* display = new CParamDisplay(CRect(10, 60, 90, 80));
    display->setTag(kDisplayTag);
    display->setValue(0.25f);
    display->setBackColor(kBlackCColor);
    display->setFrameColor(kWhiteCColor);
    add(display);
    auto* label = new CTextLabel(CRect(100, 60, 180, 80), "Label");
    label->setTag(kLabelTag);
    label->setFont(kNormalFontSmall);
    label->setFontColor(kBlackCColor);
    label->setBackColor(kWhiteCColor);
    add(label);
    // The edit's background is the backdrop bitmap shifted by the edit's own position. The piece
    // drawn behind it is therefore the backdrop at that same place.
    auto* edit = new CTextEdit(CRect(190, 60, 290, 80), &listener, kTextEditTag, "Init", backdrop);
    edit->setBackOffset(CPoint(190, 60));
    edit->setFont(kNormalFontSmall);
    edit->setFontColor(kBlackCColor);
    edit->setBackColor(CColor{209, 227, 238, 255});
    add(edit);
    auto* menu = new COptionMenu(CRect(300, 60, 400, 80), &listener, kMenuTag, nullptr, nullptr, kCheckStyle);
    for (const char* name : {"Init", "Slap", "Ping", "Wide"}) menu->addEntry(name);
    menu->setCurrent(0);
    menu->setBackColor(CColor{60, 60, 60, 255});
    menu->setFontColor(kWhiteCColor);
    add(menu);

    // Every control holds its own references now.
    three->forget();
    two->forget();
    backdrop->forget();
}

Showcase::~Showcase() {
    // The controls map keeps raw pointers to the frame's views, so it must not be used after this.
    theFrame->close();
}

void Showcase::add(CControl* control) {
    // Keyed by tag. A repeated tag would replace the earlier entry in the map, though both views
    // stay in the frame. control() uses at(), so an unknown tag throws std::out_of_range.
    controls[control->getTag()] = control;
    theFrame->addView(control);
}

}  // namespace guitest
