// Value types of the widget toolkit: coordinates, points, rectangles and colours.
//
// Rectangles are (left, top, right, bottom) in frame pixels, origin top left; a point is inside
// when left <= x < right and top <= y < bottom. Pure values: any thread, no allocation.
#pragma once

#include <algorithm>
#include <cstdint>

using CCoord = double;

struct CPoint {
    CCoord x = 0;
    CCoord y = 0;

    CPoint() = default;
    CPoint(CCoord x, CCoord y) : x(x), y(y) {}

    // Returns the point itself, so moves can be chained.
    CPoint& offset(CCoord dx, CCoord dy) {
        x += dx;
        y += dy;
        return *this;
    }
    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }
};

struct CRect {
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    CRect() = default;
    CRect(CCoord left, CCoord top, CCoord right, CCoord bottom) : left(left), top(top), right(right), bottom(bottom) {}
    // The second point is a size: origin (10,20) with size (30,40) gives (10,20,40,60).
    CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y) {}

    // Negative for a rectangle whose right lies left of its left.
    CCoord getWidth() const { return right - left; }
    CCoord getHeight() const { return bottom - top; }
    CPoint getTopLeft() const { return {left, top}; }
    CRect& setWidth(CCoord width) {
        right = left + width;
        return *this;
    }
    CRect& setHeight(CCoord height) {
        bottom = top + height;
        return *this;
    }

    CRect& offset(CCoord dx, CCoord dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    // Keeps the size: (10,20,40,60).moveTo(0,0) gives (0,0,30,40).
    CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }

    // Half-open: the right and bottom edges are outside, so a zero-width rectangle contains no
    // point.
    bool pointInside(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // A zero or negative width or height counts as empty.
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool rectOverlap(const CRect& other) const {
        // The comparisons are strict, so rectangles that only touch at an edge do not overlap, and
        // an empty one overlaps nothing.
        return !isEmpty() && !other.isEmpty() && left < other.right && other.left < right && top < other.bottom &&
               other.top < bottom;
    }
    // This rectangle becomes its overlap with other (empty when they do not meet).
    CRect& bound(const CRect& other) {
        left = std::max(left, other.left);
        top = std::max(top, other.top);
        // Right is clamped to at least left, so disjoint rectangles give zero width, not negative
        // width. Example: (0,0,10,10) bound (20,0,30,10) gives left 20 and right max(20,
        // min(10,30)) = 20, which is empty.
        right = std::max(left, std::min(right, other.right));
        bottom = std::max(top, std::min(bottom, other.bottom));
        return *this;
    }
    // This rectangle grows to cover other as well; an empty side contributes nothing.
    CRect& unite(const CRect& other) {
        if (other.isEmpty()) return *this;
        // An empty rectangle is replaced rather than stretched, so its position does not pull the
        // union toward it.
        if (isEmpty()) return *this = other;
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
        return *this;
    }

    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};

struct CColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    // Colours are opaque unless an alpha is given.
    uint8_t alpha = 255;

    bool operator==(const CColor& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const CColor& o) const { return !(*this == o); }
};

inline CColor MakeCColor(uint8_t red = 0, uint8_t green = 0, uint8_t blue = 0, uint8_t alpha = 255) {
    return CColor{red, green, blue, alpha};
}

// Transparent is white with zero alpha.
constexpr CColor kTransparentCColor{255, 255, 255, 0};
constexpr CColor kBlackCColor{0, 0, 0, 255};
constexpr CColor kWhiteCColor{255, 255, 255, 255};
constexpr CColor kGreyCColor{127, 127, 127, 255};
constexpr CColor kRedCColor{255, 0, 0, 255};
constexpr CColor kGreenCColor{0, 255, 0, 255};
constexpr CColor kBlueCColor{0, 0, 255, 255};
