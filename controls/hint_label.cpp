// The hint label of the preset row.
#include "controls/hint_label.h"

#include "platform/gui/cdraw_context.h"

CVEKHitHintLabel2::CVEKHitHintLabel2(const CRect& size, CControlListener* listener, int32_t tag, const CRect& hitRect,
                                     UTF8StringPtr text, CBitmap* background, int32_t style)
    : CTextLabel(size, text, background, style), hitRect(hitRect) {
    // The text label's constructor takes no listener or tag, so they are set here.
    setListener(listener);
    setTag(tag);
    setFontColor(kDefaultFontColor);
    // The label starts in the normal face; setFontStyle copies the font only if the current font
    // has another style.
    setFontStyle(kNormalFace);
}

void CVEKHitHintLabel2::setFontStyle(int32_t fontStyle) {
    // An unchanged style returns early, so an idle that sets the same line on every pass makes no
    // new font.
    if (fontID->getStyle() == fontStyle) return;
    auto* own = new CFontDesc(*fontID);
    own->setStyle(fontStyle);
    // setFont keeps a reference of its own, and forget releases the one that new gave.
    setFont(own);
    own->forget();
}

void CVEKHitHintLabel2::setLinkText(UTF8StringPtr newText, const CColor& color) {
    setFontColor(color);
    setFontStyle(kUnderlineFace);
    setText(newText);
    linkMode = true;
}

void CVEKHitHintLabel2::setPlainText(UTF8StringPtr newText, const CColor& color) {
    setFontColor(color);
    setFontStyle(kNormalFace);
    setText(newText);
    linkMode = false;
}

void CVEKHitHintLabel2::draw(CDrawContext* context) {
    drawBack(context);
    context->setDrawMode(kAntiAliasing);
    // The background is drawn first, then the text with anti-aliasing.
    drawText(context, text.c_str());
    setDirty(false);
}

CMouseEventResult CVEKHitHintLabel2::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton() || !listener) return kMouseEventNotHandled;
    // Only x is tested, with strict bounds: a click on the hit area's left or right edge is not on
    // the link, while any y within the label counts.
    const bool onLink = where.x > hitRect.left && where.x < hitRect.right;
    // A hit area of zero width turns the link off. Any left click with a listener answers handled,
    // even when nothing is reported.
    if (buttons.isDoubleClick() && linkMode && hitRect.getWidth() > 0 && onLink) {
        value = 1.0f;
        listener->valueChanged(this);
    }
    return kMouseEventHandled;
}
