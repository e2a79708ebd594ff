// A host tempo that the blocks take over in Sync changes the length of a bar while the zoom keeps
// its number of bars. The open editor's next idle must draw the delay-time bars (normal view) and
// the graph's stems at the new bar's scale, exactly as a freshly opened editor draws them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "factory/factory_programs.h"
#include "tests/editor/editor_window_fixture.h"
#include "tests/editor/picture_difference.h"

namespace {

// Program "*init Long Delay": Sync, taps 1-4 at 1/4 to 4/4 of a bar, the zoom at 2 bars.
constexpr char kLongDelayProgram[] = "*init Long Delay";

class HostTempoRescaleTest : public editortest::EditorTest {
protected:
    void hostTempo(double bpm) { editortest::answerHostTempo(host, bpm); }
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
            const editortest::Picture live = editortest::pictureOf(*frame());
            closeWindow();
            openWindow();
            idle(2);
            const editortest::Difference d = editortest::differenceBeyond(live, editortest::pictureOf(*frame()), 2);
            EXPECT_EQ(d.pixels, 0) << d;
        }
        closeWindow();
    }
}

}  // namespace
