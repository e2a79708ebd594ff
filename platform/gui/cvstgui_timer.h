// CVSTGUITimer: calls target->notify(timer, CVSTGUITimer::kMsgTimer) every fireTime milliseconds
// while started. Timers fire from the frames' idle (the host's effEditIdle), so a period is a
// lower bound; the target is not reference-counted by the timer.
//
// Callers: views and editors on the GUI thread. Starting registers the timer with the process's
// timer service (may allocate).
#pragma once

#include "platform/gui/cbase_object.h"

class CVSTGUITimer : public CBaseObject {
public:
    static IdStringPtr kMsgTimer;  // "timer"

    explicit CVSTGUITimer(CBaseObject* target, int32_t fireTime = 100);
    ~CVSTGUITimer() override;
    CVSTGUITimer(const CVSTGUITimer&) = delete;
    CVSTGUITimer& operator=(const CVSTGUITimer&) = delete;

    // Starting a running timer starts its period again.
    virtual bool start();
    virtual bool stop();
    bool isRunning() const { return running; }
    // A running timer starts its period again with the new time. Times below 1 ms become 1.
    bool setFireTime(int32_t newFireTime);
    int32_t getFireTime() const { return fireTime; }

    // For the timer service: the tick count of the last start or firing.
    uint32_t getStamp() const { return stamp; }
    void fire();

private:
    CBaseObject* target;
    int32_t fireTime;
    uint32_t stamp = 0;
    bool running = false;
};
