// Shared pieces of the toolkit tests: small PNG bitmaps made on the fly and served through the
// bitmap resource seam, a view and a listener that write what reaches them into one event log,
// an editor interface that logs edit gestures, and a manual clock for timers and idle limits.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gui/ccontrol.h"
#include "platform/gui/cframe.h"
#include "platform/gui/vstgui_editor_interface.h"
#include "platform/os/clock.h"

namespace guitest {

using EventLog = std::vector<std::string>;

// PNG bytes of a width x height picture whose pixels come from colorAt.
std::vector<uint8_t> makePng(int width, int height, const std::function<CColor(int x, int y)>& colorAt);

// Serves the PNGs of table to CBitmap through the resource seam (replacing any served before);
// removeTestPngs takes the provider away again.
void installTestPngs(std::map<int32_t, std::vector<uint8_t>> table);
void removeTestPngs();

// Resource ids served to CBitmap while a TestBitmaps lives.
enum TestBitmapId : int32_t {
    kStripId = 101,       // 4 x 8: two 4 x 4 frames, red above, blue below
    kHalfGreenId = 102,   // 2 x 2 green at alpha 128
    kBackgroundId = 103,  // 40 x 30 opaque grey (60, 60, 60)
    kNotAPngId = 104,     // bytes that are not a PNG
};
constexpr CColor kStripTop{255, 0, 0, 255};
constexpr CColor kStripBottom{0, 0, 255, 255};
constexpr CColor kBackgroundGrey{60, 60, 60, 255};

class TestBitmaps {
public:
    TestBitmaps();
    ~TestBitmaps();
    TestBitmaps(const TestBitmaps&) = delete;
    TestBitmaps& operator=(const TestBitmaps&) = delete;
};

// Counts live views, so a test can see that every view made was destroyed exactly once.
struct ViewCounter {
    int created = 0;
    int destroyed = 0;
    int alive() const { return created - destroyed; }
};

// A view that logs every event as "<name> <event>" and answers mouse-downs with a chosen result.
class LoggingView : public CView {
public:
    LoggingView(const CRect& size, std::string name, EventLog& log, ViewCounter* counter = nullptr);
    ~LoggingView() override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& key) override;
    void takeFocus() override;
    void looseFocus() override;
    void draw(CDrawContext* context) override;

    CMouseEventResult downResult = kMouseEventHandled;
    CColor fill = kWhiteCColor;
    std::function<void()> onDown;  // extra work done inside onMouseDown

private:
    void note(const std::string& what);
    std::string name;
    EventLog& log;
    ViewCounter* counter;
};

// Logs listener calls as "listener begin <tag>", "listener changed <tag> <value>", "listener end <tag>".
class LoggingListener : public CControlListener {
public:
    explicit LoggingListener(EventLog& log) : log(log) {}
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;

private:
    EventLog& log;
};

// Logs the frame's edit gestures as "editor begin <tag>" / "editor end <tag>".
class LoggingEditor : public VSTGUIEditorInterface {
public:
    explicit LoggingEditor(EventLog& log) : log(log) {}
    void beginEdit(int32_t index) override { log.push_back("editor begin " + std::to_string(index)); }
    void endEdit(int32_t index) override { log.push_back("editor end " + std::to_string(index)); }
    void doIdleStuff() override { log.push_back("editor idle"); }

private:
    EventLog& log;
};

// Installs a ManualClock for the process's tick count while it lives.
class ScopedManualClock {
public:
    explicit ScopedManualClock(uint32_t start = 0) : clock(start) { tapestrine::os::setClockForTesting(&clock); }
    ~ScopedManualClock() { tapestrine::os::setClockForTesting(nullptr); }
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
    tapestrine::os::ManualClock clock;
};

// Headless frames at the editor's size.
inline CFrame* makeHeadlessFrame(VSTGUIEditorInterface* editor = nullptr, CCoord width = 870, CCoord height = 583) {
    return new CFrame(CRect(0, 0, width, height), nullptr, editor);
}

}  // namespace guitest
