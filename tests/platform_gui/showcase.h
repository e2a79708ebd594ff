// A frame holding one of each stock control, laid out in a row of 40 x 40 cells, for the
// acceptance tests: headless to a PNG, and as an X11 child window driven with XTest.
#pragma once

#include <map>
#include <string>

#include "platform/gui/cbitmap.h"
#include "platform/gui/cframe.h"
#include "tests/platform_gui/gui_fixture.h"

namespace guitest {

// Resource ids of the showcase's pictures: 40 x 40 cells stacked vertically.
enum ShowcaseBitmapId : int32_t { kThreePicturesId = 201, kTwoPicturesId = 202, kBackdropId = 203 };
// Colours of the pictures, top to bottom.
constexpr CColor kPictureColours[3] = {{200, 40, 40, 255}, {40, 160, 60, 255}, {40, 60, 200, 255}};
constexpr CColor kBackdrop{235, 225, 200, 255};

// Tags of the controls, one per kind.
enum ShowcaseTag : int32_t {
    kKnobTag = 1,
    kAnimKnobTag,
    kMovieTag,
    kOnOffTag,
    kKickTag,
    kVerticalTag,
    kHorizontalTag,
    kRockerTag,
    kDisplayTag,
    kLabelTag,
    kTextEditTag,
    kMenuTag,
};

class Showcase {
public:
    // parentWindow null: a headless frame.
    Showcase(void* parentWindow, CControlListener& listener, VSTGUIEditorInterface* editor);
    ~Showcase();
    Showcase(const Showcase&) = delete;
    Showcase& operator=(const Showcase&) = delete;

    CFrame* frame() const { return theFrame; }
    CControl* control(int32_t tag) const { return controls.at(tag); }
    // The cell of the control with tag, in frame coordinates.
    CRect cell(int32_t tag) const { return control(tag)->getViewSize(); }
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 120;

private:
    void add(CControl* control);

    CFrame* theFrame;
    std::map<int32_t, CControl*> controls;
};

// Serves the showcase's pictures through the bitmap seam while it lives.
class ShowcaseBitmaps {
public:
    ShowcaseBitmaps();
    ~ShowcaseBitmaps();
};

}  // namespace guitest
