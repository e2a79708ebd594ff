// The bitmap-font text lines: laying texts out over cells and painting them through an offscreen.
#include "controls/bitmap_font_text.h"

#include <cstring>

#include "platform/gui/cbitmap.h"
#include "platform/gui/cframe.h"
#include "platform/gui/coffscreen_context.h"

namespace {

constexpr uint8_t kBlank = 32;
// Separator codes; the separator strip shows code c in its frame c - 1.
constexpr uint8_t kSeparatorDim = 1;
constexpr uint8_t kSeparatorColon = 2;
constexpr uint8_t kSeparatorPeriod = 3;
constexpr uint8_t kSeparatorBoth = 4;

// The separator code of a punctuation byte, 0 for any other byte.
uint8_t separatorCode(uint8_t byte) {
    switch (byte) {
        case ':':
            return kSeparatorColon;
        case '.':
            return kSeparatorPeriod;
        case ';':
            return kSeparatorBoth;
        default:
            return 0;
    }
}

CBitmap* held(CBitmap* bitmap) {
    if (bitmap) bitmap->remember();
    return bitmap;
}

void release(CBitmap* bitmap) {
    if (bitmap) bitmap->forget();
}

// Paints control through an offscreen of its size and copies that onto context in one step.
// Without an offscreen (no frame) nothing is drawn and the control stays dirty.
template <typename Paint>
void paintOffscreen(CControl& control, CDrawContext* context, Paint paint) {
    const CRect& size = control.getViewSize();
    COffscreenContext* offscreen = COffscreenContext::create(control.getFrame(), size.getWidth(), size.getHeight());
    if (!offscreen) return;
    offscreen->beginDraw();
    offscreen->setDrawMode(kAntiAliasing);
    paint(*offscreen);
    offscreen->endDraw();
    offscreen->copyFrom(context, size, CPoint(0, 0));
    offscreen->forget();
    control.setDirty(false);
}

}  // namespace

CBigText_2::CBigText_2(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                       CBitmap* glyphBitmap, CBitmap* separatorBitmap)
    : CControl(size, listener, tag, background),
      glyphBitmap(held(glyphBitmap)),
      separatorBitmap(held(separatorBitmap)),
      cellHeight(background ? static_cast<int32_t>(background->getHeight()) : 0) {
    setDirty(true);
}

CBigText_2::CBigText_2(const CBigText_2& other)
    : CControl(other),
      glyphBitmap(held(other.glyphBitmap)),
      separatorBitmap(held(other.separatorBitmap)),
      cellHeight(other.cellHeight) {
    std::memcpy(cells, other.cells, sizeof cells);
}

CBigText_2::~CBigText_2() {
    release(glyphBitmap);
    release(separatorBitmap);
}

void CBigText_2::setText(const char* text) {
    uint8_t next[kCellCount];
    std::memset(next, kBlank, sizeof next);
    int placed = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        const auto byte = static_cast<uint8_t>(*p);
        if (const uint8_t code = separatorCode(byte)) {
            // The separator after the last character placed; none before the first or after the 12th.
            if (placed > 0 && placed < kCharacterCells) next[2 * placed - 1] = code;
            continue;
        }
        if (placed == kCharacterCells) break;
        next[2 * placed] = byte;
        ++placed;
    }
    takeCells(next);
}

void CBigText_2::setCells(const char* raw) {
    uint8_t next[kCellCount];
    std::memset(next, kBlank, sizeof next);
    const char* p = raw ? raw : "";
    for (int i = 0; i < kCellCount && p[i]; ++i) {
        const auto byte = static_cast<uint8_t>(p[i]);
        if (i % 2 == 0) {
            next[i] = byte;
        } else {
            const uint8_t code = separatorCode(byte);
            next[i] = code ? code : kSeparatorDim;
        }
    }
    takeCells(next);
}

void CBigText_2::takeCells(const uint8_t (&next)[kCellCount]) {
    if (std::memcmp(cells, next, sizeof cells) == 0) return;
    std::memcpy(cells, next, sizeof cells);
    setDirty(true);
}

void CBigText_2::draw(CDrawContext* context) {
    paintOffscreen(*this, context, [this](CDrawContext& offscreen) {
        if (background) background->draw(&offscreen, CRect(0, 0, getWidth(), getHeight()), CPoint(0, 0));
        if (!glyphBitmap || !separatorBitmap) return;
        const CCoord glyphWidth = glyphBitmap->getWidth();
        const CCoord separatorWidth = separatorBitmap->getWidth();
        for (int k = 0; k < kCharacterCells; ++k) {
            const uint8_t code = cells[2 * k];
            if (code == 0) break;
            const CCoord x = kCellPitch * k;
            glyphBitmap->draw(&offscreen, CRect(x, 0, x + glyphWidth, cellHeight), CPoint(0, code * cellHeight), 1.0f);
            if (k == kCharacterCells - 1) break;
            const uint8_t separator = cells[2 * k + 1];
            if (separator == 0) break;
            // The blank after the end of a text (32) lets the background show.
            if (separator < kSeparatorDim || separator > kSeparatorBoth) continue;
            const CCoord sx = x + kSeparatorOffset;
            separatorBitmap->draw(&offscreen, CRect(sx, 0, sx + separatorWidth, cellHeight),
                                  CPoint(0, (separator - 1) * cellHeight), 1.0f);
        }
    });
}

CSmallText_2::CSmallText_2(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* glyphBitmap)
    : CControl(size, listener, tag, nullptr), glyphBitmap(held(glyphBitmap)) {
    setDirty(true);
}

CSmallText_2::CSmallText_2(const CSmallText_2& other)
    : CControl(other), glyphBitmap(held(other.glyphBitmap)), glyphHeight(other.glyphHeight) {
    std::memcpy(text, other.text, sizeof text);
}

CSmallText_2::~CSmallText_2() {
    release(glyphBitmap);
}

void CSmallText_2::setText(const char* newText) {
    const char* p = newText ? newText : "";
    bool changed = false;
    int k = 0;
    for (; k < kColumns; ++k) {
        const auto byte = static_cast<uint8_t>(p[k]);
        // The end of a text is compared too: it never matches a shown blank, so every text
        // shorter than the line counts as a change.
        if (byte != text[k]) changed = true;
        if (byte == 0) break;
        text[k] = byte;
    }
    for (; k < kColumns; ++k) text[k] = kBlank;
    if (changed) setDirty(true);
}

void CSmallText_2::draw(CDrawContext* context) {
    paintOffscreen(*this, context, [this](CDrawContext& offscreen) {
        if (!glyphBitmap) return;
        const CCoord glyphWidth = glyphBitmap->getWidth();
        for (int k = 0; k < kColumns; ++k) {
            const uint8_t code = text[k];
            if (code == 0) break;
            const CCoord x = kColumnPitch * k;
            glyphBitmap->draw(&offscreen, CRect(x, 0, x + glyphWidth, glyphHeight), CPoint(0, code * glyphHeight),
                              1.0f);
        }
    });
}
