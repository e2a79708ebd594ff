// The effect editor's frame-strip controls on the toolkit's switches and movie bitmap, with the
// shared hover handlers (hover_handlers.h) and setValueFromHost (host_value.h).
//
// CNewVerticalSwitch, CNewHorizontalSwitch: the toolkit's multi-position switches (a left press
//   selects the position under the mouse inside an edit; exactly left+control sets the default).
// CNewMovieBitmap: shows the frame its value selects (digits, lamps, labels); takes no clicks.
// CMovieBitmapButton: a frame strip that a left click resets to 0, reported inside an edit.
//
// Callers: the frame and the editor on the GUI thread. Nothing here allocates.
#pragma once

#include "controls/host_value.h"
#include "controls/hover_handlers.h"
#include "platform/gui/cmovie_bitmap.h"
#include "platform/gui/cswitches.h"

class CNewVerticalSwitch
    : public tapestrine::controls::WithHostValue<tapestrine::controls::WithSharedHover<CVerticalSwitch>> {
public:
    CNewVerticalSwitch(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                       CCoord heightOfOneImage, int32_t positions, CBitmap* background, const CPoint& offset)
        : WithHostValue(size, listener, tag, subPixmaps, heightOfOneImage, positions, background, offset) {}
};

class CNewHorizontalSwitch
    : public tapestrine::controls::WithHostValue<tapestrine::controls::WithSharedHover<CHorizontalSwitch>> {
public:
    CNewHorizontalSwitch(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                         CCoord heightOfOneImage, int32_t positions, CBitmap* background, const CPoint& offset)
        : WithHostValue(size, listener, tag, subPixmaps, heightOfOneImage, positions, background, offset) {}
};

class CNewMovieBitmap
    : public tapestrine::controls::WithHostValue<tapestrine::controls::WithSharedHover<CMovieBitmap>> {
public:
    CNewMovieBitmap(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                    CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
        : WithHostValue(size, listener, tag, subPixmaps, heightOfOneImage, background, offset) {}
};

// Derives from the toolkit's movie bitmap directly, not from CNewMovieBitmap.
class CMovieBitmapButton
    : public tapestrine::controls::WithHostValue<tapestrine::controls::WithSharedHover<CMovieBitmap>> {
public:
    CMovieBitmapButton(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                       int32_t heightOfOneImage, CBitmap* background, const CPoint& offset)
        : WithHostValue(size, listener, tag, subPixmaps, static_cast<CCoord>(heightOfOneImage), background, offset) {}

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
};
