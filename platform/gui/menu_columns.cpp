// Columns of a pop-up list that fit the screen.
#include "platform/gui/menu_columns.h"

#include <algorithm>

namespace tapestrine::gui {

namespace {
// Rounds up for positive a and b: 7 entries at 3 per column give (7 + 2) / 3 = 3 columns.
int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}
}  // namespace

MenuColumns fitMenuColumns(int count, int requestedPerColumn, int columnWidth, int rowHeight, int screenWidth,
                           int screenHeight) {
    count = std::max(count, 1);
    columnWidth = std::max(columnWidth, 1);
    rowHeight = std::max(rowHeight, 1);
    MenuColumns fit;
    fit.columnWidth = columnWidth;
    // A request above count is capped, so a single column never has rows left empty.
    fit.perColumn = requestedPerColumn > 0 ? std::min(requestedPerColumn, count) : count;
    fit.columns = ceilDiv(count, fit.perColumn);
    // Without a known screen size, the requested layout is returned as it is.
    if (screenWidth <= 0 || screenHeight <= 0) return fit;

    const int rowsOnScreen = std::max(1, screenHeight / rowHeight);
    if (fit.columns * columnWidth > screenWidth) {
        const int columnsOnScreen = std::max(1, screenWidth / columnWidth);
        fit.perColumn = std::min(std::max(fit.perColumn, ceilDiv(count, columnsOnScreen)), rowsOnScreen);
    }
    // A single column taller than the screen is split as well.
    fit.perColumn = std::min(fit.perColumn, rowsOnScreen);
    fit.columns = ceilDiv(count, fit.perColumn);
    if (fit.columns * columnWidth > screenWidth) fit.columnWidth = std::max(1, screenWidth / fit.columns);
    return fit;
}

}  // namespace tapestrine::gui
