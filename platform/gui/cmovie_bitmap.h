// IMultiBitmapControl: a control drawn from one of several pictures stacked vertically in its
// background bitmap; CMovieBitmap shows the picture the value selects and takes no input.
//
// The picture for a value is int(normalised value x (pictures - 1) + 0.5), read from the bitmap
// at offset.y + picture x picture height. GUI thread; nothing allocates.
#pragma once

#include "platform/gui/ccontrol.h"

class IMultiBitmapControl {
public:
    explicit IMultiBitmapControl(int32_t subPixmaps = 0, CCoord heightOfOneImage = 0)
        : heightOfOneImage(heightOfOneImage), subPixmaps(subPixmaps) {}
    virtual ~IMultiBitmapControl() = default;
    virtual void setHeightOfOneImage(const CCoord& height) { heightOfOneImage = height; }
    virtual CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    virtual void setNumSubPixmaps(int32_t count) { subPixmaps = count; }
    virtual int32_t getNumSubPixmaps() const { return subPixmaps; }

    // Which picture shows value in [vmin, vmax]; 0 for an empty range or a single picture.
    static int32_t pictureFor(float value, float vmin, float vmax, int32_t pictures);

protected:
    CCoord heightOfOneImage;
    int32_t subPixmaps;
};

class CMovieBitmap : public CControl, public IMultiBitmapControl {
public:
    CMovieBitmap(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                 CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    // Draws the chosen picture of the background over the view; shared by the strip controls.
    static void drawPicture(CDrawContext* context, CBitmap* bitmap, const CRect& size, const CPoint& offset,
                            int32_t picture, CCoord pictureHeight);

    CLASS_METHODS(CMovieBitmap, CControl)

protected:
    CPoint offset;
};
