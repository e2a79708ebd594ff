// A pop-up list's columns on screens of different sizes: as asked while they fit, longer columns
// when the list is too wide, narrower ones when no length fits, and never off the screen.
#include <gtest/gtest.h>

#include "platform/gui/menu_columns.h"

namespace {

using tapestrine::gui::fitMenuColumns;

TEST(MenuColumns, TheListFitsTheScreenItIsShownOn) {
    struct Case {
        const char* name;
        int count, perColumn, columnWidth, screenWidth, screenHeight;
        int expectPerColumn, expectColumns, expectColumnWidth;
    };
    // 259 programs at 37 a column of 189 pixels make 7 columns, 1323 pixels wide.
    const Case cases[] = {
        {"wide screen: as asked", 259, 37, 189, 1920, 1080, 37, 7, 189},
        {"1280 pixels: six longer columns", 259, 37, 189, 1280, 1024, 44, 6, 189},
        {"1024 x 768: as long as the screen, then narrower", 259, 37, 189, 1024, 768, 48, 6, 170},
        {"short screen: narrower columns", 259, 37, 189, 800, 400, 25, 11, 72},
        {"one column asked, screen too short", 50, 0, 100, 1280, 320, 20, 3, 100},
        {"fewer entries than a column", 5, 37, 189, 1280, 1024, 5, 1, 189},
        {"screen unknown: as asked", 259, 37, 189, 0, 0, 37, 7, 189},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fit = fitMenuColumns(c.count, c.perColumn, c.columnWidth, 16, c.screenWidth, c.screenHeight);
        EXPECT_EQ(fit.perColumn, c.expectPerColumn);
        EXPECT_EQ(fit.columns, c.expectColumns);
        EXPECT_EQ(fit.columnWidth, c.expectColumnWidth);
        EXPECT_GE(fit.perColumn * fit.columns, c.count);
        if (c.screenWidth > 0) {
            EXPECT_LE(fit.columns * fit.columnWidth, c.screenWidth);
            EXPECT_LE(fit.perColumn * 16, c.screenHeight);
        }
    }
}

}  // namespace
