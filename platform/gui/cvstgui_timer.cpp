// CVSTGUITimer and the timer service that fires it.
#include "platform/gui/cvstgui_timer.h"

#include <algorithm>

#include "platform/gui/timer_service.h"
#include "platform/os/clock.h"

IdStringPtr CVSTGUITimer::kMsgTimer = "timer";

CVSTGUITimer::CVSTGUITimer(CBaseObject* target, int32_t fireTime)
    : target(target), fireTime(std::max<int32_t>(1, fireTime)) {}

CVSTGUITimer::~CVSTGUITimer() {
    // Stopping on destruction takes the timer off the service's list, so fireDue no longer reaches
    // it.
    stop();
}

bool CVSTGUITimer::start() {
    stamp = tapestrine::os::tickCountMs();
    // The running flag keeps a restart from registering twice; it only restamps.
    if (!running) tapestrine::gui::TimerService::instance().add(this);
    running = true;
    return true;
}

bool CVSTGUITimer::stop() {
    if (running) tapestrine::gui::TimerService::instance().remove(this);
    running = false;
    return true;
}

bool CVSTGUITimer::setFireTime(int32_t newFireTime) {
    fireTime = std::max<int32_t>(1, newFireTime);
    if (running) stamp = tapestrine::os::tickCountMs();
    return true;
}

void CVSTGUITimer::fire() {
    // The stamp is set before notify, so the next period counts from this firing unless the target
    // starts it again.
    stamp = tapestrine::os::tickCountMs();
    if (target) target->notify(this, kMsgTimer);
}

namespace tapestrine::gui {

TimerService& TimerService::instance() {
    static TimerService service;
    return service;
}

void TimerService::add(CVSTGUITimer* timer) {
    // The same timer is never listed twice.
    if (!contains(timer)) timers.push_back(timer);
}

void TimerService::remove(CVSTGUITimer* timer) {
    timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end());
}

bool TimerService::contains(const CVSTGUITimer* timer) const {
    return std::find(timers.begin(), timers.end(), timer) != timers.end();
}

void TimerService::fireDue() {
    if (timers.empty()) return;
    const uint32_t now = tapestrine::os::tickCountMs();
    // A target may stop, forget or start timers while it is told; look each one up again.
    const std::vector<CVSTGUITimer*> started = timers;
    for (CVSTGUITimer* timer : started) {
        // Timers removed by an earlier target's notify in this pass are skipped.
        if (!contains(timer)) continue;
        // A timer is due once ticksSince from its stamp to now reaches fireTime.
        if (tapestrine::os::ticksSince(now, timer->getStamp()) < static_cast<uint32_t>(timer->getFireTime())) continue;
        // The held reference keeps the timer alive through notify even if its target forgets it
        // there.
        timer->remember();
        timer->fire();
        timer->forget();
    }
}

}  // namespace tapestrine::gui
