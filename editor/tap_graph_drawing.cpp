// CDelayTimeVolume::draw: the strip row and time grid (only on the instance that carries the
// strip), then the tap's numbered box and its stem, all from the pixel positions the setters keep.
// The frame draws the eight instances in the order it holds them, so the last one added is on top.
#include "editor/cdelay_time_volume.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/cdraw_context.h"
#include "resources/tap_graph_grid.h"

namespace {

// Move places the pen without drawing, Line draws from the pen's place to the step's point, and
// Point sets one pixel in the ink colour.
enum class Pen : uint8_t { Move, Line, Point };

// Offsets are relative to markerX and baseY, so a digit moves with its tap. The digits use dx
// 4..10 and dy -8..-1, which keeps them inside the box that drawTapBox fills from markerX+3 to
// markerX+12 and from baseY-10 to baseY.
struct PenStep {
    Pen pen;
    int8_t dx;  // from the stem's left column
    int8_t dy;  // from the base line, upward negative
};

// Pairs a digit's steps with their count, so digits of different lengths fit in one table.
struct DigitPath {
    const PenStep* steps;
    int32_t count;
};

// The digits 1-8 as small pen paths inside the tap box.
constexpr PenStep kDigit1[] = {
    {Pen::Move, 7, -8}, {Pen::Line, 7, -2}, {Pen::Point, 6, -7}, {Pen::Move, 6, -2}, {Pen::Line, 9, -2}};
constexpr PenStep kDigit2[] = {{Pen::Point, 5, -7}, {Pen::Move, 6, -8}, {Pen::Line, 9, -8}, {Pen::Point, 9, -7},
                               {Pen::Move, 9, -6},  {Pen::Line, 5, -2}, {Pen::Line, 10, -2}};
constexpr PenStep kDigit3[] = {{Pen::Move, 5, -8}, {Pen::Line, 9, -8}, {Pen::Line, 7, -6}, {Pen::Line, 9, -4},
                               {Pen::Line, 9, -3}, {Pen::Line, 8, -2}, {Pen::Line, 6, -2}, {Pen::Line, 4, -4}};
constexpr PenStep kDigit4[] = {
    {Pen::Move, 8, -2}, {Pen::Line, 8, -8}, {Pen::Line, 5, -5}, {Pen::Line, 5, -4}, {Pen::Line, 10, -4}};
constexpr PenStep kDigit5[] = {{Pen::Move, 9, -8}, {Pen::Line, 5, -8}, {Pen::Line, 5, -6},
                               {Pen::Line, 8, -6}, {Pen::Line, 9, -5}, {Pen::Line, 9, -3},
                               {Pen::Line, 8, -2}, {Pen::Line, 6, -2}, {Pen::Line, 4, -4}};
constexpr PenStep kDigit6[] = {{Pen::Move, 8, -8}, {Pen::Line, 7, -8}, {Pen::Line, 5, -6}, {Pen::Line, 5, -3},
                               {Pen::Line, 6, -2}, {Pen::Line, 8, -2}, {Pen::Line, 9, -3}, {Pen::Line, 9, -4},
                               {Pen::Line, 8, -5}, {Pen::Line, 5, -5}};
constexpr PenStep kDigit7[] = {
    {Pen::Move, 5, -8}, {Pen::Line, 9, -8}, {Pen::Line, 9, -7}, {Pen::Line, 6, -4}, {Pen::Line, 6, -1}};
constexpr PenStep kDigit8[] = {{Pen::Move, 9, -6}, {Pen::Line, 9, -7}, {Pen::Line, 8, -8}, {Pen::Line, 6, -8},
                               {Pen::Line, 5, -7}, {Pen::Line, 5, -6}, {Pen::Line, 6, -5}, {Pen::Line, 8, -5},
                               {Pen::Line, 9, -4}, {Pen::Line, 9, -3}, {Pen::Line, 8, -2}, {Pen::Line, 6, -2},
                               {Pen::Line, 5, -3}, {Pen::Line, 5, -5}};

// The array is taken by reference, so N is deduced from its length; a digit's count follows its
// array when steps are added or removed.
template <int32_t N>
constexpr DigitPath pathOf(const PenStep (&steps)[N]) {
    return DigitPath{steps, N};
}

// Indexed by tapNumber - 1, so the entries must stay in the order 1 to 8.
constexpr DigitPath kDigits[] = {pathOf(kDigit1), pathOf(kDigit2), pathOf(kDigit3), pathOf(kDigit4),
                                 pathOf(kDigit5), pathOf(kDigit6), pathOf(kDigit7), pathOf(kDigit8)};
// This is 8. drawTapDigit checks tapNumber against it, so a tap number outside 1..8 leaves the box
// without a digit.
constexpr int32_t kDigitCount = static_cast<int32_t>(sizeof kDigits / sizeof kDigits[0]);

CPoint at(int32_t x, int32_t y) {
    return CPoint(static_cast<CCoord>(x), static_cast<CCoord>(y));
}

}  // namespace

// Fill, frame and font colour are set together, so the next rect, line or point uses one colour
// whichever call draws it.
void CDelayTimeVolume::setColours(CDrawContext* context, const CColor& colour) {
    context->setFillColor(colour);
    context->setFrameColor(colour);
    context->setFontColor(colour);
}

// The order is strip and grid, then box, digit and stem. Each later part is drawn over the earlier
// ones, and each step that changes colour sets darkColor again afterwards.
void CDelayTimeVolume::draw(CDrawContext* context) {
    // Without a context nothing is drawn and the dirty flag stays set.
    if (!context) return;
    // Nothing of the tap leaves the view: the stem's top pixel at full value lies one row above it.
    CRect outerClip;
    // The outer clip is saved so it can be restored at the end. Views drawn later in the same
    // context would otherwise be clipped to this tap's rect.
    context->getClipRect(outerClip);
    CRect clip = size;
    context->setClipRect(clip.bound(outerClip));

    setColours(context, darkColor);
    // The grid follows the background so its ticks and dots lie on top of the strip.
    if (background) {
        background->draw(context, size, backgroundOffset, 1.0f);
        drawTimeGrid(context);
    }
    // One-pixel lines in aliased mode keep the box, digit and stem on whole pixels.
    context->setLineWidth(1.0);
    setColours(context, darkColor);
    drawTapBox(context);
    context->setDrawMode(kAliasing);
    context->setLineStyle(kLineSolid);
    setColours(context, darkColor);
    drawStem(context);

    context->setClipRect(outerClip);
    // The view now counts as redrawn until a setter marks it dirty again.
    setDirty(false);
}

void CDelayTimeVolume::drawTimeGrid(CDrawContext* context) {
    const auto top = static_cast<int32_t>(size.top);
    const auto bottomLine = static_cast<int32_t>(size.bottom - 1);
    // The zoom picks the set of column offsets; each column lies at originX plus its offset.
    const tapestrine::resources::GridColumns grid = tapestrine::resources::gridColumnsForZoom(zoom);
    for (int32_t i = 0; i < grid.count; ++i) {
        const int32_t x = originX + grid.offsets[i];
        context->moveTo(at(x, bottomLine));
        context->lineTo(at(x, bottomLine - 5));
        // A dotted column up from the tick, one dot every six pixels.
        for (int32_t y = bottomLine - 5; y >= top; y -= 6) context->drawPoint(at(x, y), darkColor);
    }
}

void CDelayTimeVolume::drawTapBox(CDrawContext* context) {
    context->setDrawMode(kAliasing);
    // An on tap keeps the dark fill; an off tap (tapOn 0) gets a light box.
    if (tapOn == 0.0f) setColours(context, lightColor);
    context->drawRect(CRect(markerX + 3, baseY - 10, markerX + 12, baseY), kDrawFilledAndStroked);
    drawTapDigit(context);
    // drawTapDigit left the context in anti-aliased mode, so the outline is switched back to
    // aliasing. It is drawn after the digit, in the dark colour the digit restores, so every box
    // has a dark outline.
    context->setDrawMode(kAliasing);
    context->moveTo(at(markerX + 3, baseY));
    context->lineTo(at(markerX + 3, baseY - 10));
    context->lineTo(at(markerX + 12, baseY - 10));
    context->lineTo(at(markerX + 12, baseY));
    context->lineTo(at(markerX + 3, baseY));
}

void CDelayTimeVolume::drawTapDigit(CDrawContext* context) {
    context->setDrawMode(kAntiAliasing);
    // The digit in the colour the box is not.
    const CColor& ink = tapOn == 0.0f ? darkColor : lightColor;
    setColours(context, ink);
    // An empty box is the result for a tap number with no path.
    if (tapNumber >= 1 && tapNumber <= kDigitCount) {
        const DigitPath& path = kDigits[tapNumber - 1];
        for (int32_t i = 0; i < path.count; ++i) {
            const PenStep& step = path.steps[i];
            const CPoint p = at(markerX + step.dx, baseY + step.dy);
            switch (step.pen) {
                case Pen::Move:
                    context->moveTo(p);
                    break;
                case Pen::Line:
                    context->lineTo(p);
                    break;
                case Pen::Point:
                    context->drawPoint(p, ink);
                    break;
            }
        }
    }
    // Dark is restored so the outline and the stem that follow are drawn dark.
    setColours(context, darkColor);
}

// The stem is three columns wide, x to x+2, and runs from baseY to valueY, where a larger y is
// lower. When feedbackSend is nonzero the middle column is drawn light between dark end pixels, so
// the stem shows as an outline.
void CDelayTimeVolume::drawStem(CDrawContext* context) {
    const int32_t x = markerX;
    const bool hollow = feedbackSend != 0.0f;
    // For example, with baseY 20 and valueY 30, column x runs from 21 to 31, columns x+1 (solid)
    // and x+2 run from 20 to 31, and a hollow middle column has dark pixels at 21 and 31 and a
    // light line from 22 to 30.
    if (valueY > baseY) {
        // Below the middle base line: the stem hangs down, one pixel lower.
        context->moveTo(at(x, baseY + 1));
        context->lineTo(at(x, valueY + 1));
        if (!hollow) {
            context->moveTo(at(x + 1, baseY));
            context->lineTo(at(x + 1, valueY + 1));
        } else {
            context->drawPoint(at(x + 1, baseY + 1), darkColor);
            context->drawPoint(at(x + 1, valueY + 1), darkColor);
            setColours(context, lightColor);
            context->moveTo(at(x + 1, baseY + 2));
            context->lineTo(at(x + 1, valueY));
            setColours(context, darkColor);
        }
        context->moveTo(at(x + 2, baseY));
        context->lineTo(at(x + 2, valueY + 1));
        return;
    }
    // At or above the base line each column runs from baseY up to valueY - 1, one row past the
    // value.
    context->moveTo(at(x, baseY));
    context->lineTo(at(x, valueY - 1));
    if (!hollow) {
        context->moveTo(at(x + 1, baseY));
        context->lineTo(at(x + 1, valueY - 1));
    } else {
        context->drawPoint(at(x + 1, baseY), darkColor);
        context->drawPoint(at(x + 1, valueY - 1), darkColor);
        setColours(context, lightColor);
        context->moveTo(at(x + 1, baseY));
        context->lineTo(at(x + 1, valueY));
        setColours(context, darkColor);
    }
    context->moveTo(at(x + 2, baseY));
    context->lineTo(at(x + 2, valueY - 1));
}
