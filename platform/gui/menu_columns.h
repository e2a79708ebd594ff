// How a pop-up list of entries is cut into columns so that it fits on the screen.
//
// Callers: the platform pop-ups on the GUI thread. Pure arithmetic; allocates nothing.
#pragma once

#include <cstdint>

namespace tapestrine::gui {

struct MenuColumns {
    int perColumn = 1;
    int columns = 1;
    int columnWidth = 1;
};

// count entries (at least 1) of rowHeight pixels, in columns of columnWidth pixels holding
// requestedPerColumn entries each (0 or less: one column). When that is wider than screenWidth,
// the columns get longer, as far as screenHeight allows; a list that still does not fit gets
// narrower columns (their texts are cut at the column's edge).
MenuColumns fitMenuColumns(int count, int requestedPerColumn, int columnWidth, int rowHeight, int screenWidth,
                           int screenHeight);

}  // namespace tapestrine::gui
