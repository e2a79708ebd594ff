// A host tempo that the blocks take over in Sync changes the length of a bar while the zoom keeps
// its number of bars. The open editor's next idle must draw the delay-time bars (normal view) and
// the graph's stems at the new bar's scale, exactly as a freshly opened editor draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "factory/factory_programs.h"
#include "platform/gui/platform_surface.h"
#include "tests/editor/editor_window_fixture.h"

namespace {

// Program "*init Long Delay": Sync, taps 1-4 at 1/4 to 4/4 of a bar, the zoom at 2 bars.
constexpr char kLongDelayProgram[] = "*init Long Delay";

struct Difference {
    int pixels = 0;
    int left = 0, top = 0, right = -1, bottom = -1;  // the box around them
};

// The pixels where a channel of a and b differs by more than levels.
Difference differenceBeyond(const std::vector<CColor>& a, const std::vector<CColor>& b, int width, int levels) {
    Difference d;
    d.left = width;
    d.top = int(a.size());
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const bool beyond = std::abs(a[i].red - b[i].red) > levels || std::abs(a[i].green - b[i].green) > levels ||
                            std::abs(a[i].blue - b[i].blue) > levels || std::abs(a[i].alpha - b[i].alpha) > levels;
        if (!beyond) continue;
        const int x = int(i) % width, y = int(i) / width;
        ++d.pixels;
        d.left = std::min(d.left, x);
        d.right = std::max(d.right, x);
        d.top = std::min(d.top, y);
        d.bottom = std::max(d.bottom, y);
    }
    return d;
}

class HostTempoRescaleTest : public editortest::EditorTest {
protected:
    // audioMasterGetTime answers this tempo, as a host's transport does.
    void hostTempo(double bpm) {
        VstTimeInfo info{};
        info.sampleRate = 44100.0;
        info.tempo = bpm;
        info.flags = kVstTempoValid;
        host.setTimeInfo(info);
    }
    // Silent blocks: the first takes the host's tempo over; silence keeps the meters out of the picture.
    void runSilentBlocks(int blocks) {
        std::vector<float> l(512, 0.0f), r(512, 0.0f);
        float* io[2] = {l.data(), r.data()};
        AEffect* e = effect->getAeffect();
        for (int b = 0; b < blocks; ++b) e->processReplacing(e, io, io, 512);
    }
    // The factory program of that name, as the preset row lists them; -1 when there is none.
    int32_t programNamed(const char* name) {
        for (int32_t index = 0; index < tapestrine::kFactoryProgramCount; ++index) {
            char text[64] = {};
            if (effect->getProgramNameIndexed(0, index, text) && std::strcmp(text, name) == 0) return index;
        }
        return -1;
    }
    std::vector<CColor> picture() {
        frame()->redrawInvalid();
        const tapestrine::gui::Surface& surface = *frame()->getPicture();
        std::vector<CColor> pixels;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x) pixels.push_back(surface.pixel(x, y));
        return pixels;
    }
};

TEST_F(HostTempoRescaleTest, TheOpenEditorRedrawsTheDelaysAsAReopenedOneAfterAHostTempoChange) {
    const int32_t program = programNamed(kLongDelayProgram);
    ASSERT_GE(program, 0);
    for (const float view : {0.0f, 1.0f}) {
        hostTempo(60.0);
        effect->selectPreset(program);
        runSilentBlocks(2);
        editor()->graph.graphViewValue = view;
        openWindow();
        idle(2);
        for (const double bpm : {134.0, 97.0, 200.0}) {
            SCOPED_TRACE(testing::Message() << (view == 0.0f ? "normal" : "graph") << " view, to " << bpm << " BPM");
            const float barSpanBefore = effect->getParameterInternal(kDelayTimeMax);
            hostTempo(bpm);
            runSilentBlocks(2);
            ASSERT_NE(effect->getParameterInternal(kDelayTimeMax), barSpanBefore) << "the blocks kept the old bar";
            idle();
            const std::vector<CColor> live = picture();
            closeWindow();
            openWindow();
            idle(2);
            const Difference d = differenceBeyond(live, picture(), frame()->getPicture()->width(), 2);
            EXPECT_EQ(d.pixels, 0) << "in x " << d.left << "-" << d.right << ", y " << d.top << "-" << d.bottom;
        }
        closeWindow();
    }
}

}  // namespace
