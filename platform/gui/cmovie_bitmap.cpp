// Picture strips: choosing a picture by value and drawing it.
#include "platform/gui/cmovie_bitmap.h"

#include "platform/gui/cbitmap.h"

int32_t IMultiBitmapControl::pictureFor(float value, float vmin, float vmax, int32_t pictures) {
    // A single picture, or a range that is empty, inverted or has NaN bounds, fails this test and
    // shows picture 0. That also keeps the division below from dividing by zero.
    if (pictures <= 1 || !(vmax > vmin)) return 0;
    const float normalised = (value - vmin) / (vmax - vmin);
    // Adding 0.5 rounds to the nearest picture. With 5 pictures and value 0.6 in [0, 1], this
    // gives 0.6 x 4 + 0.5 = 2.9, which truncates to picture 2.
    const float picture = normalised * static_cast<float>(pictures - 1) + 0.5f;
    // Values below vmin and NaN values both land here and show the first picture.
    if (!(picture >= 0)) return 0;
    // Values at or above vmax are held to the last picture.
    if (picture >= static_cast<float>(pictures - 1)) return pictures - 1;
    return static_cast<int32_t>(picture);
}

CMovieBitmap::CMovieBitmap(const CRect& size, CControlListener* listener, int32_t tag, int32_t pictures,
                           CCoord pictureHeight, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), IMultiBitmapControl(pictures, pictureHeight), offset(offset) {
    setWantsFocus(false);
}

void CMovieBitmap::drawPicture(CDrawContext* context, CBitmap* bitmap, const CRect& size, const CPoint& offset,
                               int32_t picture, CCoord pictureHeight) {
    // Pictures are stacked downward in the bitmap, so picture 3 at height 20 with offset.y 0 is
    // read from y 60. Without a bitmap nothing is drawn.
    if (bitmap) bitmap->draw(context, size, CPoint(offset.x, offset.y + picture * pictureHeight));
}

void CMovieBitmap::draw(CDrawContext* context) {
    drawPicture(context, background, size, offset, pictureFor(value, vmin, vmax, subPixmaps), heightOfOneImage);
    setDirty(false);
}
