// Shared pieces of the control-library tests: a headless frame with a logging listener and editor
// (from the toolkit tests' fixture), mouse and wheel events sent through the frame as the window
// would send them, pixels read back from the frame's picture, and the plug-in's own images served
// through the bitmap resource seam.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/cframe.h"
#include "platform/gui/platform_surface.h"
#include "tests/platform_gui/gui_fixture.h"

namespace controlstest {

using guitest::EventLog;

// Serves the plug-in's embedded images while it lives (replacing any served before).
class EmbeddedImages {
public:
    EmbeddedImages();
    ~EmbeddedImages();
    EmbeddedImages(const EmbeddedImages&) = delete;
    EmbeddedImages& operator=(const EmbeddedImages&) = delete;
};

// A headless frame whose listener and editor write every call into one log.
struct FrameFixture : ::testing::Test {
    EventLog log;
    guitest::LoggingListener listener{log};
    guitest::LoggingEditor editor{log};
    CFrame* frame = guitest::makeHeadlessFrame(&editor);

    ~FrameFixture() override { frame->close(); }

    // Adds a view, paints the frame once and clears the log, so a test starts from a clean state.
    template <typename View>
    View* add(View* view) {
        frame->addView(view);
        frame->redrawInvalid();
        log.clear();
        return view;
    }
    CMouseEventResult down(CCoord x, CCoord y, int32_t buttons = kLButton) {
        CPoint p(x, y);
        return frame->platformOnMouseDown(p, buttons);
    }
    CMouseEventResult move(CCoord x, CCoord y, int32_t buttons = kLButton) {
        CPoint p(x, y);
        return frame->platformOnMouseMoved(p, buttons);
    }
    CMouseEventResult up(CCoord x, CCoord y, int32_t buttons = kLButton) {
        CPoint p(x, y);
        return frame->platformOnMouseUp(p, buttons);
    }
    bool wheel(CCoord x, CCoord y, float distance, int32_t buttons = 0) {
        return frame->platformOnMouseWheel(CPoint(x, y), kMouseWheelAxisY, distance, buttons);
    }
    // The frame's picture after painting what is invalid.
    CColor shown(int x, int y) {
        frame->redrawInvalid();
        return frame->getPicture()->pixel(x, y);
    }
};

}  // namespace controlstest
