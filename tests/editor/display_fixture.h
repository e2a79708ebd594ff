// The editor window with the controls that the readouts, the idle pass and the steppers drive, and
// readers of what they show.
//
// openDisplay opens the window headless and makes sure each control these tests need exists: a
// control the window's layout already built is used as it is, a missing one is built here on the
// plug-in's marked images and added to the frame (the editor releases it at close like its own).
// The value line and the hint line are read back from the picture: every glyph frame of the marked
// fonts carries its byte in its marker pixel.
//
// Test code only; it allocates freely.
#pragma once

#include <string>

#include "editor/digit_glyphs.h"
#include "tests/editor/editor_window_fixture.h"

namespace editortest {

class DisplayTest : public EditorTest {
protected:
    void openDisplay();
    // For suites of idle passes: the clock well past the 2 s that open's zero stamp of the last
    // MIDI-driven change keeps the readout quiet, then openDisplay and one pass.
    void openForIdlePasses();
    VEK417Editor& ed() { return *editor(); }

    // The characters of the value line's 12 cells and of the hint line's 35 columns as drawn
    // (blanks included; a cell drawn with no glyph reads '?').
    std::string valueLine();
    std::string hintLine();
    // The glyph codes of a digit row, left to right.
    tapestrine::editor::DigitGlyphs tempoDigitsShown();
    tapestrine::editor::DigitGlyphs noteDigitsShown();
    tapestrine::editor::DigitGlyphs lfoRateDigitsShown();

    // A mouse move over the frame with buttons held (0: none), as the host's window reports it.
    void moveMouse(CCoord x, CCoord y, int32_t buttons = 0);
    // A left click (press and release) at the centre of control.
    void click(CControl* control, int32_t buttons = 2);
    // The tick count moves on by ms, then one idle pass.
    void idleAfter(uint32_t ms);
};

}  // namespace editortest
