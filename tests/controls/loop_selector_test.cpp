// The loop selectors: click steps that wrap, drag steps per 24 (or 16) pixels that clamp, wheel
// steps, the value of an entry, and the list selector's pop-up list (opening around the current
// cell above every other view, highlighting, picking, closing). Test strips colour frame or cell i
// (i, 70, 80); the list overlays mark the top left pixels of a cell.
#include <gtest/gtest.h>

#include <vector>

#include "controls/loop_selector.h"
#include "platform/gui/cbitmap.h"
#include "tests/controls/controls_fixture.h"

namespace {

using namespace controlstest;

enum : int32_t { kFrames = 401, kFramesWithOverlay = 402, kCells = 403, kHoverMark = 404, kSelectedMark = 405 };
constexpr int kSelectorTag = 150;
constexpr int kListTag = 170;
const CRect kSelectorRect{20, 20, 47, 31};  // 27 x 11: middle at x 33
const CRect kClosedCell{90, 40, 117, 70};   // 27 x 30
const CRect kListRect{90, 40, 306, 70};     // eight cells
constexpr CColor kHoverColour{255, 255, 255, 255};
constexpr CColor kSelectedColour{255, 0, 0, 255};
constexpr CColor kOverlayFrameColour{0, 0, 255, 255};

CColor entryColour(int i) {
    return CColor{uint8_t(i), 70, 80, 255};
}

// A mark in the top left (hover) or bottom right (current entry) 3 x 3 pixels of a cell,
// transparent elsewhere.
std::vector<uint8_t> markPng(CColor colour, bool topLeft) {
    return guitest::makePng(27, 30, [colour, topLeft](int x, int y) {
        const bool inMark = topLeft ? x < 3 && y < 3 : x >= 24 && y >= 27;
        return inMark ? colour : CColor{0, 0, 0, 0};
    });
}

struct LoopSelectorTest : FrameTest {
    LoopSelectorTest() {
        guitest::installTestPngs({
            {kFrames, guitest::makePng(27, 11 * 10, [](int, int y) { return entryColour(y / 11); })},
            // Frame 10 of this strip is an overlay: one opaque pixel at its top left.
            {kFramesWithOverlay,
             guitest::makePng(27, 11 * 11,
                              [](int x, int y) {
                                  if (y < 110) return entryColour(y / 11);
                                  return x == 0 && y == 110 ? kOverlayFrameColour : CColor{0, 0, 0, 0};
                              })},
            {kCells, guitest::makePng(27 * 8, 30, [](int x, int) { return entryColour(x / 27); })},
            {kHoverMark, markPng(kHoverColour, true)},
            {kSelectedMark, markPng(kSelectedColour, false)},
        });
    }

    CVEK417LoopSelector* selector(int32_t n = 10, int32_t stripId = kFrames, CControlListener* to = nullptr) {
        auto* strip = new CBitmap(stripId);
        auto* s = new CVEK417LoopSelector(kSelectorRect, to ? to : &listener, kSelectorTag, strip, n);
        strip->forget();
        return add(s);
    }
    CVEK417LoopSelectorWithList* listSelector(int32_t n = 8) {
        auto* strip = new CBitmap(kCells);
        auto* hover = new CBitmap(kHoverMark);
        auto* selected = new CBitmap(kSelectedMark);
        auto* s =
            new CVEK417LoopSelectorWithList(kClosedCell, kListRect, &listener, kListTag, strip, hover, selected, n);
        for (CBitmap* b : {strip, hover, selected}) b->forget();
        return add(s);
    }
    // Puts a selector on entry i without reporting: the value in the middle of the entry's span
    // (the first selector truncates), or the entry's own value (the list selector rounds).
    void putOn(CVEK417LoopSelector* s, int i, int maxIndex) { put(s, (i + 0.5f) / float(maxIndex)); }
    void putOn(CVEK417LoopSelectorWithList* s, int i, int maxIndex) { put(s, float(i) / float(maxIndex)); }
    void put(CControl* s, float value) {
        s->setValue(value);
        frame->redrawInvalid();
        log.clear();
    }
    // The entry whose colour the frame shows at (x, y), or -1.
    int entryAt(int x, int y) {
        const CColor c = shown(x, y);
        return c.green == 70 && c.blue == 80 ? c.red : -1;
    }
    static std::string valueText(int index, int maxIndex) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", float(index) / float(maxIndex));
        return text;
    }
    EventLog gestureOf(int tag, const std::vector<std::string>& values) {
        EventLog expected{"listener begin " + std::to_string(tag), "editor begin " + std::to_string(tag)};
        for (const std::string& v : values) expected.push_back("listener changed " + std::to_string(tag) + " " + v);
        expected.push_back("editor end " + std::to_string(tag));
        expected.push_back("listener end " + std::to_string(tag));
        return expected;
    }
};

TEST_F(LoopSelectorTest, AClickStepsByTheHalfClickedAndWraps) {
    struct Case {
        int from;
        CCoord x;
        int to;
    };
    const Case cases[] = {
        {0, 25, 9}, {9, 40, 0}, {5, 33, 4},  // x 33 is the middle: still the left half
        {5, 34, 6}, {0, 46, 1},
    };
    CVEK417LoopSelector* s = selector();
    for (const Case& c : cases) {
        putOn(s, c.from, 9);
        EXPECT_EQ(down(c.x, 25), kMouseEventHandled);
        EXPECT_EQ(up(c.x, 25), kMouseEventHandled);
        EXPECT_EQ(log, gestureOf(kSelectorTag, {valueText(c.to, 9)})) << c.from << " at x " << c.x;
        EXPECT_EQ(entryAt(30, 25), c.to);
    }
}

TEST_F(LoopSelectorTest, ADragStepsOncePerMoveBeyondTwentyFourPixels) {
    struct Case {
        const char* what;
        int from;
        std::vector<CPoint> moves;  // relative to the press point
        int to;
        bool clickAtRelease;  // the release at the last point steps once more by the click rule
    };
    const Case cases[] = {
        {"30 up", 4, {{0, -30}}, 5, false},
        {"two moves of 30 up", 4, {{0, -30}, {0, -60}}, 6, false},
        {"one move of 60 up", 4, {{0, -60}}, 5, false},
        {"30 right", 4, {{30, 0}}, 5, false},
        {"30 left", 4, {{-30, 0}}, 3, false},
        {"30 down", 4, {{0, 30}}, 3, false},
        {"20 up stays", 4, {{0, -20}}, 4, false},
        {"no wrap at the top", 9, {{0, -30}}, 9, false},
        {"4 px ends the click", 4, {{4, 0}}, 4, false},
        // d = 0 on the diagonal: no step, the click stays pending, and the release (right half) steps up.
        {"diagonal right and down", 4, {{10, 10}}, 5, true},
        {"3 px keeps the click", 4, {{3, 0}}, 5, true},
    };
    for (const Case& c : cases) {
        CVEK417LoopSelector* s = selector();
        putOn(s, c.from, 9);
        const CPoint press(34, 25);
        down(press.x, press.y);
        for (const CPoint& m : c.moves) EXPECT_EQ(move(press.x + m.x, press.y + m.y, kLButton), kMouseEventHandled);
        const CPoint last(press.x + c.moves.back().x, press.y + c.moves.back().y);
        up(last.x, last.y);
        EXPECT_EQ(entryAt(30, 25), c.to) << c.what;
        // Every move is told, stepped or not; the click adds one more.
        const size_t told = c.moves.size() + (c.clickAtRelease ? 1 : 0);
        EXPECT_EQ(log.size(), told + 4) << c.what;
        frame->removeView(s);
    }
}

TEST_F(LoopSelectorTest, TheWheelStepsWithoutWrapping) {
    struct Case {
        float start;
        float distance;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {1.0f, 1.0f, {}},  // at the last entry, clean: nothing told
        {0.0f, 0.05f, {}}, {0.0f, -1.0f, {}}, {0.0f, 1.0f, {valueText(1, 9)}}, {1.0f, -3.0f, {valueText(8, 9)}},
    };
    CVEK417LoopSelector* s = selector();
    for (const Case& c : cases) {
        s->setValue(c.start);
        frame->redrawInvalid();
        log.clear();
        EXPECT_TRUE(wheel(30, 25, c.distance));
        EXPECT_EQ(log, gestureOf(kSelectorTag, c.told)) << c.start << " " << c.distance;
    }
}

TEST_F(LoopSelectorTest, SetValueChoosesTheEntry) {
    struct Case {
        float value;
        int entry;
    };
    CVEK417LoopSelector* s = selector();
    for (const Case& c : {Case{0.5f, 4}, Case{1.0f, 9}, Case{0.999f, 8}, Case{1.7f, 9}, Case{-0.3f, 0}}) {
        s->setValue(c.value);
        EXPECT_TRUE(s->isDirty());
        EXPECT_EQ(entryAt(30, 25), c.entry) << c.value;
    }
    CVEK417LoopSelectorWithList* list = listSelector();
    for (const Case& c : {Case{0.5f, 4}, Case{0.45f, 3}, Case{0.0f, 0}, Case{1.0f, 7}}) {
        list->setValue(c.value);
        EXPECT_EQ(entryAt(100, 50), c.entry) << c.value;
    }
}

TEST_F(LoopSelectorTest, ASelectorOfOneEntryHasTwo) {
    selector(1);
    down(40, 25);
    up(40, 25);
    EXPECT_EQ(log, gesture(kSelectorTag, {"1"}));
}

TEST_F(LoopSelectorTest, DrawsTheEntryThenTheFrameAfterTheLast) {
    selector(10, kFramesWithOverlay)->setValue(0.5f);
    EXPECT_EQ(entryAt(30, 25), 4);
    EXPECT_EQ(shown(20, 20), kOverlayFrameColour);
    // A strip of exactly N frames: nothing drawn for frame N.
    auto* plain = selector(10, kFrames);
    plain->setValue(0.5f);
    EXPECT_EQ(entryAt(20, 20), 4);
}

TEST_F(LoopSelectorTest, WithoutAListenerClicksAndTheWheelStillStep) {
    guitest::LoggingListener* none = nullptr;
    auto* strip = new CBitmap(kFrames);
    auto* s = add(new CVEK417LoopSelector(kSelectorRect, none, kSelectorTag, strip, 10));
    strip->forget();
    EXPECT_EQ(down(40, 25), kMouseEventHandled);
    EXPECT_EQ(move(40, 0, kLButton), kMouseEventNotHandled);
    up(40, 25);
    EXPECT_EQ(entryAt(30, 25), 1);
    wheel(30, 25, 1.0f);
    EXPECT_EQ(entryAt(30, 25), 2);
    EXPECT_FLOAT_EQ(s->getValue(), 2.0f / 9);
    EXPECT_EQ(log, (EventLog{"editor begin 150", "editor end 150", "editor begin 150", "editor end 150"}));
    EXPECT_EQ(down(40, 25, kRButton), kMouseEventNotHandled);
}

TEST_F(LoopSelectorTest, TheListOpensAroundTheCurrentCellAndAClickPicksTheHighlightedOne) {
    CVEK417LoopSelectorWithList* s = listSelector();
    // A view added later lies where the list will open.
    auto* later = new guitest::LoggingView(CRect(120, 35, 200, 75), "later", log);
    later->fill = CColor{1, 2, 3, 255};
    add(later);
    putOn(s, 3, 7);
    EXPECT_EQ(shown(150, 50), later->fill);

    EXPECT_EQ(down(100, 50), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(log, gesture(kListTag, {}));
    const CRect open(90 - 3 * 27, 40, 306 - 3 * 27, 70);
    EXPECT_EQ(s->getViewSize(), open);
    // Drawn above the later view: every cell, the current one marked and highlighted.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(entryAt(int(open.left) + 27 * i + 10, 50), i) << i;
    EXPECT_EQ(shown(90, 40), kHoverColour);  // the highlight is drawn over the mark
    EXPECT_EQ(shown(116, 69), kSelectedColour);

    // Moving over cell 5 (no button: the list took no press) highlights it.
    log.clear();
    move(open.left + 5 * 27 + 5, 50);
    EXPECT_EQ(shown(int(open.left) + 5 * 27, 40), kHoverColour);
    EXPECT_EQ(shown(116, 69), kSelectedColour);
    log.clear();
    EXPECT_EQ(down(open.left + 5 * 27 + 5, 50), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(log, gesture(kListTag, {"0.714286"}));
    EXPECT_EQ(s->getViewSize(), kClosedCell);
    EXPECT_EQ(entryAt(100, 50), 5);
    EXPECT_EQ(shown(150, 50), later->fill);  // the area under the list is painted again
}

TEST_F(LoopSelectorTest, CellSpansIncludeBothEnds) {
    CVEK417LoopSelectorWithList* s = listSelector();
    struct Case {
        CCoord x;
        int picked;
    };
    // Open at entry 0 the list starts at x 90; x 306 lies outside it and leaves the highlight alone.
    for (const Case& c : {Case{90, 0}, Case{117, 0}, Case{118, 1}, Case{305, 7}, Case{306, 0}}) {
        putOn(s, 0, 7);
        down(100, 50);
        move(c.x, 50);
        down(100, 50);
        EXPECT_FLOAT_EQ(s->getValue(), c.picked / 7.0f) << c.x;
    }
}

TEST_F(LoopSelectorTest, ListSelectorDragsOnlyWithControlOrDoubleClick) {
    struct Case {
        int32_t buttons;
        CPoint to;
        int entry;
    };
    const Case cases[] = {
        {kLButton | kControl, {100, 50 - 20}, 4},  // 16 px per step
        {kLButton | kControl, {100, 50 - 40}, 4},  // one step per move
        {kLButton | kDoubleClick, {100 - 20, 50}, 2},
        {kLButton | kControl, {101, 51}, 2},  // d = 0: a click, released on the left half
    };
    CVEK417LoopSelectorWithList* s = listSelector();
    for (const Case& c : cases) {
        putOn(s, 3, 7);
        EXPECT_EQ(down(100, 50, c.buttons), kMouseEventHandled);
        move(c.to.x, c.to.y, c.buttons);
        up(c.to.x, c.to.y);
        EXPECT_EQ(s->getViewSize(), kClosedCell);
        EXPECT_EQ(entryAt(100, 50), c.entry) << c.buttons;
    }
    // A plain left click opens the list; a right click too.
    for (int32_t buttons : {int32_t(kLButton), int32_t(kRButton)}) {
        putOn(s, 3, 7);
        EXPECT_EQ(down(100, 50, buttons), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        EXPECT_NE(s->getViewSize(), kClosedCell);
        s->looseFocus();
        EXPECT_EQ(s->getViewSize(), kClosedCell);
    }
    EXPECT_EQ(down(100, 50, kShift), kMouseEventNotHandled);
}

TEST_F(LoopSelectorTest, TheWheelOverAnOpenListOnlyClosesIt) {
    CVEK417LoopSelectorWithList* s = listSelector();
    putOn(s, 3, 7);
    down(100, 50);
    move(150, 50);
    log.clear();
    EXPECT_TRUE(wheel(150, 50, 1.0f));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(s->getViewSize(), kClosedCell);
    EXPECT_EQ(entryAt(100, 50), 3);
    // Closed, it steps.
    EXPECT_TRUE(wheel(100, 50, 1.0f));
    EXPECT_EQ(log, gesture(kListTag, {"0.571429"}));
}

TEST_F(LoopSelectorTest, HoverWritesTheTagAndLeavingMarksDirty) {
    CVEK417LoopSelector* s = selector();
    CVEK417LoopSelectorWithList* list = listSelector();
    move(30, 25);
    EXPECT_EQ(listener.hoveredTag, kSelectorTag);
    move(100, 50);
    EXPECT_EQ(listener.hoveredTag, kListTag);
    EXPECT_TRUE(s->isDirty());
    move(150, 90);
    EXPECT_EQ(listener.hoveredTag, -1);
    EXPECT_TRUE(list->isDirty());
}

TEST_F(LoopSelectorTest, CopiesHoldTheirOwnOverlays) {
    auto* strip = new CBitmap(kCells);
    auto* hover = new CBitmap(kHoverMark);
    auto* selected = new CBitmap(kSelectedMark);
    auto* original =
        new CVEK417LoopSelectorWithList(kClosedCell, kListRect, &listener, kListTag, strip, hover, selected, 8);
    for (CBitmap* b : {strip, hover, selected}) b->forget();
    original->setValue(1.0f);
    auto* copy = static_cast<CVEK417LoopSelectorWithList*>(original->newCopy());
    original->forget();
    EXPECT_TRUE(copy->isTypeOf("CVEK417LoopSelectorWithList"));
    EXPECT_FALSE(copy->isTypeOf("CVEK417LoopSelector"));
    add(copy);
    EXPECT_EQ(entryAt(100, 50), 7);
    down(100, 50);
    EXPECT_EQ(shown(116, 69), kSelectedColour);
    EXPECT_EQ(shown(90, 40), kHoverColour);
}

}  // namespace
