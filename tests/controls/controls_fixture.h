// Shared pieces of the control library's tests: a listener that is the editors' listener base and
// logs what reaches it in the toolkit fixture's format, and a headless NewFrame at a small size
// with a logging editor interface and helpers that inject the mouse as the platform window would.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "controls/cnew_control_listener.h"
#include "controls/new_frame.h"
#include "tests/platform_gui/gui_fixture.h"

namespace controlstest {

using guitest::EventLog;

// The editors' listener base logging as the toolkit fixture's listener does: "listener changed <tag>
// <value>", "listener begin <tag>", "listener end <tag>".
class LoggingNewListener : public CNewControlListener {
public:
    explicit LoggingNewListener(EventLog& log) : logger(log) {}
    void valueChanged(CControl* control) override { logger.valueChanged(control); }
    void controlBeginEdit(CControl* control) override { logger.controlBeginEdit(control); }
    void controlEndEdit(CControl* control) override { logger.controlEndEdit(control); }

private:
    guitest::LoggingListener logger;
};

// Distinct solid colours for the pictures of a test strip: picture i is kPictureColours[i].
constexpr CColor kPictureColours[] = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {255, 0, 255, 255},
};
// Serves, in place of the toolkit fixture's test bitmaps, one vertical strip per id of the given
// number of frameWidth x frameHeight pictures coloured from kPictureColours (at most five).
void serveColourStrips(const std::map<int32_t, int>& pictureCounts, int frameWidth, int frameHeight);

// The log of one edit gesture of tag telling the listener each of values in turn.
EventLog gesture(int tag, std::initializer_list<const char*> values);
// The log of a bare listener call for each of values (no edit gesture).
EventLog told(int tag, std::initializer_list<const char*> values);

struct FrameTest : ::testing::Test {
    guitest::TestBitmaps bitmaps;
    guitest::ScopedManualClock time{1000};
    EventLog log;
    LoggingNewListener listener{log};
    guitest::LoggingEditor editor{log};
    NewFrame* frame = new NewFrame(CRect(0, 0, 200, 100), nullptr, &editor);

    ~FrameTest() override { frame->close(); }

    // Adds view to the frame, paints it once and clears the log.
    template <typename View>
    View* add(View* view) {
        frame->addView(view);
        frame->redrawInvalid();
        log.clear();
        return view;
    }
    CMouseEventResult down(CCoord x, CCoord y, int32_t buttons = kLButton);
    CMouseEventResult move(CCoord x, CCoord y, int32_t buttons = 0);
    CMouseEventResult up(CCoord x, CCoord y, int32_t buttons = kLButton);
    bool wheel(CCoord x, CCoord y, float distance, int32_t buttons = 0);
    // The frame's picture at (x, y) after painting what is invalid or dirty.
    CColor shown(int x, int y);
};

}  // namespace controlstest
