// The open editor window while another thread makes the calls the effect makes into its editor (as
// the audio thread does for learned MIDI controllers and the MIDI lamp, and the host's automation
// thread for every parameter): the GUI thread keeps idling and drawing. Under ThreadSanitizer any
// view touched from the other thread shows as a race with the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "editor/digit_glyphs.h"
#include "editor/editor_steps.h"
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
    // A left click at the control's centre on the GUI thread, then one idle pass.
    void click(CControl* control) {
        const CRect& r = control->getViewSize();
        CPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        {
            tapestrine::editor::GuiThreadScope gui;
            frame()->platformOnMouseDown(at, CButtonState(kLButton));
            frame()->platformOnMouseUp(at, CButtonState(kLButton));
        }
        idle();
    }
    // Blocks of 64 frames of silence as fast as the audio thread can play them, until `done`; between
    // blocks it lets on the threads it shares a core with, as a host's audio thread waiting for the
    // device does.
    std::thread audioThread(std::atomic<bool>& done) {
        AEffect* plugin = effect->getAeffect();
        return std::thread([plugin, &done] {
            std::vector<float> left(64, 0.0f), right(64, 0.0f);
            float* io[2] = {left.data(), right.data()};
            while (!done.load()) {
                plugin->processReplacing(plugin, io, io, VstInt32(left.size()));
                std::this_thread::yield();
            }
        });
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

// The host plays automation on its audio thread, between blocks, while the GUI thread idles the open
// window (a tempo ramp in Tempo mode and a tap's gain): once the blocks stop, one idle leaves every
// control of those values showing what is in effect, whichever idle fell inside which block.
TEST_F(EditorWindowThreadsTest, AutomationOnTheAudioThreadEndsOnTheWindowAsItIsInEffect) {
    AEffect* plugin = effect->getAeffect();
    plugin->setParameter(plugin, kTimeTempoSync, 0.5f);  // Tempo
    openWindow();
    constexpr int kBlocks = 300;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> left(256, 0.0f), right(256, 0.0f);
        float* io[2] = {left.data(), right.data()};
        for (int ramp = 0; ramp < 4; ++ramp) {
            for (int b = 0; b < kBlocks; ++b) {
                const float along = float(b + 1) / kBlocks;
                const float bpm = ramp % 2 == 0 ? 160.0f - 70.0f * along : 90.0f + 70.0f * along;
                plugin->setParameter(plugin, kCurrentTempo, (bpm - 30.0f) / 320.0f);
                plugin->setParameter(plugin, kGainTap0 + 3, along);
                plugin->processReplacing(plugin, io, io, VstInt32(left.size()));
            }
        }
        done.store(true);
    });
    while (!done.load()) idle();
    audio.join();
    idle();

    VEK417Editor& e = *editor();
    const float tempo = effect->getParameterInternal(kCurrentTempo);
    EXPECT_EQ(tempo, (160.0f - 30.0f) / 320.0f);  // where the last ramp ends
    EXPECT_EQ(e.time.currentTempoKnob->getValue(), tempo);
    const tapestrine::editor::DigitGlyphs glyphs = tapestrine::editor::tempoGlyphs(tempo);
    for (int d = 0; d < VEK417Editor::kDigits; ++d)
        EXPECT_EQ(std::lround(e.time.tempoDigits[d]->getValue() * e.time.digitScale), glyphs[size_t(d)]) << d;
    EXPECT_EQ(e.taps.gainTapKnobs[3]->getValue(), effect->getParameterInternal(kGainTap0 + 3));
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap)
        EXPECT_FLOAT_EQ(e.taps.delayTimeKnobs[tap]->getValue(),
                        std::min(1.0f, effect->getParameterInternal(kDelayDisplay0 + tap) * e.graph.delayDisplayScale))
            << tap;
    closeWindow();
}

// Clicks on the note and tempo steppers on the GUI thread while the host's audio thread plays blocks
// as fast as it can: whichever clicks fall between two blocks, each makes one step from the latest
// value and the host hears each step once; the window then shows the value in effect.
TEST_F(EditorWindowThreadsTest, StepperClicksBesideTheAudioThreadEachMakeOneStep) {
    AEffect* plugin = effect->getAeffect();
    plugin->setParameter(plugin, kTimeTempoSync, 0.5f);  // Tempo
    plugin->setParameter(plugin, kCurrentNote, 0.5f);
    plugin->setParameter(plugin, kCurrentTempo, 0.28125f);
    openWindow();
    std::atomic<bool> done{false};
    std::thread audio = audioThread(done);
    VEK417Editor& e = *editor();
    constexpr int kClicks = 40;
    host.clear();
    for (int i = 0; i < kClicks; ++i) {
        click(e.time.noteUpButton);
        click(e.time.tempoDownButton);
    }
    done.store(true);
    audio.join();
    std::vector<float> io(64, 0.0f);
    float* block[2] = {io.data(), io.data()};
    plugin->processReplacing(plugin, block, block, VstInt32(io.size()));
    idle();

    float note = 0.5f;
    float tempo = 0.28125f;
    for (int i = 0; i < kClicks; ++i) {
        note = tapestrine::editor::nextNote(note, true);
        tempo = tapestrine::editor::clampUnit(tempo - tapestrine::editor::kTempoStep);
    }
    EXPECT_EQ(plugin->getParameter(plugin, kCurrentNote), note);
    EXPECT_EQ(plugin->getParameter(plugin, kCurrentTempo), tempo);
    EXPECT_EQ(host.count(audioMasterAutomate), size_t(2 * kClicks)) << "each step once, nothing at a release";
    EXPECT_EQ(e.time.currentNoteKnob->getValue(), note);
    EXPECT_EQ(e.time.currentTempoKnob->getValue(), tempo);
    const tapestrine::editor::DigitGlyphs glyphs = tapestrine::editor::tempoGlyphs(tempo);
    for (int d = 0; d < VEK417Editor::kDigits; ++d)
        EXPECT_EQ(std::lround(e.time.tempoDigits[d]->getValue() * e.time.digitScale), glyphs[size_t(d)]) << d;
    closeWindow();
}

// Clicks on a linked tap's delay stepper on the GUI thread while the host's audio thread plays blocks
// as fast as it can and a host thread sets another linked tap's gain and reads it back: each click
// carries the linked taps' delays with it as with the host suspended (every step counted, whichever
// blocks fall between the clicks), the host reads back each of its sets with its text at once, and
// no edit of the window undoes one of them.
TEST_F(EditorWindowThreadsTest, LinkedDelayStepsBesideTheAudioAndAHostThreadCarryTheLinkedTaps) {
    constexpr int kClicks = 30;
    constexpr int kTaps[] = {0, 1, 3};
    auto setUp = [&] {
        AEffect* plugin = effect->getAeffect();
        for (const int tap : kTaps) {
            plugin->setParameter(plugin, kOnOffTap0 + tap, 1.0f);
            plugin->setParameter(plugin, kLinkTap0 + tap, 1.0f);
        }
        plugin->setParameter(plugin, kTimeTempoSync, 0.0f);
        plugin->setParameter(plugin, kDelayTimeTap0, 0.3f);
        plugin->setParameter(plugin, kDelayTimeTap0 + 1, 0.45f);
        plugin->setParameter(plugin, kDelayTimeTap0 + 3, 0.6f);
    };
    auto clickTap1Up = [&] { click(editor()->taps.delayTimeTapUpButtons[0]); };
    auto delays = [&] {
        std::vector<float> values;
        for (const int tap : kTaps) values.push_back(effect->getParameter(kDelayTimeTap0 + tap));
        return values;
    };

    // Suspended: each step applied at once.
    AEffect* plugin = effect->getAeffect();
    plugin->dispatcher(plugin, effMainsChanged, 0, 0, nullptr, 0.0f);
    setUp();
    openWindow();
    for (int i = 0; i < kClicks; ++i) clickTap1Up();
    const std::vector<float> expected = delays();
    closeWindow();
    VEK417* closing = effect;
    effect = nullptr;  // nothing of it is asked while it is destroyed
    closeEffect(closing);
    effect = createStartedEffect(host);
    plugin = effect->getAeffect();

    setUp();
    // The texts of the gains the host sets, read one by one before anything else runs.
    constexpr int kGains = 10;
    std::vector<std::string> gainTexts;
    for (int g = 0; g < kGains; ++g) {
        plugin->setParameter(plugin, kGainTap0 + 1, float(g) / kGains);
        char text[kVstMaxParamStrLen * 4] = {};
        plugin->dispatcher(plugin, effGetParamDisplay, kGainTap0 + 1, 0, text, 0.0f);
        gainTexts.emplace_back(text);
    }
    openWindow();
    std::atomic<bool> done{false};
    std::thread audio = audioThread(done);
    std::atomic<int> stale{0};
    std::atomic<int> rounds{0};
    std::atomic<float> lastGain{float(kGains - 1) / kGains};  // the texts' last set
    std::thread hostThread([&] {
        for (int round = 0; !done.load() || round < 2 * kGains; ++round) {
            const int g = round % kGains;
            const float gain = float(g) / kGains;
            plugin->setParameter(plugin, kGainTap0 + 1, gain);
            lastGain.store(gain);
            char text[kVstMaxParamStrLen * 4] = {};
            plugin->dispatcher(plugin, effGetParamDisplay, kGainTap0 + 1, 0, text, 0.0f);
            if (plugin->getParameter(plugin, kGainTap0 + 1) != gain || gainTexts[size_t(g)] != text) stale.fetch_add(1);
            rounds.store(round + 1);
        }
    });
    // The clicks cross the host's sets: each waits for a set of its own.
    for (int i = 0; i < kClicks; ++i) {
        const int before = rounds.load();
        while (rounds.load() == before) std::this_thread::yield();
        clickTap1Up();
    }
    done.store(true);
    hostThread.join();
    audio.join();
    std::vector<float> io(64, 0.0f);
    float* block[2] = {io.data(), io.data()};
    plugin->processReplacing(plugin, block, block, VstInt32(io.size()));
    idle();

    EXPECT_EQ(delays(), expected) << "the linked taps' delays after the clicks";
    EXPECT_EQ(stale.load(), 0) << "reads of the host's own set that gave an older value or text";
    EXPECT_EQ(plugin->getParameter(plugin, kGainTap0 + 1), lastGain.load()) << "the host's last gain";
    EXPECT_EQ(editor()->taps.gainTapKnobs[1]->getValue(), lastGain.load());
    for (size_t t = 0; t < std::size(kTaps); ++t)
        EXPECT_FLOAT_EQ(
            editor()->taps.delayTimeKnobs[kTaps[t]]->getValue(),
            std::min(1.0f, effect->getParameterInternal(kDelayDisplay0 + kTaps[t]) * editor()->graph.delayDisplayScale))
            << "tap " << kTaps[t] + 1;
    closeWindow();
}

}  // namespace
}  // namespace editortest
