// CBigText_2 and CSmallText_2: LCD-style text lines drawn from bitmap fonts.
//
// CBigText_2 is the value line: 12 character cells with a separator cell between each two
// neighbours, so that the punctuation of times and decimal numbers ('.', ':', ';') lights dots
// between characters instead of taking a cell. CSmallText_2 is the hint line: 35 columns of a
// small font. A glyph strip holds 128 frames stacked vertically; frame n is the glyph of byte n.
//
// Neither takes input or tells its listener anything. The setters mark a display dirty only when
// what it shows changes (the hint line counts every text shorter than 35 characters as a change),
// and the frame repaints it at its next idle through an offscreen context of the display's size.
//
// Callers: the editor, GUI thread. The setters allocate nothing; draw allocates the offscreen.
#pragma once

#include <cstdint>

#include "platform/gui/ccontrol.h"

class CBigText_2 : public CControl {
public:
    // The background is one cell tall and gives the cell height; each strip is held by reference.
    CBigText_2(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* glyphBitmap,
               CBitmap* separatorBitmap);
    CBigText_2(const CBigText_2& other);
    ~CBigText_2() override;

    // Lays a plain text out over the cells: '.', ':' and ';' light the separator after the last
    // character placed; at most 12 characters show. Null counts as an empty text.
    void setText(const char* text);
    // Takes a string that already alternates character and separator: an odd position shows a
    // colon, a period or both for ':', '.', ';' and the dim dots for any other byte.
    void setCells(const char* raw);

    void draw(CDrawContext* context) override;

    CLASS_METHODS(CBigText_2, CControl)

    static constexpr int kCharacterCells = 12;
    static constexpr int kCellCount = 2 * kCharacterCells - 1;
    static constexpr int kCellPitch = 18;
    static constexpr int kSeparatorOffset = 12;

private:
    // Stores the new cells; marks the display dirty when any differs from what was there.
    void takeCells(const uint8_t (&next)[kCellCount]);

    CBitmap* glyphBitmap;
    CBitmap* separatorBitmap;
    int32_t cellHeight;
    // Even positions: character bytes; odd positions: separator codes (1-4, or 32 for nothing).
    // All zero until the first setter call, so a new display shows only its background.
    uint8_t cells[kCellCount] = {};
};

class CSmallText_2 : public CControl {
public:
    CSmallText_2(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* glyphBitmap);
    CSmallText_2(const CSmallText_2& other);
    ~CSmallText_2() override;

    // Shows the first 35 bytes of text, blanks after its end. Null counts as an empty text.
    void setText(const char* text);

    void draw(CDrawContext* context) override;

    CLASS_METHODS(CSmallText_2, CControl)

    static constexpr int kColumns = 35;
    static constexpr int kColumnPitch = 6;
    static constexpr int kGlyphHeight = 7;

private:
    CBitmap* glyphBitmap;
    int32_t glyphHeight = kGlyphHeight;
    // All zero until the first setter call, so a new display draws nothing.
    uint8_t text[kColumns] = {};
};
