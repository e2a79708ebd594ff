// CParamDisplay and CTextLabel: controls that show text over a background (a piece of a bitmap
// from the back offset, or the back colour with a frame), in a font, colour and alignment.
// CParamDisplay shows its value as a number; CTextLabel shows its text. They take no input.
//
// Callers: editors on the GUI thread. setText allocates.
#pragma once

#include <string>

#include "platform/gui/ccontrol.h"
#include "platform/gui/cfont.h"

// Style bits of the text displays and menus.
enum CViewAndControlStyle : int32_t {
    kShadowText = 1 << 2,
    k3DIn = 1 << 3,
    k3DOut = 1 << 4,
    kPopupStyle = 1 << 9,
    kCheckStyle = 1 << 10,
    kNoTextStyle = 1 << 11,
    kNoDrawStyle = 1 << 12,
    kNoFrame = 1 << 14,
};

class CParamDisplay : public CControl {
public:
    CParamDisplay(const CRect& size, CBitmap* background = nullptr, const int32_t style = 0);
    CParamDisplay(const CParamDisplay& other);
    ~CParamDisplay() override;

    void draw(CDrawContext* context) override;

    // The font is shared: the display holds a reference while it uses it.
    virtual void setFont(CFontRef fontID);
    CFontRef getFont() const { return fontID; }
    // Each colour setter marks the display dirty only when a channel changes.
    virtual void setFontColor(CColor color);
    CColor getFontColor() const { return fontColor; }
    virtual void setBackColor(CColor color);
    CColor getBackColor() const { return backColor; }
    virtual void setFrameColor(CColor color);
    CColor getFrameColor() const { return frameColor; }
    virtual void setShadowColor(CColor color);
    CColor getShadowColor() const { return shadowColor; }
    virtual void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return horiTxtAlign; }
    // Where in the background bitmap the piece under the display starts.
    virtual void setBackOffset(const CPoint& offset);
    const CPoint& getBackOffset() const { return backOffset; }
    virtual void setStyle(int32_t val);
    int32_t getStyle() const { return style; }
    // Transparent displays draw no background at all.
    void setTransparency(bool state) override;

    CLASS_METHODS(CParamDisplay, CControl)

protected:
    // The background, unless transparent: newBack (or the view's bitmap) from the back offset over
    // the view, else the back colour with a one-pixel frame in the frame colour.
    virtual void drawBack(CDrawContext* context, CBitmap* newBack = nullptr);
    // The text in the font, colour and alignment, with its shadow when kShadowText is set.
    virtual void drawText(CDrawContext* context, UTF8StringPtr string);

    CFontRef fontID;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CColor shadowColor = kRedCColor;
    CHoriTxtAlign horiTxtAlign = kCenterText;
    CPoint backOffset;
    int32_t style;
};

class CTextLabel : public CParamDisplay {
public:
    CTextLabel(const CRect& size, UTF8StringPtr txt = nullptr, CBitmap* background = nullptr, const int32_t style = 0);

    // Marks the label dirty only when the text changes.
    virtual void setText(UTF8StringPtr txt);
    virtual UTF8StringPtr getText() const { return text.c_str(); }
    void draw(CDrawContext* context) override;

    CLASS_METHODS(CTextLabel, CParamDisplay)

protected:
    std::string text;
};
