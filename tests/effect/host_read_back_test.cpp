// The host reads back what it set. A change that waits for the engine's owner reads back as the
// host set it until the owner applies it, and from then on as its rules leave it; never as the older
// value it replaces. The races a host meets now and then are placed here on purpose: the change lands,
// or is read, as a block's end brings the host's values up to date, in Sync with the host's tempo
// moving every block (each block takes a new tempo over, so each ends by bringing the host's values
// up to date).
#include <gtest/gtest.h>

#include <vector>

#include "tests/effect/placing_effect.h"

namespace {

struct ReadBackCase {
    const char* name;
    VstInt32 index;
    float value;  // as the host sends it (ZoomDel 0..1)
};

const ReadBackCase kReadBackCases[] = {
    {"AmtTap1", kAmtTap0, 0.37f},
    {"Input", kInputGain, 0.61f},
    {"DelayT2, re-timed in Sync", kDelayTimeTap0 + 1, 0.3f},
    {"ZoomDel", kZoomDelay, 7.0f / 18.0f},
};

class HostReadBack : public EffectTest {
protected:
    static constexpr int kBlocksBefore = 3;
    static constexpr int kBlocksAfter = 3;

    // A fresh effect in Sync, tap 2 on, blocks running at a host tempo of 60 BPM.
    PlacingEffect& start() {
        closeEffect();
        auto* placing = new PlacingEffect(host.callback());
        effect = placing;
        setHostTempo(bpm = 60.0);
        dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
        dispatch(effMainsChanged, 0, 1);
        set(kTimeTempoSync, 1.0f);
        set(kOnOffTap0 + 1, 1.0f);
        return *placing;
    }
    // One block, the host's tempo a step further: the block takes the new tempo over.
    void rampBlock() {
        setHostTempo(bpm += 7.0);
        processBlocks(1);
    }

    double bpm = 60.0;
};

// What the host reads after each block: the change made between blocks (the reference, also read
// from another thread as the block that applies it ends) and the same change landing as the last
// block before it ends, from there on alike.
TEST_F(HostReadBack, AChangeLandingAsABlockEndsReadsBackAsSetUntilApplied) {
    for (const ReadBackCase& c : kReadBackCases) {
        SCOPED_TRACE(c.name);
        std::vector<float> reference;
        PlacingEffect& reading = start();
        for (int b = 0; b < kBlocksBefore; ++b) rampBlock();
        const float before = hostValue(c.index);
        set(c.index, c.value);
        const float asSet = hostValue(c.index);
        ASSERT_NE(asSet, before) << "the change must show";
        // Another host thread reads it as the block that applies it ends, before it shows what it did.
        AEffect* r = effect->getAeffect();
        float inTheApplyingBlock = before;
        reading.atNextMirror([&] { inTheApplyingBlock = r->getParameter(r, c.index); });
        for (int b = 0; b < kBlocksAfter; ++b) {
            rampBlock();
            reference.push_back(hostValue(c.index));
        }
        EXPECT_EQ(inTheApplyingBlock, asSet) << "read as the block that applies it ends";

        PlacingEffect& placing = start();
        for (int b = 0; b < kBlocksBefore - 1; ++b) rampBlock();
        AEffect* e = effect->getAeffect();
        placing.atNextMirror([&] { e->setParameter(e, c.index, c.value); });
        rampBlock();
        EXPECT_EQ(hostValue(c.index), asSet) << "right after the block it landed in";
        for (int b = 0; b < kBlocksAfter; ++b) {
            rampBlock();
            EXPECT_EQ(hostValue(c.index), reference[size_t(b)]) << "after block " << b + 1 << " of those that follow";
        }
    }
}

}  // namespace
