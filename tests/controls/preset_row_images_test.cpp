// The preset row's buttons on the plug-in's own strips, at their places in the editor window: the
// marked images carry the image id and frame number in each frame's bottom-right pixel, so the
// pixel under a button's bottom-right corner tells which row of which strip it draws.
#include <gtest/gtest.h>

#include "controls/preset_row_buttons.h"
#include "platform/gui/cbitmap.h"
#include "resources/embedded_images.h"
#include "resources/image_ids.h"
#include "tests/controls/controls_fixture.h"

namespace {

using namespace controlstest;
using namespace tapestrine::resources;

bool serveMarkedImages(int32_t id, const uint8_t** png, size_t* size) {
    const EmbeddedImage* image = findEmbeddedImage(id);
    if (!image) return false;
    *png = image->png;
    *size = image->size;
    return true;
}

struct MarkedRowTest : FrameTest {
    MarkedRowTest() {
        frame->close();
        frame = new NewFrame(CRect(0, 0, 870, 583), nullptr, &editor);
        setBitmapResourceProvider(serveMarkedImages);
    }
    ~MarkedRowTest() override { setBitmapResourceProvider(nullptr); }

    // The bitmap of id with the frame height the preset row gives its control.
    CBitmap* strip(int32_t id) {
        CBitmap* bitmap = new CBitmap(id);
        EXPECT_TRUE(bitmap->isLoaded()) << id;
        return bitmap;
    }
    static int32_t rowHeight(int32_t id) { return frameHeight(*findImageInfo(id)); }
    // The frame of image id shown at the bottom-right pixel of rect; -1 for another image.
    int shownFrame(const CRect& rect, int32_t id) {
        const CColor p = shown(static_cast<int>(rect.right) - 1, static_cast<int>(rect.bottom) - 1);
        return (int32_t(p.red) << 8 | p.green) == id ? p.blue : -1;
    }
};

TEST_F(MarkedRowTest, KickAndSaveLoadButtonsShowNormalHoverAndPressedRows) {
    const CRect manualRect(849, 567, 865, 581), loadRect(78, 567, 90, 581);
    CBitmap* manualStrip = strip(kImageManual);
    CBitmap* loadStrip = strip(kImagePresetLoad);
    add(new CVKKickButton(manualRect, &listener, 451, rowHeight(kImageManual), manualStrip, CPoint(0, 0), false));
    add(new CSaveLoadButton(loadRect, &listener, 431, rowHeight(kImagePresetLoad), loadStrip, CPoint(0, 0)));
    EXPECT_EQ(shownFrame(manualRect, kImageManual), 0);
    EXPECT_EQ(shownFrame(loadRect, kImagePresetLoad), 0);
    move(855, 570);
    EXPECT_EQ(shownFrame(manualRect, kImageManual), 1);
    down(855, 570);
    EXPECT_EQ(shownFrame(manualRect, kImageManual), 2);
    up(855, 570);
    move(80, 570);
    EXPECT_EQ(shownFrame(manualRect, kImageManual), 0);
    EXPECT_EQ(shownFrame(loadRect, kImagePresetLoad), 1);
    manualStrip->forget();
    loadStrip->forget();
}

TEST_F(MarkedRowTest, HintsButtonShowsOffHoverAndOn) {
    const CRect hintsRect(850, 549, 865, 565);
    CBitmap* hintsStrip = strip(kImageHintsSwitch);
    auto* hints = add(new CVKOnOffButton(hintsRect, &listener, 454, hintsStrip));
    hints->setValue(1.0f);
    EXPECT_EQ(shownFrame(hintsRect, kImageHintsSwitch), 2);
    move(855, 555);
    down(855, 555);
    EXPECT_EQ(shownFrame(hintsRect, kImageHintsSwitch), 1);
    move(10, 10);
    EXPECT_EQ(shownFrame(hintsRect, kImageHintsSwitch), 0);
    hintsStrip->forget();
}

TEST_F(MarkedRowTest, RockerShowsItsFiveRows) {
    const CRect rockerRect(398, 567, 429, 581);
    CBitmap* rockerStrip = strip(kImagePresetRocker);
    add(new CVKRockerSwitch(rockerRect, &listener, 430, rowHeight(kImagePresetRocker), rockerStrip, CPoint(0, 0),
                            kHorizontal));
    struct Step {
        std::function<void(MarkedRowTest&)> act;
        int frame;
    };
    const Step steps[] = {
        {[](MarkedRowTest&) {}, 0},
        {[](MarkedRowTest& t) { t.move(400, 570); }, 1},
        {[](MarkedRowTest& t) { t.move(420, 570); }, 2},
        {[](MarkedRowTest& t) { t.down(400, 570); }, 3},
        {[](MarkedRowTest& t) {
             t.up(400, 570);
             t.down(420, 570);
         },
         4},
    };
    for (const Step& s : steps) {
        s.act(*this);
        EXPECT_EQ(shownFrame(rockerRect, kImagePresetRocker), s.frame);
    }
    up(420, 570);
    rockerStrip->forget();
}

}  // namespace
