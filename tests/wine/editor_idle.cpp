// The editor's idle under host automation, in a Windows host under Wine on an X display: a host
// moves tap 1's gain (or the tempo) at 50 Hz, one change before each effEditIdle, and the program
// prints the median time of an idle in the normal view and in the graph view. Times are printed,
// never checked (the machine may be busy); the checks are that each view stays open and drawn.
// Then the idle after a host tempo that the blocks take over in Sync: the open window's tap rows
// and display match a reopened window's, in both views.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "editor_areas.h"
#include "editor_points.h"
#include "editor_session.h"
#include "parameters/parameter_index.h"
#include "picture_compare.h"
#include "wine_check.h"

using wineditor::EditorSession;

namespace {

// One change per idle, as a host that automates at 50 Hz and calls idle every 20 ms.
constexpr int kIdles = 100;
constexpr DWORD kPeriodMs = 20;

double milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// Hands the window its messages (paints, timers) until the period is over, without idling.
void waitOutPeriod(DWORD start) {
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= kPeriodMs) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPeriodMs - elapsed, QS_ALLINPUT);
    }
}

// The median time of an effEditIdle with index moving through a slow sine between the idles.
double medianIdleMs(EditorSession& s, VstInt32 index) {
    AEffect* fx = s.effect();
    const float start = fx->getParameter(fx, index);
    std::vector<double> times;
    for (int i = 0; i < kIdles; ++i) {
        const DWORD periodStart = GetTickCount();
        fx->setParameter(fx, index, 0.5f + 0.45f * std::sin(float(i) * 0.21f));
        LARGE_INTEGER before, after;
        QueryPerformanceCounter(&before);
        fx->dispatcher(fx, effEditIdle, 0, 0, nullptr, 0.0f);
        QueryPerformanceCounter(&after);
        times.push_back(milliseconds(before, after));
        waitOutPeriod(periodStart);
    }
    fx->setParameter(fx, index, start);
    s.pump(60);
    std::nth_element(times.begin(), times.begin() + kIdles / 2, times.end());
    return times[kIdles / 2];
}

void clickGraphButton(EditorSession& s) {
    s.press(wineditor::kGraphButtonX, wineditor::kGraphButtonY);
    s.release(wineditor::kGraphButtonX, wineditor::kGraphButtonY);
    s.pump(100);
}

// Steps the preset row's rocker until the program named `name` is current (at most `steps` clicks;
// each edit ends at the rocker's timer tick); whether it is.
bool stepToProgram(EditorSession& s, const char* name, int steps) {
    for (int click = 0; click < steps && s.programName() != name; ++click) {
        s.press(wineditor::kRockerNextX, wineditor::kPresetRowY);
        s.release(wineditor::kRockerNextX, wineditor::kPresetRowY);
        s.pump(300);
    }
    return s.programName() == name;
}

wineditor::Picture shownPicture(EditorSession& s) {
    wineditor::Picture picture;
    picture.pixels = s.capture(picture.width, picture.height);
    return picture;
}

// Opens the editor and runs the host's loop until its whole picture is on the screen.
void openDrawn(EditorSession& s) {
    WINE_CHECK(s.openEditor() != nullptr);
    WINE_CHECK(
        s.pumpUntil([&] { return wineditor::isRed(s.screenPixel(wineditor::kPanicX, wineditor::kPanicY)); }, 1000));
    s.pump(100);
}

// A host tempo taken over in Sync changes the length of a bar under an unchanged zoom: after the
// idles that follow it, the open window draws the delays as a window opened afresh does.
void idleFollowsTheHostTempo(EditorSession& s) {
    openDrawn(s);
    // "*init Long Delay": Sync, taps 1-4 at 1/4 to 4/4 of a bar, the zoom at 2 bars.
    WINE_CHECK(stepToProgram(s, "*init Long Delay", 16));
    s.closeEditor();
    for (const bool graphView : {false, true}) {
        s.setHostTempo(60.0);
        s.runBlocks(2);
        openDrawn(s);
        if (graphView) clickGraphButton(s);
        for (const double bpm : {134.0, 97.0, 200.0}) {
            s.setHostTempo(bpm);
            s.runBlocks(2);
            // The blocks took the tempo over: the host reads it back.
            WINE_CHECK(std::fabs(s.parameter(kCurrentTempo) - float((bpm - 30.0) / 320.0)) < 1e-4f);
            s.pump(100);
            const wineditor::Picture live = shownPicture(s);
            s.closeEditor();
            openDrawn(s);
            const wineditor::Picture reopened = shownPicture(s);
            const long rows = wineditor::pixelsBeyond(live, reopened, wineditor::kTapRows, 2);
            const long graph = graphView ? wineditor::pixelsBeyond(live, reopened, wineditor::kDisplay, 2) : 0;
            std::printf("  %s view, to %.0f BPM: pixels that differ from a reopened window's: %ld in the tap rows",
                        graphView ? "graph" : "normal", bpm, rows);
            if (graphView) std::printf(", %ld in the graph", graph);
            std::printf("\n");
            WINE_CHECK(rows == 0 && graph == 0);
        }
        s.closeEditor();
    }
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    {
        EditorSession s;
        const std::string problem = s.load();
        WINE_CHECK_EMPTY(problem);
        if (!problem.empty()) return winecheck::finish("editor_idle");
        WINE_CHECK(s.makeHostWindow());
        openDrawn(s);
        const struct {
            const char* name;
            VstInt32 index;
        } automated[] = {{"tap 1 gain", kGainTap0}, {"tempo", kCurrentTempo}};
        double normal[2], graph[2];
        for (int i = 0; i < 2; ++i) normal[i] = medianIdleMs(s, automated[i].index);
        clickGraphButton(s);
        for (int i = 0; i < 2; ++i) graph[i] = medianIdleMs(s, automated[i].index);
        clickGraphButton(s);
        for (int i = 0; i < 2; ++i)
            std::printf("  %s (index %d) at 50 Hz: median idle %.2f ms in the normal view, %.2f ms in the graph view\n",
                        automated[i].name, int(automated[i].index), normal[i], graph[i]);
        WINE_CHECK(s.editorOpen());
        WINE_CHECK(wineditor::isRed(s.screenPixel(wineditor::kPanicX, wineditor::kPanicY)));
        s.closeEditor();
        idleFollowsTheHostTempo(s);
    }
    return winecheck::finish("editor_idle");
}
