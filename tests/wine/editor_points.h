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

// The preset row, and the right half of its rocker, which steps to the next program.
constexpr int kPresetRowY = 574;
constexpr int kRockerNextX = 420;

}  // namespace wineditor
