// CParamDisplay and CTextLabel.
#include "platform/gui/cparam_display.h"

#include <cstdio>

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdraw_context.h"

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, const int32_t style)
    : CControl(size, nullptr, 0, background), fontID(kNormalFont), style(style) {
    // Takes a reference on the default font, released in the destructor or when setFont replaces
    // it.
    fontID->remember();
    setWantsFocus(false);
}

CParamDisplay::CParamDisplay(const CParamDisplay& other)
    : CControl(other),
      fontID(other.fontID),
      fontColor(other.fontColor),
      backColor(other.backColor),
      frameColor(other.frameColor),
      shadowColor(other.shadowColor),
      horiTxtAlign(other.horiTxtAlign),
      backOffset(other.backOffset),
      style(other.style) {
    // The copy shares the font pointer, so it takes its own reference on it.
    fontID->remember();
}

CParamDisplay::~CParamDisplay() {
    fontID->forget();
}

void CParamDisplay::setFont(CFontRef font) {
    // A null font or the font already in use changes nothing and causes no redraw.
    if (!font || font == fontID) return;
    // The new reference is taken before the old one is dropped.
    font->remember();
    fontID->forget();
    fontID = font;
    setDirty();
}

namespace {
void setColour(CColor& slot, const CColor& colour, CView& view) {
    // Equal colours leave the view clean, so setting the same colour again causes no redraw.
    if (slot == colour) return;
    slot = colour;
    view.setDirty();
}
}  // namespace

void CParamDisplay::setFontColor(CColor color) {
    setColour(fontColor, color, *this);
}
void CParamDisplay::setBackColor(CColor color) {
    setColour(backColor, color, *this);
}
void CParamDisplay::setFrameColor(CColor color) {
    setColour(frameColor, color, *this);
}
void CParamDisplay::setShadowColor(CColor color) {
    setColour(shadowColor, color, *this);
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign align) {
    if (align == horiTxtAlign) return;
    horiTxtAlign = align;
    setDirty();
}

void CParamDisplay::setBackOffset(const CPoint& offset) {
    backOffset = offset;
    setDirty();
}

void CParamDisplay::setStyle(int32_t val) {
    if (val == style) return;
    style = val;
    setDirty();
}

void CParamDisplay::setTransparency(bool state) {
    // Marks the display dirty even when the state did not change.
    CControl::setTransparency(state);
    setDirty();
}

void CParamDisplay::draw(CDrawContext* context) {
    char string[64];
    // Two decimals, so 0.5 shows as "0.50". Longer output is cut to fit the 64-byte buffer.
    std::snprintf(string, sizeof string, "%2.2f", value);
    drawBack(context);
    drawText(context, string);
    setDirty(false);
}

void CParamDisplay::drawBack(CDrawContext* context, CBitmap* newBack) {
    // A transparent display draws nothing here, so whatever lies behind it shows through.
    if (getTransparency()) return;
    CBitmap* picture = newBack ? newBack : background;
    if (picture) {
        // A bitmap background is drawn with no fill and no frame.
        picture->draw(context, size, backOffset);
        return;
    }
    context->setFillColor(backColor);
    context->drawRect(size, kDrawFilled);
    // Any of the 3D styles, or kNoFrame, suppresses the one-pixel frame.
    if (!(style & (k3DIn | k3DOut | kNoFrame))) {
        context->setFrameColor(frameColor);
        context->setLineWidth(1);
        context->drawRect(size, kDrawStroked);
    }
}

void CParamDisplay::drawText(CDrawContext* context, UTF8StringPtr string) {
    // Null or empty text, or kNoTextStyle, draws nothing, not even the shadow.
    if (!string || !*string || (style & kNoTextStyle)) return;
    context->setFont(fontID);
    if (style & kShadowText) {
        CRect shadowRect = size;
        // The shadow is one pixel down and to the right. It is drawn first so the text covers it.
        shadowRect.offset(1, 1);
        context->setFontColor(shadowColor);
        context->drawString(string, shadowRect, horiTxtAlign);
    }
    context->setFontColor(fontColor);
    context->drawString(string, size, horiTxtAlign);
}

CTextLabel::CTextLabel(const CRect& size, UTF8StringPtr txt, CBitmap* background, const int32_t style)
    : CParamDisplay(size, background, style), text(txt ? txt : "") {}

void CTextLabel::setText(UTF8StringPtr txt) {
    // Null is treated as the empty string.
    const char* newText = txt ? txt : "";
    if (text == newText) return;
    text = newText;
    setDirty();
}

void CTextLabel::draw(CDrawContext* context) {
    drawBack(context);
    drawText(context, text.c_str());
    setDirty(false);
}
