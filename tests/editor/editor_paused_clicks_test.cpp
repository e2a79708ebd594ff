// Clicks in the open window where no block takes the changes: the host has stopped calling process
// without suspending (paused, no block since longer than the stall limit), or has just resumed and not
// yet sent its first block. Coupled controls are clicked in turn, several of them setting an index
// again (a stepper's press and release, a switch clicked twice, a knob dragged): TimeMode Sync then
// Time, a tap's delay step then the Note step twice, the Tempo knob around a delay, the time mode
// around a delay. After each click and at the end, the window's picture and its controls' values, what
// the host reads back and the texts it shows, and what a save writes (the host's chunk, a bank file, a
// preset file; at the end memory A as its Store button writes it) equal those of the same clicks
// while the host plays. The next block then changes nothing of it.
//
// The window is the headless one of the editor window tests. Time moves on the fixture's manual clock
// only, the same in every path: the editor's idle pass every GUI timer period, and while the host
// plays a block in each, also between a click's press and its release, as with a real mouse. 48 kHz,
// where a tap of 125 ms at 120 BPM is one and a half sixteenth triplets, and so two of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "editor/gui_thread.h"
#include "effect/dsp/engine_hold.h"
#include "platform/gui/cframe.h"
#include "preset/preset_row_layout.h"
#include "preset/product_key.h"
#include "tests/editor/display_fixture.h"
#include "tests/editor/picture_difference.h"

namespace {

// The window's control a click lands on.
using ControlOf = CControl* (*)(VEK417Editor&);

CControl* timeModeSwitch(VEK417Editor& e) {
    return e.time.timeTempoSyncSwitch;
}
CControl* noteUpStep(VEK417Editor& e) {
    return e.time.noteUpButton;
}
CControl* tempoUpStep(VEK417Editor& e) {
    return e.time.tempoUpButton;
}
CControl* tempoKnob(VEK417Editor& e) {
    return e.time.currentTempoKnob;
}
CControl* tap1DelayUpStep(VEK417Editor& e) {
    return e.taps.delayTimeTapUpButtons[0];
}
CControl* tap1DelayBar(VEK417Editor& e) {
    return e.taps.delayTimeKnobs[0];
}

// The switch's three positions, left to right: TIME, NOTE, SYNC.
constexpr float kTimeThird = 1.0f / 6;
constexpr float kNoteThird = 0.5f;
constexpr float kSyncThird = 5.0f / 6;

struct Click {
    const char* what;
    ControlOf control;
    float across = 0.5f;    // where the press lands, as a fraction of the control's width
    int dragUp = 0;         // pixels moved up (down when negative) with the button held, 5 a move
    uint32_t msBefore = 0;  // since the previous click (or the start), spent in the editor's idle passes
};

struct ClickCase {
    const char* name;
    double hostBpm;  // the host's transport tempo, which Sync takes over
    std::vector<Click> clicks;
    // The Tempo and tap 1's delay as the playing host's texts show them after each click.
    std::vector<std::string> playingTexts;
};

// The time between two clicks, as a user's.
constexpr uint32_t kBetweenClicksMs = 400;

const ClickCase kClickCases[] = {
    {"TimeMode Sync, then Time",
     109.0,
     {{"TimeMode Sync", timeModeSwitch, kSyncThird},
      {"TimeMode Time", timeModeSwitch, kTimeThird, 0, kBetweenClicksMs}},
     {"109.0 BPM, 0 ms", "109.0 BPM, 0 ms"}},
    {"tap 1's delay up step, then the Note up step twice",
     109.0,
     {{"tap 1 delay up", tap1DelayUpStep},
      {"Note up", noteUpStep, 0.5f, 0, kBetweenClicksMs},
      {"Note up again", noteUpStep, 0.5f, 0, kBetweenClicksMs}},
     {"120.0 BPM, 125 ms", "120.0 BPM, 167 ms", "120.0 BPM, 188 ms"}},
    {"the Tempo knob up, tap 1's delay bar, the Tempo knob down",
     109.0,
     {{"Tempo knob up", tempoKnob, 0.5f, 15},
      {"tap 1 delay bar", tap1DelayBar, 0.3f, 0, kBetweenClicksMs},
      {"Tempo knob down", tempoKnob, 0.5f, -10, kBetweenClicksMs}},
     {"132.0 BPM, 0 ms", "132.0 BPM, 2273 ms", "123.6 BPM, 2426 ms"}},
    {"Time, tap 1's delay bar, Note, the Tempo up step, tap 1's delay up step",
     109.0,
     {{"TimeMode Time", timeModeSwitch, kTimeThird},
      {"tap 1 delay bar", tap1DelayBar, 0.2f, 0, kBetweenClicksMs},
      {"TimeMode Note", timeModeSwitch, kNoteThird, 0, kBetweenClicksMs},
      {"Tempo up", tempoUpStep, 0.5f, 0, kBetweenClicksMs},
      {"tap 1 delay up", tap1DelayUpStep, 0.5f, 0, kBetweenClicksMs}},
     {"120.0 BPM, 0 ms", "120.0 BPM, 1347 ms", "120.0 BPM, 1375 ms", "120.1 BPM, 1374 ms", "120.1 BPM, 1499 ms"}},
    {"Sync, tap 1's delay up step, Time, the Tempo up step",
     109.0,
     {{"TimeMode Sync", timeModeSwitch, kSyncThird},
      {"tap 1 delay up", tap1DelayUpStep, 0.5f, 0, kBetweenClicksMs},
      {"TimeMode Time", timeModeSwitch, kTimeThird, 0, kBetweenClicksMs},
      {"Tempo up", tempoUpStep, 0.5f, 0, kBetweenClicksMs}},
     {"109.0 BPM, 0 ms", "109.0 BPM, 138 ms", "109.0 BPM, 138 ms", "109.1 BPM, 138 ms"}},
};

enum class ClickPath { kPlaying, kPaused, kRightAfterAResume };

// Blocks come: one in every GUI timer period.
bool plays(ClickPath path) {
    return path == ClickPath::kPlaying;
}

const char* clickPathName(ClickPath path) {
    switch (path) {
        case ClickPath::kPlaying:
            return "while the host plays (a block in every GUI timer period)";
        case ClickPath::kPaused:
            return "while the host has stopped calling process (paused)";
        case ClickPath::kRightAfterAResume:
            return "right after a resume, before its first block";
    }
    return "";
}

// What the window shows, what the host reads back and what a save writes, at one moment.
struct ShownAndSaved {
    editortest::Picture picture;
    std::string valueLine;  // the display's two lines, read from the picture
    std::string hintLine;
    std::vector<std::pair<int32_t, float>> controls;  // every control of the window: tag and value
    std::vector<float> readBacks;
    std::vector<std::string> texts;
    // The host's chunk (the whole bank, some 1.8 MB) and a bank file as digests, a preset file whole.
    size_t hostChunk = 0;
    size_t bankFile = 0;
    std::vector<uint8_t> presetFile;
};

std::string tempoAndTap1(const ShownAndSaved& seen) {
    return seen.texts[kCurrentTempo] + " BPM, " + seen.texts[kDelayTimeTap0] + " ms";
}

struct ClickRun {
    std::vector<ShownAndSaved> afterClicks;
    ShownAndSaved end;
    std::vector<uint8_t> memoryA;     // as the Store A button wrote it at the end
    ShownAndSaved afterTheNextBlock;  // where no block took the clicks
};

class PausedClicks : public editortest::DisplayTest {
protected:
    static constexpr float kRate = 48000.0f;
    static constexpr VstInt32 kFrames = 512;
    // The editor's GUI timer.
    static constexpr uint32_t kIdleMs = 15;

    ClickRun run(const ClickCase& c, ClickPath path) {
        startOver(c.hostBpm);
        // Playing for a while, as a host does before the user touches anything.
        for (int b = 0; b < 8; ++b) pass(ClickPath::kPlaying);
        if (path == ClickPath::kRightAfterAResume) {
            AEffect* e = effect->getAeffect();
            e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
            e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
        }
        // Longer than the stall limit: paused unless blocks go on.
        passTime(tapestrine::dsp::blockStallLimitMs(kFrames, kRate) + 1, path);
        EXPECT_EQ(tapestrine::dsp::blocksTakeChanges(effect->getEngine()), plays(path))
            << "whether blocks take the changes";

        ClickRun seen;
        for (const Click& click : c.clicks) {
            passTime(click.msBefore, path);
            clickOn(*click.control(*editor()), click.across, click.dragUp, path);
            if (plays(path)) block();
            idle();
            seen.afterClicks.push_back(look());
        }
        passTime(kBetweenClicksMs, path);
        storeMemoryA(path);
        if (plays(path)) block();
        idle();
        seen.end = look();
        if (const auto* memo = registry.find(tapestrine::kProductKeyPath, u"MemoA")) seen.memoryA = memo->bytes;
        if (!plays(path)) {
            block();
            idle();
            seen.afterTheNextBlock = look();
        }
        return seen;
    }

    // A new effect with its window open, started as a host starts it and then at 48 kHz, on a clock
    // at the same tick in every run; the about animation's shared scroll positions back at their start.
    void startOver(double hostBpm) {
        if (effect) {
            VEK417* closing = effect;
            effect = nullptr;
            editortest::closeEffect(closing);
        }
        clock.set(100000);
        VEK417Editor::bannerScrollPos = 0;
        VEK417Editor::aboutScrollPos = 0;
        VstTimeInfo transport{};
        transport.sampleRate = kRate;
        transport.tempo = hostBpm;
        transport.flags = kVstTempoValid;
        host.setTimeInfo(transport);
        effect = editortest::createStartedEffect(host);
        AEffect* e = effect->getAeffect();
        e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
        e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, kRate);
        e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
        openDisplay();
        idle();
    }

    // One block of silence (silence keeps the meters out of the picture).
    void block() {
        std::vector<float> l(kFrames, 0.0f), r(kFrames, 0.0f);
        float* io[2] = {l.data(), r.data()};
        AEffect* e = effect->getAeffect();
        e->processReplacing(e, io, io, kFrames);
    }
    // One GUI timer period: while the host plays a block falls in it, then the idle pass.
    void pass(ClickPath path, uint32_t ms = kIdleMs) {
        clock.advance(ms);
        if (plays(path)) block();
        idle();
    }
    void passTime(uint32_t ms, ClickPath path) {
        while (ms > 0) {
            const uint32_t step = std::min(ms, kIdleMs);
            pass(path, step);
            ms -= step;
        }
    }

    // The mouse enters, presses at `across` of the control's width, moves up by dragUp in moves of 5
    // pixels, releases and leaves the window, a GUI timer period between any two of them, as the frame
    // hands the window system's events on. While the host plays, the block of each period takes what
    // the press or the move sent before the release reads the control's parameter again.
    void clickOn(CControl& control, float across, int dragUp, ClickPath path) {
        const CRect r = control.getViewSize();
        CPoint at(r.left + std::floor(r.getWidth() * across), std::floor((r.top + r.bottom) / 2));
        mouse(at, [&](CFrame& f, CPoint& p) { f.platformOnMouseMoved(p, CButtonState(0)); });
        mouse(at, [&](CFrame& f, CPoint& p) { f.platformOnMouseDown(p, CButtonState(kLButton)); });
        const int step = dragUp < 0 ? -5 : 5;
        for (int move = 0; move < std::abs(dragUp) / 5; ++move) {
            pass(path);
            at.y -= step;
            mouse(at, [&](CFrame& f, CPoint& p) { f.platformOnMouseMoved(p, CButtonState(kLButton)); });
        }
        pass(path);
        mouse(at, [&](CFrame& f, CPoint& p) { f.platformOnMouseUp(p, CButtonState(kLButton)); });
        mouse(CPoint(-50, -50), [&](CFrame& f, CPoint& p) { f.platformOnMouseExited(p, CButtonState(0)); });
    }
    // One mouse event, on the GUI thread.
    template <typename Event>
    void mouse(CPoint at, Event event) {
        tapestrine::editor::GuiThreadScope gui;
        event(*frame(), at);
    }

    // The preset row's Store A button, clicked.
    void storeMemoryA(ClickPath path) {
        for (const auto& entry : tapestrine::presetrow::kPresetRow) {
            if (entry.tag != kStoreATag) continue;
            const CRect r = entry.place.rect();
            const CPoint at(std::floor((r.left + r.right) / 2), std::floor((r.top + r.bottom) / 2));
            mouse(at, [&](CFrame& f, CPoint& p) { f.platformOnMouseMoved(p, CButtonState(0)); });
            mouse(at, [&](CFrame& f, CPoint& p) { f.platformOnMouseDown(p, CButtonState(kLButton)); });
            pass(path);
            mouse(at, [&](CFrame& f, CPoint& p) { f.platformOnMouseUp(p, CButtonState(kLButton)); });
            mouse(CPoint(-50, -50), [&](CFrame& f, CPoint& p) { f.platformOnMouseExited(p, CButtonState(0)); });
        }
    }

    ShownAndSaved look() {
        ShownAndSaved seen;
        seen.picture = editortest::pictureOf(*frame());
        seen.valueLine = valueLine();
        seen.hintLine = hintLine();
        for (CControl* control : editor()->controls())
            seen.controls.emplace_back(control->getTag(), control->getValue());
        AEffect* e = effect->getAeffect();
        for (VstInt32 k = 0; k < e->numParams; ++k) {
            seen.readBacks.push_back(e->getParameter(e, k));
            seen.texts.push_back(text(k));
        }
        void* chunk = nullptr;
        const VstIntPtr chunkSize = e->dispatcher(e, effGetChunk, 0, 0, &chunk, 0.0f);
        EXPECT_GT(chunkSize, 0) << "the host got no chunk";
        if (chunk && chunkSize > 0) seen.hostChunk = digestOf(chunk, size_t(chunkSize));
        tapestrine::editor::GuiThreadScope gui;
        void* blob = nullptr;
        int32_t size = editor()->saveBankBlob(&blob);
        if (blob && size > 0) seen.bankFile = digestOf(blob, size_t(size));
        std::free(blob);
        blob = nullptr;
        size = editor()->savePresetBlob(&blob);
        if (blob && size > 0) seen.presetFile.assign(static_cast<uint8_t*>(blob), static_cast<uint8_t*>(blob) + size);
        std::free(blob);
        EXPECT_NE(seen.bankFile, 0u);
        EXPECT_FALSE(seen.presetFile.empty());
        return seen;
    }
    static size_t digestOf(const void* bytes, size_t size) {
        return std::hash<std::string_view>()(std::string_view(static_cast<const char*>(bytes), size));
    }
    std::string text(VstInt32 index) {
        char text[kVstMaxParamStrLen * 4] = {};
        AEffect* e = effect->getAeffect();
        e->dispatcher(e, effGetParamDisplay, index, 0, text, 0.0f);
        return text;
    }

    // Every difference of seen from reference, each kind in one failure that names the first few.
    static void expectAlike(const ShownAndSaved& seen, const ShownAndSaved& reference,
                            const std::string& referenceName) {
        const editortest::Difference d = editortest::differenceBeyond(seen.picture, reference.picture, 0);
        EXPECT_EQ(d.pixels, 0) << "the window's picture differs from " << referenceName << "'s: " << d;
        EXPECT_EQ(seen.valueLine, reference.valueLine) << "the display's value line";
        EXPECT_EQ(seen.hintLine, reference.hintLine) << "the display's hint line";
        ASSERT_EQ(seen.controls.size(), reference.controls.size());
        Differences controls("controls of the window show", referenceName);
        for (size_t i = 0; i < reference.controls.size(); ++i) {
            const auto& [tag, value] = seen.controls[i];
            if (value != reference.controls[i].second)
                controls.add("#" + std::to_string(i) + " (" + nameOfTag(tag) + ")", std::to_string(value),
                             std::to_string(reference.controls[i].second));
        }
        Differences readBacks("host parameters read back", referenceName);
        Differences texts("host parameters' texts read", referenceName);
        for (size_t k = 0; k < reference.readBacks.size(); ++k) {
            const char* name = parameterIndexName(int32_t(k));
            if (seen.readBacks[k] != reference.readBacks[k])
                readBacks.add(name, std::to_string(seen.readBacks[k]), std::to_string(reference.readBacks[k]));
            if (seen.texts[k] != reference.texts[k]) texts.add(name, seen.texts[k], reference.texts[k]);
        }
        EXPECT_EQ(seen.hostChunk, reference.hostChunk) << "the host's chunk differs from " << referenceName << "'s";
        EXPECT_EQ(seen.bankFile, reference.bankFile) << "a bank file differs from " << referenceName << "'s";
        EXPECT_TRUE(seen.presetFile == reference.presetFile) << "a preset file differs from " << referenceName << "'s";
    }

    static std::string nameOfTag(int32_t tag) {
        return tag >= 0 && tag < kNumParams ? parameterIndexName(tag) : "tag " + std::to_string(tag);
    }

    // Values that differ, told as one failure when it goes out of scope.
    class Differences {
    public:
        Differences(const char* what, const std::string& referenceName) : what(what), referenceName(referenceName) {}
        ~Differences() {
            if (count > 0)
                ADD_FAILURE() << count << " " << what << " otherwise than " << referenceName << ":" << listed;
        }
        void add(const std::string& name, const std::string& seen, const std::string& expected) {
            if (++count <= 6) listed += "\n  " + name + " " + seen + " where it is " + expected;
        }

    private:
        const char* what;
        std::string referenceName;
        std::string listed;
        int count = 0;
    };
};

TEST_F(PausedClicks, WhereNoBlockTakesAClickItShowsReadsBackAndSavesAsWhilePlaying) {
    for (const ClickCase& c : kClickCases) {
        SCOPED_TRACE(c.name);
        const ClickRun playing = run(c, ClickPath::kPlaying);
        ASSERT_EQ(playing.afterClicks.size(), c.playingTexts.size());
        for (size_t i = 0; i < c.playingTexts.size(); ++i) {
            EXPECT_EQ(tempoAndTap1(playing.afterClicks[i]), c.playingTexts[i])
                << "while playing, after " << c.clicks[i].what;
        }
        EXPECT_FALSE(playing.memoryA.empty()) << "Store A wrote no memory";
        for (const ClickPath path : {ClickPath::kPaused, ClickPath::kRightAfterAResume}) {
            SCOPED_TRACE(clickPathName(path));
            const ClickRun other = run(c, path);
            for (size_t i = 0; i < c.clicks.size(); ++i) {
                SCOPED_TRACE(std::string("after ") + c.clicks[i].what);
                EXPECT_EQ(tempoAndTap1(other.afterClicks[i]), c.playingTexts[i]);
                expectAlike(other.afterClicks[i], playing.afterClicks[i], clickPathName(ClickPath::kPlaying));
            }
            SCOPED_TRACE("at the end, memory A stored");
            expectAlike(other.end, playing.end, clickPathName(ClickPath::kPlaying));
            EXPECT_TRUE(other.memoryA == playing.memoryA) << "memory A differs as Store A wrote it";
            SCOPED_TRACE("after the next block");
            expectAlike(other.afterTheNextBlock, other.end, "the same window before the block");
        }
    }
}

}  // namespace
