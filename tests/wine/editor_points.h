// Points of the editor window that the Wine editor tests and the Linux reference pictures use.
#pragma once

#include <cstdint>

namespace wineditor {

// A pixel of the red panic button: red there once the editor has drawn its picture.
constexpr int kPanicX = 803;
constexpr int kPanicY = 500;

// Whether a 0x00RRGGBB pixel is clearly red.
inline bool isRed(uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r > g + 60 && r > b + 60;
}

// The graph button of the display, which switches it to the taps' graph.
constexpr int kGraphButtonX = 235;
constexpr int kGraphButtonY = 135;

// The preset row, and the right half of its rocker, which steps to the next program; the left
// half steps back.
constexpr int kPresetRowY = 574;
constexpr int kRockerNextX = 420;
constexpr int kRockerPreviousX = 405;

// The Input knob's centre.
constexpr int kInputKnobX = 70;
constexpr int kInputKnobY = 142;

// Tap 1's row (the middle of its controls); tap i's lies i rows of kTapRowPitch below.
constexpr int kTapRowY = 210;
constexpr int kTapRowPitch = 36;
// The middle of a tap row's delay-time bar, and the centre of its gain knob.
constexpr int kDelayBarX = 358;
constexpr int kGainKnobX = 142;

// The display's steppers, each at its button's centre: zoom, tempo and note (both views), and the
// normal view's MIDI learn button and the three places of its time mode switch (Time, Tempo, Sync).
constexpr int kStepperY = 139;
constexpr int kZoomDownX = 255;
constexpr int kZoomUpX = 314;
constexpr int kNoteDownX = 330;
constexpr int kNoteUpX = 368;
constexpr int kTempoDownX = 384;
constexpr int kTempoUpX = 428;
constexpr int kMidiRowY = 115;
constexpr int kMidiLearnX = 268;
constexpr int kTimeModeX[3] = {365, 392, 420};

// A point of the window's background where no control lies: the mouse rests here after an edit.
constexpr int kRestX = 10;
constexpr int kRestY = 10;

}  // namespace wineditor
