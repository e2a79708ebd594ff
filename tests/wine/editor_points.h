// Points of the editor window that the Wine editor test and the Linux reference pictures both use.
#pragma once

namespace wineditor {

// The graph button of the display, which switches it to the taps' graph.
constexpr int kGraphButtonX = 235;
constexpr int kGraphButtonY = 135;

}  // namespace wineditor
