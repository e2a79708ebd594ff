// The knobs, bars and loop selectors on the plug-in's own strips at the editor's sizes: the marked
// images carry the image id and frame number in each frame's bottom-right pixel, so the pixel under
// a control's bottom-right corner tells which frame of which strip it draws.
#include <gtest/gtest.h>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/loop_selector.h"
#include "resources/image_ids.h"
#include "tests/controls/controls_fixture.h"
#include "tests/controls/embedded_images.h"

namespace {

using namespace controlstest;
using namespace tapestrine::resources;

struct EditorStripTest : FrameTest {
    EmbeddedImages images;

    EditorStripTest() {
        frame->close();
        frame = new NewFrame(CRect(0, 0, 870, 583), nullptr, &editor);
    }
    // A control on the strip of id, built by make(strip, frame count, frame height), added.
    template <typename Make>
    CControl* build(int32_t id, Make make) {
        const ImageInfo& info = *findImageInfo(id);
        auto* strip = new CBitmap(id);
        EXPECT_TRUE(strip->isLoaded()) << id;
        CControl* control = make(strip, info.frames, frameHeight(info));
        strip->forget();
        return add(control);
    }
    int frameAt(const CRect& rect, int32_t id) { return markedFrameAt(*frame, rect, id); }
};

TEST_F(EditorStripTest, KnobsAndBarsShowTheFrameOfTheirValue) {
    const CRect knobRect(100, 100, 135, 134);
    const CRect barRect(200, 100, 210, 181);
    const CRect delayRect(300, 300, 526, 336);
    CControl* knob = build(kImageKnobGainTap, [&](CBitmap* s, int n, int h) {
        return new CAnimKnob3(knobRect, &listener, 48, n, h, s, CPoint(0, 0));
    });
    CControl* bar = build(kImageEditBarRising, [&](CBitmap* s, int n, int h) {
        return new CBarAnimKnob(barRect, &listener, 219, n, h, s, CPoint(0, 0), barRect);
    });
    CControl* delay = build(kImageDelayTimeBar, [&](CBitmap* s, int n, int h) {
        return new CFocusHorizintalKnob(delayRect, &listener, 1, n, h, s, CPoint(0, 0), 12, delayRect);
    });
    struct Case {
        CControl* control;
        CRect rect;
        int32_t id;
        float value;
        int frame;
    };
    const Case cases[] = {
        {knob, knobRect, kImageKnobGainTap, 0.5f, 50},     {knob, knobRect, kImageKnobGainTap, 1.0f, 100},
        {bar, barRect, kImageEditBarRising, 0.999f, 39},   {bar, barRect, kImageEditBarRising, 1.0f, 40},
        {delay, delayRect, kImageDelayTimeBar, 0.5f, 100}, {delay, delayRect, kImageDelayTimeBar, 0.0f, 0},
    };
    for (const Case& c : cases) {
        c.control->setValue(c.value);
        EXPECT_EQ(frameAt(c.rect, c.id), c.frame) << c.id << " at " << c.value;
    }
}

TEST_F(EditorStripTest, SelectorsShowTheirEntryAndTheOpenListEveryCell) {
    const CRect sourceRect(615, 134, 642, 145);
    const CRect filterRect(513, 196, 540, 226);
    const CRect filterList(513, 196, 729, 226);
    CControl* source = build(kImageSourceModSelector, [&](CBitmap* s, int n, int) {
        return new CVEK417LoopSelector(sourceRect, &listener, 100, s, n);
    });
    auto* hover = new CBitmap(kImageFilterTypeHover);
    auto* selected = new CBitmap(kImageFilterTypeSelected);
    CControl* filter = build(kImageFilterTypeList, [&](CBitmap* s, int n, int) {
        return new CVEK417LoopSelectorWithList(filterRect, filterList, &listener, 120, s, hover, selected, n);
    });
    hover->forget();
    selected->forget();

    // The last entry; the second drawing, of the frame after the strip's end, leaves it alone.
    source->setValue(1.0f);
    EXPECT_EQ(frameAt(sourceRect, kImageSourceModSelector), 9);
    filter->setValue(3.0f / 7);
    EXPECT_EQ(frameAt(filterRect, kImageFilterTypeList), 3);
    // Open at entry 3 the list starts three cells to the left; its last cell is cell 7.
    down(520, 210);
    const CRect lastCell(filterList.right - 3 * 27 - 27, 196, filterList.right - 3 * 27, 226);
    EXPECT_EQ(frameAt(lastCell, kImageFilterTypeList), 7);
}

}  // namespace
