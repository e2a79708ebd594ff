// The effect against two threads at once: one runs audio blocks while another acts as the host,
// changing rates, loading chunks and setting parameters. Run under ThreadSanitizer and
// AddressSanitizer (label "threads"): a freed line still in use, an overflow or an unordered
// hand-over fails here. Each test makes a fixed number of changes, never as many as fit in a time.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/effect/audio_thread.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/host_chunk.h"

using namespace tapestrine;

namespace {

class ThreadHandover : public EffectTest {
public:
    AEffect* start(float rate = 44100.0f) {
        createEffect();
        AEffect* e = effect->getAeffect();
        send(e, effSetSampleRate, rate);
        send(e, effMainsChanged, 0.0f, 1);
        return e;
    }
    static void send(AEffect* e, VstInt32 opcode, float opt, VstIntPtr value = 0) {
        e->dispatcher(e, opcode, 0, value, nullptr, opt);
    }
    uint8_t status() { return effect->getStatus(); }

protected:
    static VstIntPtr load(AEffect* e, std::vector<uint8_t> chunk) {
        return e->dispatcher(e, effSetChunk, 0, VstIntPtr(chunk.size()), chunk.data(), 0.0f);
    }
    // Runs `blocks` blocks on the calling thread, as a host does between two calls.
    static void process(AEffect* e, int blocks) {
        std::vector<float> l(128, 0.1f), r(128, -0.1f);
        float* io[2] = {l.data(), r.data()};
        for (int b = 0; b < blocks; ++b) e->processReplacing(e, io, io, 128);
    }
};

// The host's order (suspend, rate, resume) against blocks that keep coming, with all four lines in use.
void changeRatesWhileProcessing(ThreadHandover& test, float power) {
    AEffect* e = test.start();
    e->setParameter(e, kOnOff, power);
    e->setParameter(e, kOnOffTap0 + 5, 1.0f);
    AudioThread audio(e);
    for (float rate : {50000.0f, 44100.5f}) {
        ThreadHandover::send(e, effMainsChanged, 0.0f, 0);
        ThreadHandover::send(e, effSetSampleRate, rate);
        ThreadHandover::send(e, effMainsChanged, 0.0f, 1);
        audio.waitBlocks(1);
    }
    audio.stop();
    EXPECT_TRUE(audio.outputFinite());
    EXPECT_EQ(test.status(), tapestrine::dsp::kStatusRunning);
}

TEST_F(ThreadHandover, RateChangesAgainstProcessedBlocks) {
    changeRatesWhileProcessing(*this, 1.0f);
}

// The editor's meters read and clear the peaks while blocks raise them: each read after a block has
// passed finds that block's peak (none lost to a clear), never more than the input held.
TEST_F(ThreadHandover, MeterReadsAgainstRunningBlocks) {
    start();
    float inputPeak = 0.0f;
    for (int i = 0; i < 128; ++i) inputPeak = std::max(inputPeak, 0.25f * std::fabs(std::sin(0.05f * float(i))));
    AudioThread audio(effect->getAeffect());
    for (int read = 0; read < 200; ++read) {
        audio.waitBlocks(1);
        float left = -1.0f, right = -1.0f;
        effect->readInputPeaks(&left, &right);
        EXPECT_EQ(left, inputPeak);
        EXPECT_EQ(right, inputPeak);
        effect->readOutputPeaks(&left, &right);
        EXPECT_GE(left, 0.0f);
        EXPECT_TRUE(std::isfinite(left) && std::isfinite(right));
    }
    audio.stop();
}

TEST_F(ThreadHandover, RateChangesAgainstBypassedBlocks) {
    // POWER off: the bypass clears the lines frame by frame as it passes.
    changeRatesWhileProcessing(*this, 0.0f);
}

TEST_F(ThreadHandover, RateChangesWithoutSuspendAgainstARunningAudioThread) {
    // A host that ignores the contract and changes the rate while its audio runs.
    // Each change meets blocks: one ends after it, before the next.
    AEffect* e = start();
    AudioThread audio(e, 64);
    for (int i = 0; i < 4; ++i) {
        send(e, effSetSampleRate, i % 2 ? 44100.0f : 48000.0f);
        audio.waitBlocks(1);
    }
    audio.stop();
    EXPECT_TRUE(audio.outputFinite());
}

TEST_F(ThreadHandover, ReverbParametersAgainstRateChanges) {
    // No audio at all: the reverb's set-up silences the twenty lines while the rate change
    // replaces them with lines of another size (0x7fff and 0xffff samples).
    AEffect* e = start();
    std::atomic<bool> done{false};
    std::thread parameters([&] {
        const VstInt32 indices[] = {kTypeRev, kActiveRev, kVARiationRev};
        for (int i = 0; !done.load(); ++i) {
            e->setParameter(e, indices[i % 3], (i / 3) % 2 ? 1.0f : 0.0f);
            std::this_thread::yield();  // let the rate changes in between
        }
    });
    for (int i = 0; i < 4; ++i) send(e, effSetSampleRate, i % 2 ? 44100.0f : 50000.0f);
    done.store(true);
    parameters.join();
    send(e, effMainsChanged, 0.0f, 1);
    process(e, 4);
}

TEST_F(ThreadHandover, EveryChunkLoadTakesWhileProcessing) {
    // Two banks whose current programs differ in their tempo-locked delays. What each program
    // becomes once loaded and processed is learnt first without any audio thread.
    AEffect* e = start();
    e->setParameter(e, kDelayTimeTap0, 0.25f);
    e->setParameter(e, kOnOffTap0 + 2, 1.0f);
    e->setParameter(e, kDelayTimeTap0 + 2, 0.6f);
    const std::vector<uint8_t> bankA = effecttest::chunkOf(e);
    e->setParameter(e, kDelayTimeTap0, 0.05f);
    e->setParameter(e, kDelayTimeTap0 + 2, 0.3f);
    const std::vector<uint8_t> bankB = effecttest::chunkOf(e);
    std::vector<float> expected[2];
    for (int b = 0; b < 2; ++b) {
        ASSERT_EQ(load(e, b ? bankB : bankA), 0);
        process(e, 2);
        const Preset& program = *effect->getCurrentPreset();
        expected[b].assign(program.values, program.values + kNumParams);
    }
    ASSERT_NE(expected[0], expected[1]);

    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const int b = round % 2;
        AudioThread audio(e, 64);
        audio.waitBlocks(2);
        ASSERT_EQ(load(e, b ? bankB : bankA), 0);
        audio.waitBlocks(2);
        audio.stop();
        const Preset& program = *effect->getCurrentPreset();
        EXPECT_EQ(std::vector<float>(program.values, program.values + kNumParams), expected[b]);
    }
}

TEST_F(ThreadHandover, NoReadBackStaysStaleAfterTheNextBlock) {
    // A switch that only the editor reads, set again and again while blocks end: after any block
    // that began after a change, the host must read the working value back.
    AEffect* e = start();
    e->setParameter(e, kTimeTempoSync, 0.0f);  // the blocks store nothing into the program
    AudioThread audio(e, 32);
    int stale = 0;
    for (int i = 0; i < 64 * 64; ++i) {
        const float value = i % 2 ? 1.0f : 0.0f;
        e->setParameter(e, kLinkTap0 + 3, value);
        if (i % 64 == 0) {
            audio.waitBlocks(1);
            if (e->getParameter(e, kLinkTap0 + 3) != value) ++stale;
        }
    }
    audio.waitBlocks(1);
    audio.stop();
    EXPECT_EQ(stale, 0);
    for (VstInt32 k = 0; k < kNumParams; ++k) {
        if (k == kZoomDelay) continue;  // read back unscaled by the effect, scaled by the boundary
        EXPECT_EQ(e->getParameter(e, k), effect->getParameterInternal(k)) << k;
    }
}

TEST_F(ThreadHandover, EveryParameterSurvivesAChunkRoundTripWithTheAudioRunning) {
    // The saving instance: tap 2 on with its feedback after processing, and tap 1 made too short for
    // that by a tempo change after its FBPostT was set.
    AEffect* saver = start();
    saver->setParameter(saver, kCurrentNote, 0.55f);  // sixteenths
    saver->setParameter(saver, kDelayTimeTap0, 0.0156f);
    saver->setParameter(saver, kAmtPostTap0, 1.0f);
    saver->setParameter(saver, kOnOffTap0 + 1, 1.0f);
    saver->setParameter(saver, kDelayTimeTap0 + 1, 0.4f);
    saver->setParameter(saver, kAmtPostTap0 + 1, 1.0f);
    saver->setParameter(saver, kCurrentTempo, (190.0f - 30.0f) / 320.0f);
    for (VstInt32 k : std::initializer_list<VstInt32>{kGainTap0 + 1, kWidthTap0 + 1, kPanTap0 + 1, kCutFilter0 + 4,
                                                      kInputGain, kDampRev})
        saver->setParameter(saver, k, 0.3f);
    for (VstInt32 k :
         std::initializer_list<VstInt32>{kActiveFilter0 + 1, kActiveRev, kActiveMod, kTapToFB0 + 1, kLinkTap0 + 6})
        saver->setParameter(saver, k, 1.0f);
    process(saver, 2);
    const std::vector<uint8_t> saved = effecttest::chunkOf(saver);
    const Preset savedProgram = *effect->getCurrentPreset();
    EXPECT_EQ(savedProgram.values[kAmtPostTap0], 0.0f) << "tap 1 became too short for it";
    EXPECT_EQ(savedProgram.values[kAmtPostTap0 + 1], 1.0f);
    closeEffect();

    AEffect* e = start();
    AudioThread audio(e, 64);
    audio.waitBlocks(2);
    ASSERT_EQ(load(e, saved), 0);
    audio.waitBlocks(2);
    audio.stop();
    const Preset& restored = *effect->getCurrentPreset();
    for (VstInt32 k = 0; k < kNumParams; ++k)
        EXPECT_EQ(restored.values[k], savedProgram.values[k]) << parameterIndexName(k);
    EXPECT_TRUE(effecttest::chunkOf(e) == saved);
}

}  // namespace
