// The zoom refresh: whatever sets the zoom level (the host, the editor's own zoom buttons), the
// editor turns the level into the scale from a tap's delay to its knob and graph bar position.
// The TIME ranges are fixed spans of the 8-second delay buffer; the beat and bar ranges follow the
// tempo's whole bars in the buffer. And the refresh entry's bounds: a closed window, indices with
// nothing to show.
#include <gtest/gtest.h>

#include "editor/gui_thread.h"
#include "tests/editor/editor_edit_fixture.h"

namespace {

using edittest::EditTest;

class ZoomRefreshTest : public EditTest {
protected:
    ZoomRefreshTest() { resumeAt44100(); }
    // The host sets the timing mode, the tempo and then the zoom level; the idle shows them.
    void zoomTo(float mode, float bpm, int level) {
        hostSets(kTimeTempoSync, mode);
        hostSets(kCurrentTempo, (bpm - 30.0f) / 320.0f);
        hostSets(kZoomDelay, float(level) / 18.0f);
        idle();
        ASSERT_EQ(fx(kZoomDelay), float(level));
    }
};

TEST_F(ZoomRefreshTest, TimeRangesAreFixedSpansOfTheBuffer) {
    // 100, 500, 1000, 2000, 4000 and 8000 ms of 8000 ms.
    const float scales[] = {80.0f, 16.0f, 8.0f, 4.0f, 2.0f, 1.0f};
    for (int level = 0; level <= 5; ++level) {
        zoomTo(0.0f, 120.0f, level);
        EXPECT_EQ(ed().graph.zoomIndex, level);
        EXPECT_EQ(ed().graph.delayDisplayScale, scales[level]) << level;
    }
}

TEST_F(ZoomRefreshTest, BeatAndBarRangesFollowTheBarsInTheBuffer) {
    // 120 BPM at 44100 Hz: a bar is 88200 samples, four fill the 352800 of the buffer exactly.
    zoomTo(0.5f, 120.0f, 6);
    ASSERT_EQ(fx(kBarInTime), 4.0f);
    ASSERT_EQ(fx(kDelayTimeMax), 1.0f);
    EXPECT_EQ(ed().graph.zoomBars, 4);
    EXPECT_FLOAT_EQ(ed().graph.zoomStepValue, 0.25005f);
    EXPECT_NEAR(ed().graph.delayDisplayScale, 15.9968f, 0.0001f);  // one beat
    const float bars[] = {3.99920f, 1.99960f, 1.33307f, 0.99980f};
    for (int k = 1; k <= 4; ++k) {
        zoomTo(0.5f, 120.0f, 6 + k);
        EXPECT_NEAR(ed().graph.delayDisplayScale, bars[k - 1], 0.00001f) << k << " bars";
    }
    zoomTo(0.5f, 120.0f, 18);
    EXPECT_EQ(ed().graph.delayDisplayScale, 1.0f);
}

TEST_F(ZoomRefreshTest, TheZoomButtonsRefreshTheZoomToo) {
    zoomTo(0.0f, 120.0f, 3);
    // The steppers' own indices reach the editor's refresh, which re-reads level 7's value.
    tapestrine::editor::GuiThreadScope gui;
    effect->setParameter(kZoomDelayPlus, 1.0f);
    EXPECT_EQ(ed().graph.delayDisplayScale, 4.0f);
}

TEST_F(ZoomRefreshTest, NothingChangesWhileClosedOrForIndicesWithoutControls) {
    zoomTo(0.0f, 120.0f, 2);
    tapestrine::editor::GuiThreadScope gui;
    // Indices outside 0..426 and the NumMod / DenomMod / SyncMod indices show nothing; so does
    // a change of the zoom while no window is open.
    for (int32_t index : {-1, 427, 1000, 8, 9, 10, 216, 218, 330}) ed().setParameter(index, 1.0f);
    closeWindow();
    hostSets(kZoomDelay, 5.0f / 18.0f);
    ed().setParameter(kZoomDelay, 5.0f);
    EXPECT_EQ(ed().graph.zoomIndex, 2);
    EXPECT_EQ(ed().graph.delayDisplayScale, 8.0f);
}

}  // namespace
