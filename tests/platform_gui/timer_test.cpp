// Timers on the injected tick count: period, stop, restart, a target that forgets its timer while
// being told, and the count's wrap-around. Timers fire from a frame's idle.
#include <gtest/gtest.h>

#include "platform/gui/cvstgui_timer.h"
#include "platform/gui/timer_service.h"
#include "tests/platform_gui/gui_fixture.h"

namespace {

using namespace guitest;
using tapestrine::gui::TimerService;

struct Ticker : CBaseObject {
    int ticks = 0;
    CVSTGUITimer* forgetOnTick = nullptr;
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override {
        if (std::strcmp(message, CVSTGUITimer::kMsgTimer) != 0) return kMessageUnknown;
        ++ticks;
        if (forgetOnTick) {
            // A one-shot timer: the target releases it from inside the tick.
            CVSTGUITimer* timer = forgetOnTick;
            forgetOnTick = nullptr;
            timer->forget();
        }
        return kMessageNotified;
    }
};

struct TimerTest : ::testing::Test {
    ScopedManualClock time{5000};
    Ticker target;
    void advance(uint32_t ms) {
        time.clock.advance(ms);
        TimerService::instance().fireDue();
    }
};

TEST_F(TimerTest, FiresOncePerPeriodWhileStarted) {
    auto* timer = new CVSTGUITimer(&target, 100);
    advance(500);
    EXPECT_EQ(target.ticks, 0);  // not started
    timer->start();
    advance(99);
    EXPECT_EQ(target.ticks, 0);
    advance(1);
    EXPECT_EQ(target.ticks, 1);
    advance(250);  // one late idle fires once, not twice
    EXPECT_EQ(target.ticks, 2);
    advance(100);
    EXPECT_EQ(target.ticks, 3);
    timer->stop();
    advance(1000);
    EXPECT_EQ(target.ticks, 3);
    timer->forget();
    EXPECT_EQ(TimerService::instance().runningCount(), 0u);
}

TEST_F(TimerTest, RestartingBeginsThePeriodAgain) {
    auto* timer = new CVSTGUITimer(&target, 100);
    timer->start();
    advance(80);
    timer->start();
    advance(80);
    EXPECT_EQ(target.ticks, 0);
    advance(20);
    EXPECT_EQ(target.ticks, 1);
    timer->setFireTime(50);
    advance(49);
    EXPECT_EQ(target.ticks, 1);
    advance(1);
    EXPECT_EQ(target.ticks, 2);
    timer->forget();  // destroying a running timer stops it
    EXPECT_EQ(TimerService::instance().runningCount(), 0u);
    advance(1000);
    EXPECT_EQ(target.ticks, 2);
}

TEST_F(TimerTest, ATargetMayReleaseItsTimerWhileBeingTold) {
    auto* oneShot = new CVSTGUITimer(&target, 100);
    auto* other = new CVSTGUITimer(&target, 100);
    target.forgetOnTick = oneShot;
    oneShot->start();
    other->start();
    advance(100);
    EXPECT_EQ(target.ticks, 2);  // both fired, the first one is gone
    EXPECT_EQ(TimerService::instance().runningCount(), 1u);
    other->forget();
}

TEST_F(TimerTest, PeriodsSurviveTheTickCountWrap) {
    time.clock.set(0xFFFFFFFFu - 40);
    auto* timer = new CVSTGUITimer(&target, 100);
    timer->start();
    advance(60);  // past the wrap, 60 ms in
    EXPECT_EQ(target.ticks, 0);
    advance(40);
    EXPECT_EQ(target.ticks, 1);
    timer->forget();
}

TEST_F(TimerTest, FrameIdleFiresDueTimers) {
    CFrame* frame = makeHeadlessFrame(nullptr, 10, 10);
    auto* timer = new CVSTGUITimer(&target, 100);
    timer->start();
    time.clock.advance(100);
    frame->idle();
    EXPECT_EQ(target.ticks, 1);
    timer->forget();
    frame->forget();
}

}  // namespace
