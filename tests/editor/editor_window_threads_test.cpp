// The open editor window while another thread makes the calls the effect makes into its editor (as
// the audio thread does for learned MIDI controllers and the MIDI lamp, and the host's automation
// thread for every parameter): the GUI thread keeps idling and drawing. Under ThreadSanitizer any
// view touched from the other thread shows as a race with the drawing.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "editor/gui_thread.h"
#include "platform/gui/coption_menu.h"
#include "platform/gui/ctext_edit.h"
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

// The host renames the program and restores a saved chunk through the plug-in's entry from its own
// thread while the GUI thread idles and draws the window (and opens it again now and then): the
// preset row follows through its mailbox and ends with the last name.
TEST_F(EditorWindowThreadsTest, HostRenamesAndLoadsBesideTheIdleReachTheRowThroughIt) {
    AEffect* plugin = effect->getAeffect();
    void* data = nullptr;
    const auto size = VstInt32(plugin->dispatcher(plugin, effGetChunk, 0, 0, &data, 0.0f));
    ASSERT_GT(size, 0);
    std::vector<char> chunk(static_cast<char*>(data), static_cast<char*>(data) + size);
    openWindow();

    constexpr int kRounds = 60;
    std::atomic<bool> done{false};
    std::string lastName;
    std::thread host([&] {
        for (int round = 0; round < kRounds; ++round) {
            // Each load waits out its 150 ms announcement: a few are enough.
            if (round % 12 == 6) plugin->dispatcher(plugin, effSetChunk, 0, size, chunk.data(), 0.0f);
            // Up to 31 characters; the last fits the program whole, so a window opened after it
            // shows it as well as the idle does.
            const size_t stars = size_t(kRounds - 1 - round) % 20;
            std::string name = "Host name " + std::to_string(round) + std::string(stars, '*');
            plugin->dispatcher(plugin, effSetProgramName, 0, 0, name.data(), 0.0f);
            char shown[kVstMaxProgNameLen] = {};
            plugin->dispatcher(plugin, effGetProgramName, 0, 0, shown, 0.0f);
            lastName = name;
        }
        done.store(true);
    });
    for (int pass = 0; !done.load(); ++pass) {
        idle();
        frame()->redrawInvalid();
        if (pass % 100 == 99) {
            closeWindow();
            openWindow();
        }
    }
    host.join();
    idle();
    auto* field = dynamic_cast<CTextEdit*>(editor()->getRowControl(kPresetNameTag));
    auto* menu = dynamic_cast<COptionMenu*>(editor()->getRowControl(kPresetMenuTag));
    ASSERT_TRUE(field && menu && menu->getCurrent());
    EXPECT_EQ(std::string(field->getText()), lastName);
    EXPECT_EQ(std::string(menu->getCurrent()->getTitle()), lastName);
    closeWindow();
}

}  // namespace
}  // namespace editortest
