// The display's hand-drawn 5 x 7 pixel font and its 2x enlargement.
//
// glyph5x7 gives the 5 x 7 design of a character (printable ASCII and the degree sign); the large
// font of the value line is the same design enlarged to 10 x 14 with edge smoothing (EPX), so the
// two fonts read as one family. Pure functions over constant tables; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tapestrine::imagegen {

// Seven rows of five columns, bit 4 the leftmost column.
using Glyph5x7 = std::array<uint8_t, 7>;
// Fourteen rows of ten columns, bit 9 the leftmost column.
using Glyph10x14 = std::array<uint16_t, 14>;

inline constexpr char kDegreeSign = '\x7f';  // the design's key for the degree sign

// The design of `c`, or null when the font has none.
const Glyph5x7* glyph5x7(char c);

// `g` enlarged twice with EPX: diagonal steps become smooth edges, straight lines stay crisp.
Glyph10x14 enlarge(const Glyph5x7& g);

inline bool inked(const Glyph5x7& g, int x, int y) {
    return (g[size_t(y)] >> (4 - x)) & 1;
}
inline bool inked(const Glyph10x14& g, int x, int y) {
    return (g[size_t(y)] >> (9 - x)) & 1;
}

}  // namespace tapestrine::imagegen
