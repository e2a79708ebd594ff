// The editor's idle under host automation, in a Windows host under Wine on an X display: a host
// moves tap 1's gain (or the tempo) at 50 Hz, one change before each effEditIdle, and the program
// prints the median time of an idle in the normal view and in the graph view. Times are printed,
// never checked (the machine may be busy); the checks are that each view stays open and drawn.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "editor_points.h"
#include "editor_session.h"
#include "parameters/parameter_index.h"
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

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    {
        EditorSession s;
        const std::string problem = s.load();
        WINE_CHECK_EMPTY(problem);
        if (!problem.empty()) return winecheck::finish("editor_idle");
        WINE_CHECK(s.makeHostWindow());
        WINE_CHECK(s.openEditor() != nullptr);
        WINE_CHECK(
            s.pumpUntil([&] { return wineditor::isRed(s.screenPixel(wineditor::kPanicX, wineditor::kPanicY)); }, 1000));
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
    }
    return winecheck::finish("editor_idle");
}
