// The time grid of the graph view: the columns, in pixels right of the time origin, that divide the
// graph's time scale for each zoom step. The tap graph control draws them; the artwork generator
// labels the same columns on the zoom legend.
//
// Fixed numbers, not derived from a control's width. Pure data: any thread, no allocation.
#pragma once

#include <cstdint>

namespace tapestrine::resources {

struct GridColumns {
    const int16_t* offsets;
    int32_t count;
};

inline constexpr int16_t kGridSixths[] = {50, 99, 147, 196, 245, 294};
inline constexpr int16_t kGridTenths[] = {30, 60, 89, 118, 147, 177, 206, 235, 265, 294};
inline constexpr int16_t kGridSevenths[] = {43, 85, 127, 168, 210, 252, 294};
inline constexpr int16_t kGridNinths[] = {34, 66, 99, 131, 164, 196, 229, 261, 294};
inline constexpr int16_t kGridElevenths[] = {28, 54, 81, 107, 134, 161, 187, 214, 241, 267, 294};
inline constexpr int16_t kGridEighths[] = {38, 74, 111, 147, 184, 221, 257, 294};

template <int32_t N>
constexpr GridColumns gridOf(const int16_t (&offsets)[N]) {
    return GridColumns{offsets, N};
}

// The columns of a zoom step: the bar zooms of 3, 5, 6, 7, 9, 10 and 11 bars fall on whole or half
// bars; every other step, and any step outside 1-19, has eight.
constexpr GridColumns gridColumnsForZoom(int32_t zoom) {
    switch (zoom) {
        case 9:
        case 12:
            return gridOf(kGridSixths);
        case 11:
        case 16:
            return gridOf(kGridTenths);
        case 13:
            return gridOf(kGridSevenths);
        case 15:
            return gridOf(kGridNinths);
        case 17:
            return gridOf(kGridElevenths);
        default:
            return gridOf(kGridEighths);
    }
}

}  // namespace tapestrine::resources
