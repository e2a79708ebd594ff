// CDrawContext: the drawing state and operations views use in draw(): colours, line width and
// style, draw mode, font, clip, lines, rectangles, points, text and bitmaps.
//
// The toolkit creates contexts (the frame for each repaint, COffscreenContext for offscreen
// drawing); views only draw through the one they are handed. GUI thread. Creating a context
// allocates; drawing does not beyond the backend's text layout.
#pragma once

#include <memory>

#include "platform/gui/cbase_object.h"
#include "platform/gui/cfont.h"
#include "platform/gui/geometry.h"
#include "platform/gui/gui_constants.h"

class CBitmap;

namespace tapestrine::gui {
class Surface;
class Painter;
}  // namespace tapestrine::gui

class CDrawContext : public CBaseObject {
public:
    // Draws on target (kept by the caller), never outside limit: the frame passes the region it
    // repaints, and no clip a view sets reaches past it.
    CDrawContext(tapestrine::gui::Surface& target, const CRect& limit);
    ~CDrawContext() override;

    void moveTo(const CPoint& point) { penPosition = point; }
    // A line from the pen position to point in the frame colour; the pen moves to point.
    void lineTo(const CPoint& point);
    void drawLine(const CPoint& from, const CPoint& to);
    const CPoint& getPenPosition() const { return penPosition; }
    void drawRect(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked);
    void drawPoint(const CPoint& point, const CColor& color);
    void drawString(UTF8StringPtr string, const CRect& rect, const CHoriTxtAlign hAlign = kCenterText,
                    bool antialias = true);
    CCoord getStringWidth(UTF8StringPtr string);
    // Called by CBitmap::draw.
    void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0), float alpha = 1.0f);

    void setLineStyle(CLineStyle style) { lineStyle = style; }
    CLineStyle getLineStyle() const { return lineStyle; }
    void setLineWidth(CCoord width) { lineWidth = width; }
    CCoord getLineWidth() const { return lineWidth; }
    void setDrawMode(CDrawMode mode);
    CDrawMode getDrawMode() const { return drawMode; }
    void setFillColor(const CColor& color) { fillColor = color; }
    CColor getFillColor() const { return fillColor; }
    void setFrameColor(const CColor& color) { frameColor = color; }
    CColor getFrameColor() const { return frameColor; }
    void setFontColor(const CColor& color) { fontColor = color; }
    CColor getFontColor() const { return fontColor; }
    // size 0 keeps the font's size, style -1 its style.
    void setFont(const CFontRef font, const CCoord& size = 0, const int32_t& style = -1);
    const CFontDesc& getFont() const { return font; }

    // Drawing is limited to rect (within the context's limit) until the next call or reset.
    void setClipRect(const CRect& rect);
    CRect& getClipRect(CRect& rect) const;
    void resetClipRect();

    // Bracket offscreen drawing. Every operation reaches the surface as it is made, so there is
    // nothing to set up or flush here.
    void beginDraw() {}
    void endDraw() {}

    tapestrine::gui::Surface& getSurface() const { return surface; }

private:
    tapestrine::gui::Surface& surface;
    std::unique_ptr<tapestrine::gui::Painter> painter;
    CRect limit;
    CRect clip;
    CPoint penPosition;
    CLineStyle lineStyle = kLineSolid;
    CCoord lineWidth = 1;
    CDrawMode drawMode = kAliasing;
    CColor fillColor = kWhiteCColor;
    CColor frameColor = kBlackCColor;
    CColor fontColor = kWhiteCColor;
    CFontDesc font{"Arial", 12, 0};
};
