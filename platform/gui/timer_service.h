// TimerService: the started timers of the process, fired from the frames' idle when their period
// has passed on the millisecond tick count (platform/os clock.h; tests install a ManualClock,
// advance it and call fireDue). Periods are measured as unsigned 32-bit differences, so the
// tick count's wrap-around does no harm.
//
// Callers: the GUI thread only. Registering may allocate; firing does not.
#pragma once

#include <vector>

class CVSTGUITimer;

namespace tapestrine::gui {

class TimerService {
public:
    static TimerService& instance();

    void add(CVSTGUITimer* timer);
    void remove(CVSTGUITimer* timer);
    bool contains(const CVSTGUITimer* timer) const;
    // Fires each started timer whose period has passed, once, in the order they were started.
    void fireDue();
    size_t runningCount() const { return timers.size(); }

private:
    std::vector<CVSTGUITimer*> timers;
};

}  // namespace tapestrine::gui
