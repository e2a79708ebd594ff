// Shared pieces of the tap graph tests: a headless editor-sized frame on white paper, the plug-in's
// own images with each frame's marker pixel (bottom right: red and green the image id, blue the
// frame), taps built as the editor builds them, and readers of the painted picture.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "editor/cdelay_time_volume.h"
#include "tests/platform_gui/gui_fixture.h"

namespace tapgraphtest {

// The graph's place in the editor window and the two colours of the graph.
inline const CRect kGraphRect(225, 40, 531, 113);
constexpr int kGraphTag = 427;
constexpr CColor kDark{62, 89, 78, 255};
constexpr CColor kLight{142, 205, 177, 255};
constexpr CColor kPaper{255, 255, 255, 255};

struct TapGraphTest : ::testing::Test {
    TapGraphTest();
    ~TapGraphTest() override;

    // A tap of the given number on rect, added to the frame; with the strip it carries the graph
    // background's three rows, as tap 8's instance does.
    CDelayTimeVolume* addTap(int8_t number, bool withStrip = false, const CRect& rect = kGraphRect,
                             int32_t rowCount = -1);
    // The picture at (x, y) after the frame painted what is dirty or invalid.
    CColor at(int x, int y);
    // The frame of the graph background shown at the strip's marker pixel; -1 for anything else.
    int stripFrameShown();
    // The x of every dark pixel in row y between x0 and x1 (inclusive).
    std::vector<int> darkInRow(int y, int x0, int x1);
    // The pixels of rect, row by row.
    std::vector<CColor> block(const CRect& rect);

    guitest::EventLog log;
    guitest::LoggingListener listener{log};
    CFrame* frame;
};

}  // namespace tapgraphtest
