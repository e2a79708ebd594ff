// CDrawContext: keeps the drawing state and turns each operation into one painter call.
#include "platform/gui/cdraw_context.h"

#include <cmath>

#include "platform/gui/cbitmap.h"
#include "platform/gui/platform_surface.h"

using tapestrine::gui::FontSpec;

CDrawContext::CDrawContext(tapestrine::gui::Surface& target, const CRect& limitRect)
    : surface(target), painter(tapestrine::gui::createPainter(target)), limit(limitRect), clip(limitRect) {
    // A limit reaching past the surface is cut to it: limit (-10, -10, 500, 500) on a 400 by 300
    // surface becomes (0, 0, 400, 300).
    limit.bound(CRect(0, 0, target.width(), target.height()));
    clip = limit;
    // One clip is pushed for the context's life; setClipRect replaces it and the destructor pops
    // it, keeping the painter's clip stack balanced.
    painter->pushClip(clip);
    painter->setAntialias(false);
}

CDrawContext::~CDrawContext() {
    painter->popClip();
}

void CDrawContext::lineTo(const CPoint& point) {
    // Dashed only for kLineOnOffDash; every other style strokes solid.
    painter->strokeLine(penPosition, point, frameColor, lineWidth, lineStyle == kLineOnOffDash);
    penPosition = point;
}

void CDrawContext::drawLine(const CPoint& from, const CPoint& to) {
    moveTo(from);
    lineTo(to);
}

void CDrawContext::drawRect(const CRect& rect, const CDrawStyle drawStyle) {
    if (drawStyle == kDrawFilled || drawStyle == kDrawFilledAndStroked) painter->fillRect(rect, fillColor);
    if (drawStyle == kDrawStroked || drawStyle == kDrawFilledAndStroked)
        painter->strokeRect(rect, frameColor, lineWidth);
}

void CDrawContext::drawPoint(const CPoint& point, const CColor& color) {
    // Coordinates are floored, not rounded, so (3.7, -0.2) fills pixel (3, -1).
    painter->fillPixel(static_cast<int>(std::floor(point.x)), static_cast<int>(std::floor(point.y)), color);
}

namespace {
FontSpec specOf(const CFontDesc& font) {
    return FontSpec{font.getName(), font.getSize(), font.getStyle()};
}
}  // namespace

void CDrawContext::drawString(UTF8StringPtr string, const CRect& rect, const CHoriTxtAlign hAlign, bool antialias) {
    if (!string) return;
    // Text uses its own antialias flag for this one call, then the painter goes back to what the
    // draw mode asks.
    painter->setAntialias(antialias);
    painter->drawText(string, rect, specOf(font), fontColor, hAlign);
    painter->setAntialias(drawMode == kAntiAliasing);
}

CCoord CDrawContext::getStringWidth(UTF8StringPtr string) {
    return string ? painter->textWidth(string, specOf(font)) : 0;
}

void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha) {
    // The negated test also rejects NaN; alpha above 1 is clamped, so 1.5 draws fully opaque.
    if (!bitmap || !bitmap->getSurface() || !(alpha > 0)) return;
    painter->drawSurface(*bitmap->getSurface(), dest, offset, alpha > 1 ? 1.0f : alpha);
}

void CDrawContext::setDrawMode(CDrawMode mode) {
    drawMode = mode;
    painter->setAntialias(mode == kAntiAliasing);
}

void CDrawContext::setFont(const CFontRef newFont, const CCoord& size, const int32_t& style) {
    if (!newFont) return;
    // The description is copied, so the context's font does not follow later changes to newFont.
    font = *newFont;
    if (size > 0) font.setSize(size);
    if (style >= 0) font.setStyle(style);
}

void CDrawContext::setClipRect(const CRect& rect) {
    clip = rect;
    // A rect past the limit is cut to it, so views cannot draw outside the region being repainted.
    clip.bound(limit);
    painter->popClip();
    painter->pushClip(clip);
}

CRect& CDrawContext::getClipRect(CRect& rect) const {
    rect = clip;
    return rect;
}

void CDrawContext::resetClipRect() {
    setClipRect(limit);
}
