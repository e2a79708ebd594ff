// The graph view's drawing through the Windows painter, counted rather than timed: one redraw of
// the eight taps over the strip and its dotted time grid hands GDI+ only the digits' slanted
// strokes; the dots, ticks, boxes, upright strokes and stems (all opaque, on whole pixels) go into
// the pixels directly. Each GDI+ call costs tens of microseconds under Wine, and the hundreds of
// them made an automated graph redraw take some 20 ms. Needs no display.
#include <cstdio>
#include <memory>

#include "editor/cdelay_time_volume.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/cdraw_context.h"
#include "platform/gui/platform_surface.h"
#include "platform/gui/win32/gdiplus_painter.h"
#include "wine_check.h"

namespace {

// The graph's size in the editor, and its strip's three rows.
const CRect kGraph(0, 0, 306, 73);
constexpr int32_t kStripRows = 3;
// The eight digits have 20 slanted strokes between them; nothing else of the graph needs blending.
constexpr size_t kMostGdiplusCalls = 20;

struct TapState {
    bool baseAtBottom;
    float time, volume, on, send;
};

// Taps on and off, solid and hollow, rising and hanging, spread across the graph.
constexpr TapState kTaps[8] = {
    {true, 0.05f, 0.9f, 1, 0}, {true, 0.17f, 0.3f, 0, 1},  {false, 0.29f, 0.8f, 1, 1}, {false, 0.41f, 0.1f, 0, 0},
    {true, 0.53f, 0.6f, 1, 0}, {false, 0.65f, 0.4f, 1, 1}, {true, 0.77f, 1.0f, 0, 0},  {false, 0.89f, 0.0f, 1, 0},
};

}  // namespace

int main() {
    std::unique_ptr<tapestrine::gui::Surface> picture =
        tapestrine::gui::createSurface(static_cast<int>(kGraph.right), static_cast<int>(kGraph.bottom));
    WINE_CHECK(picture != nullptr);
    if (!picture) return winecheck::finish("graph_painting");
    // A blank strip is enough: the grid is drawn by the tap that carries one.
    auto* strip = new CBitmap(kGraph.getWidth(), kGraph.getHeight() * kStripRows);
    CDelayTimeVolume* taps[8];
    for (int i = 0; i < 8; ++i) {
        taps[i] = new CDelayTimeVolume(kGraph, nullptr, 0, i == 7 ? strip : nullptr, i == 7 ? kStripRows : 1,
                                       static_cast<int8_t>(i + 1));
        const TapState& t = kTaps[i];
        taps[i]->setBipolar(t.baseAtBottom);
        taps[i]->setDelayTime(t.time);
        taps[i]->setVolume(t.volume);
        taps[i]->setTapOn(t.on);
        taps[i]->setFeedbackSend(t.send);
    }
    strip->forget();

    const size_t before = tapestrine::gui::win32::gdiplusDrawCalls();
    {
        CDrawContext context(*picture, kGraph);
        // In the editor's order: tap 8's instance, which carries the strip, lowest.
        for (int i = 7; i >= 0; --i) taps[i]->draw(&context);
    }
    const size_t calls = tapestrine::gui::win32::gdiplusDrawCalls() - before;
    std::printf("  one redraw of the graph: %zu drawing calls to GDI+\n", calls);
    WINE_CHECK(calls <= kMostGdiplusCalls);
    // Drawn, not skipped: the grid's last tick stands on the bottom line.
    const CColor dark{62, 89, 78, 255};
    WINE_CHECK(picture->pixel(294, static_cast<int>(kGraph.bottom) - 1) == dark);

    for (CDelayTimeVolume* tap : taps) tap->forget();
    return winecheck::finish("graph_painting");
}
