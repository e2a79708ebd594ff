// The open editor window while another thread makes the calls the effect makes into its editor (as
// the audio thread does for learned MIDI controllers and the MIDI lamp, and the host's automation
// thread for every parameter): the GUI thread keeps idling and drawing. Under ThreadSanitizer any
// view touched from the other thread shows as a race with the drawing.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "editor/gui_thread.h"
#include "tests/editor/editor_window_fixture.h"

namespace editortest {
namespace {

struct EditorWindowThreadsTest : EditorTest {
    EditorWindowThreadsTest() {
        // The other thread reads the tick count too: the system clock, not the fixture's manual one.
        tapestrine::os::setClockForTesting(nullptr);
    }
};

TEST_F(EditorWindowThreadsTest, EffectCallsFromAnotherThreadReachTheViewsOnlyThroughTheIdle) {
    openWindow();
    VEK417Editor* e = editor();
    std::atomic<bool> running{true};
    std::atomic<int> rounds{0};
    std::thread other([&] {
        int round = 0;
        while (running.load()) {
            const float value = float(round % 10) / 10.0f;
            e->setParameter(kGainTap0 + round % 8, value);
            e->setParameter(kMIDIEvents, 1.0f);
            e->setParameter(kMeterMode, 0.5f);
            e->showTempoDigits(value);
            e->refreshGraphBars();
            e->refreshLfoRate();
            e->markMidiChange();
            (void)e->getEditedParameter();
            ++round;
            rounds.store(round);
        }
    });
    for (int pass = 0; pass < 200 || rounds.load() < 100; ++pass) {
        idle();
        frame()->redrawInvalid();
        if (pass % 50 == 25) {
            tapestrine::editor::GuiThreadScope gui;
            e->setGraphView(pass % 100 == 25 ? 1.0f : 0.0f);
        }
    }
    running.store(false);
    other.join();
    idle();
    closeWindow();
}

// The host automates through the plug-in's entry from its own thread (the program's values are
// written there) while the GUI thread opens and closes the window, which shows the program's name.
TEST_F(EditorWindowThreadsTest, OpeningTheWindowWhileTheHostAutomates) {
    AEffect* plugin = effect->getAeffect();
    std::atomic<bool> running{true};
    std::atomic<int> rounds{0};
    std::thread automation([&] {
        for (int round = 0; running.load() || round < 100; ++round) {
            plugin->setParameter(plugin, kGainTap0 + round % 8, float(round % 10) / 10.0f);
            rounds.store(round);
        }
    });
    for (int pass = 0; pass < 10 || rounds.load() < 100; ++pass) {
        openWindow();
        idle();
        closeWindow();
    }
    running.store(false);
    automation.join();
}

}  // namespace
}  // namespace editortest
