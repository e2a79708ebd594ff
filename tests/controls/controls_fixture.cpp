// Shared pieces of the control library's tests.
#include "tests/controls/controls_fixture.h"

#include "platform/gui/platform_surface.h"

namespace controlstest {

// Picture i fills rows i*frameHeight up to (i+1)*frameHeight, so a count above five would read
// past kPictureColours. For example, a count of 3 at height 4 gives a strip 12 rows tall whose
// rows 4 to 7 are green.
void serveColourStrips(const std::map<int32_t, int>& pictureCounts, int frameWidth, int frameHeight) {
    std::map<int32_t, std::vector<uint8_t>> table;
    for (const auto& [id, count] : pictureCounts) {
        table[id] = guitest::makePng(frameWidth, frameHeight * count,
                                     [frameHeight](int, int y) { return kPictureColours[y / frameHeight]; });
    }
    guitest::installTestPngs(std::move(table));
}

// For example, told(7, {"1"}) gives the single line "listener changed 7 1".
EventLog told(int tag, std::initializer_list<const char*> values) {
    EventLog expected;
    for (const char* v : values) expected.push_back("listener changed " + std::to_string(tag) + " " + v);
    return expected;
}

// The listener's begin comes before the editor's, and the editor's end comes before the
// listener's, with every change reported between them; tests compare the whole log exactly, so
// this order must match the controls.
EventLog gesture(int tag, std::initializer_list<const char*> values) {
    const std::string t = std::to_string(tag);
    EventLog expected{"listener begin " + t, "editor begin " + t};
    for (const std::string& line : told(tag, values)) expected.push_back(line);
    expected.push_back("editor end " + t);
    expected.push_back("listener end " + t);
    return expected;
}

// The point goes in through the frame's platform entry, so the frame's hit testing picks the
// control under it.
CMouseEventResult FrameTest::down(CCoord x, CCoord y, int32_t buttons) {
    CPoint p(x, y);
    return frame->platformOnMouseDown(p, buttons);
}

CMouseEventResult FrameTest::move(CCoord x, CCoord y, int32_t buttons) {
    CPoint p(x, y);
    return frame->platformOnMouseMoved(p, buttons);
}

CMouseEventResult FrameTest::up(CCoord x, CCoord y, int32_t buttons) {
    CPoint p(x, y);
    return frame->platformOnMouseUp(p, buttons);
}

bool FrameTest::wheel(CCoord x, CCoord y, float distance, int32_t buttons) {
    return frame->platformOnMouseWheel(CPoint(x, y), kMouseWheelAxisY, distance, buttons);
}

// Painting first means tests can read a setter's effect without calling redrawInvalid themselves.
CColor FrameTest::shown(int x, int y) {
    frame->redrawInvalid();
    return frame->getPicture()->pixel(x, y);
}

}  // namespace controlstest
