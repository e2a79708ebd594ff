// Every save holds the changes whose read-back the host saw before it, as they are in effect (a
// change still waiting for a block reads back at once as the block will apply it). The
// host's bank and program chunks, the editor's bank and preset files and its memory A, each taken
// while blocks run, after the host has stopped calling process without suspending (a change made
// right after its last block, which waits for the next one, or a change made once no block has come
// for longer than the stall limit, in effect at once), and while suspended. A change is made on the host's thread and read back, then saved; loaded into
// a second instance, the save reads back that value, shows the first instance's text, and sounds as
// the first instance does. The host's texts and the editor's idle show such a change at once too,
// whether or not a block comes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "effect/dsp/engine_hold.h"
#include "tests/effect/effect_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

enum class SaveKind { kBankChunk, kProgramChunk, kBankFile, kPresetFile, kMemoryA };
constexpr SaveKind kSaveKinds[] = {SaveKind::kBankChunk, SaveKind::kProgramChunk, SaveKind::kBankFile,
                                   SaveKind::kPresetFile, SaveKind::kMemoryA};

const char* nameOf(SaveKind kind) {
    switch (kind) {
        case SaveKind::kBankChunk:
            return "bank chunk";
        case SaveKind::kProgramChunk:
            return "program chunk";
        case SaveKind::kBankFile:
            return "the editor's bank file";
        case SaveKind::kPresetFile:
            return "the editor's preset file";
        case SaveKind::kMemoryA:
            return "memory A";
    }
    return "";
}

enum class Processing { kBlocksRunning, kPausedJustAfterABlock, kPausedForLong, kSuspended };
constexpr Processing kProcessings[] = {Processing::kBlocksRunning, Processing::kPausedJustAfterABlock,
                                       Processing::kPausedForLong, Processing::kSuspended};

const char* nameOf(Processing processing) {
    switch (processing) {
        case Processing::kBlocksRunning:
            return "blocks running";
        case Processing::kPausedJustAfterABlock:
            return "resumed, the change right after a block, process no longer called";
        case Processing::kPausedForLong:
            return "resumed, process no longer called for longer than the stall limit before the change";
        case Processing::kSuspended:
            return "suspended";
    }
    return "";
}

// How a round changes the instance: a parameter set to the round's value, the host's tempo moved to
// the round's BPM, or the host's tempo moved and then a parameter set (to kTempoSet).
enum class How { kSet, kHostTempo, kHostTempoThenSet };
constexpr float kTempoSet = 0.5f;

struct Change {
    const char* name;
    float timeMode;  // set before: 0 Time, 0.5 Tempo, 1 Sync
    VstInt32 index;  // set (unless only the host's tempo changes), read back and shown
    How how;
    // One per save kind, in their order, each unlike the one before, the last unlike the first
    // (ZoomDel on its 0..1 scale).
    float values[std::size(kSaveKinds)];
};

constexpr double kHostBpm = 111.616;

// Values that a rule changes in effect: the note fit of a delay, the zoom limited to the bars in
// Tempo ("8000 ms" and shorter) and in Sync (from 3 bars on at the host's tempo), the tempo, zoom
// and delays of the switches between the time modes, and the LFO's synced rate at the host's new
// tempo.
constexpr Change kChanges[] = {
    {"Input", 0.0f, kInputGain, How::kSet, {0.941f, 0.875f, 0.7f, 0.9f, 0.35f}},
    {"DelayT1 in Tempo", 0.5f, kDelayTimeTap0, How::kSet, {0.0151f, 0.031f, 0.046f, 0.0622f, 0.0777f}},
    {"ZoomDel in Tempo", 0.5f, kZoomDelay, How::kSet, {0.3f, 0.28f, 0.25f, 0.22f, 0.2f}},
    {"ZoomDel in Sync", 1.0f, kZoomDelay, How::kSet, {0.87f, 0.8f, 0.95f, 0.7f, 0.9f}},
    {"TimeMode through Sync, Tempo and Time", 0.5f, kTimeTempoSync, How::kSet, {1.0f, 0.5f, 1.0f, 0.0f, 0.5f}},
    {"the host's tempo in Sync, the LFO synced", 1.0f, kFreqMod, How::kHostTempo, {140.0f, 97.0f, 160.0f, 75.0f, 121.0f}},
    // The Tempo set takes the host's new tempo over before a block does.
    {"Tempo set in Sync after the host's tempo moved", 1.0f, kCurrentTempo, How::kHostTempoThenSet,
     {140.0f, 97.0f, 160.0f, 75.0f, 121.0f}},
};

class SavesHoldReadBacks : public EffectTest {
protected:
    static constexpr VstInt32 kBlock = 512;

    Bytes save(SaveKind kind) {
        VEK417Editor& editor = *editorObject();
        void* data = nullptr;
        Bytes bytes;
        switch (kind) {
            case SaveKind::kBankChunk:
            case SaveKind::kProgramChunk: {
                const VstIntPtr size = dispatch(effGetChunk, kind == SaveKind::kProgramChunk, 0, &data);
                if (size > 0 && data) bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
                break;
            }
            case SaveKind::kBankFile:
            case SaveKind::kPresetFile: {
                const int32_t size =
                    kind == SaveKind::kBankFile ? editor.saveBankBlob(&data) : editor.savePresetBlob(&data);
                if (size > 0 && data) bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
                std::free(data);
                break;
            }
            case SaveKind::kMemoryA:
                editor.storeMemoA();
                break;
        }
        return bytes;
    }

    void load(SaveKind kind, Bytes bytes) {
        VEK417Editor& editor = *editorObject();
        switch (kind) {
            case SaveKind::kBankChunk:
            case SaveKind::kProgramChunk:
                EXPECT_EQ(dispatch(effSetChunk, kind == SaveKind::kProgramChunk, VstIntPtr(bytes.size()), bytes.data()),
                          0);
                break;
            case SaveKind::kBankFile:
                EXPECT_TRUE(editor.loadStoredBank(bytes.data(), bytes.size(), false));
                break;
            case SaveKind::kPresetFile:
                EXPECT_TRUE(editor.loadStoredPreset(bytes.data(), bytes.size(), false));
                break;
            case SaveKind::kMemoryA:
                editor.recallMemoA();
                break;
        }
    }

    // What the instance plays from here: from silent lines, an impulse and a quiet tone, long
    // enough for tap 1's echo.
    std::vector<float> render() {
        dispatch(effMainsChanged, 0, 0);
        dispatch(effMainsChanged, 0, 1);
        std::vector<float> l(kBlock), r(kBlock), sound;
        float* io[2] = {l.data(), r.data()};
        AEffect* e = effect->getAeffect();
        for (int b = 0; b < 24; ++b) {
            for (VstInt32 i = 0; i < kBlock; ++i) {
                const float tone = 0.05f * std::sin(0.03f * float(b * kBlock + i));
                l[size_t(i)] = tone + (b == 0 && i == 0 ? 1.0f : 0.0f);
                r[size_t(i)] = -tone;
            }
            e->processReplacing(e, io, io, kBlock);
            sound.insert(sound.end(), l.begin(), l.end());
            sound.insert(sound.end(), r.begin(), r.end());
        }
        return sound;
    }

    // Every processing state, and in each every save kind in turn: on the first instance, the
    // change made and read back, then saved; loaded into the second instance, which must read it
    // back and show and play it alike. Each round's value differs from the last, so a save without
    // its change holds another. Answers the rounds that failed.
    int runRounds(const Change& change) {
        const uint32_t stallLimit = tapestrine::dsp::blockStallLimitMs(kBlock, 48000.0f);
        setHostTempo(kHostBpm, 48000.0);
        VEK417* first = openInstance();
        set(kTimeTempoSync, change.timeMode);
        set(kSyncMod, 1.0f);
        set(kDelayTimeTap0, 0.01f);
        processBlocks(10, kBlock);
        VEK417* second = openInstance();
        const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
        int failing = 0;
        for (Processing processing : kProcessings) {
            for (size_t round = 0; round < std::size(kSaveKinds); ++round) {
                const SaveKind kind = kSaveKinds[round];
                SCOPED_TRACE(std::string(nameOf(processing)) + ", " + nameOf(kind));
                const int failuresBefore = result.total_part_count();
                // Blocks have run since the last resume (the first instance's last render).
                effect = first;
                if (processing == Processing::kSuspended) dispatch(effMainsChanged, 0, 0);
                if (processing == Processing::kPausedJustAfterABlock) processBlocks(1, kBlock);
                if (processing == Processing::kPausedForLong) clock.now += stallLimit + 300;
                if (change.how == How::kSet) {
                    set(change.index, change.values[round]);
                } else {
                    setHostTempo(change.values[round], 48000.0);
                    if (change.how == How::kHostTempoThenSet) set(change.index, kTempoSet);
                }
                // While blocks run the host's audio thread keeps calling process.
                if (processing == Processing::kBlocksRunning) processBlocks(1, kBlock);
                const float readBack = hostValue(change.index);
                const Bytes saved = save(kind);
                // What the save ran: the value set, or a rule's result where the rule changed it.
                const float ran = hostValue(change.index);
                // Also where the change waits for a block that does not come: the host reads it back
                // at once as the rules leave it.
                if (change.how != How::kHostTempoThenSet) {
                    EXPECT_EQ(ran, readBack) << "read back before the save";
                }
                const std::string shown = display(change.index);
                const std::vector<float> sound = render();

                effect = second;
                load(kind, saved);
                EXPECT_EQ(hostValue(change.index), ran) << "read back after the save";
                EXPECT_EQ(display(change.index), shown);
                EXPECT_TRUE(render() == sound) << "the reload sounds otherwise";
                if (result.total_part_count() != failuresBefore) ++failing;
            }
        }
        closeEffect();
        effect = first;
        closeEffect();
        return failing;
    }

    // An instance as a host opens it: 48 kHz, blocks of 512, resumed; no block yet.
    VEK417* openInstance() {
        createEffect();
        dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
        dispatch(effSetBlockSize, 0, kBlock);
        dispatch(effMainsChanged, 0, 1);
        return effect;
    }
};

TEST_F(SavesHoldReadBacks, EverySaveHoldsWhatTheHostReadBackInEveryProcessingState) {
    int failing = 0;
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        failing += runRounds(change);
    }
    EXPECT_EQ(failing, 0) << "of " << std::size(kChanges) * std::size(kProcessings) * std::size(kSaveKinds)
                          << " cases";
}

// The host's display text, and the editor's idle through the effect's call, show a change at once as
// the block that takes it plays it: while blocks run, before processing counts as paused, once it
// does, and after that block.
TEST_F(SavesHoldReadBacks, TheTextsAndTheEditorShowAChangeAtOnceWhetherOrNotABlockComes) {
    enum class Reader { kDisplayText, kEditorIdle };
    const uint32_t stallLimit = tapestrine::dsp::blockStallLimitMs(kBlock, 48000.0f);
    for (Reader reader : {Reader::kDisplayText, Reader::kEditorIdle}) {
        for (const Change& change : kChanges) {
            if (change.how != How::kSet) continue;
            SCOPED_TRACE(std::string(change.name) + (reader == Reader::kDisplayText ? ", text" : ", editor"));
            // The third round's value shows another text than the start's in every row. What the
            // change shows in effect (a rule may fit it) is what a block after it shows, on an
            // instance of its own.
            const float value = change.values[2];
            setHostTempo(kHostBpm, 48000.0);
            openInstance();
            set(kTimeTempoSync, change.timeMode);
            processBlocks(10, kBlock);
            set(change.index, value);
            processBlocks(1, kBlock);
            const float working = effect->getParameterInternal(change.index);
            const std::string text = display(change.index);
            closeEffect();

            openInstance();
            set(kTimeTempoSync, change.timeMode);
            processBlocks(10, kBlock);
            ASSERT_NE(display(change.index), text);
            set(change.index, value);
            // What the reader shows after one look.
            auto shows = [&] {
                if (reader == Reader::kDisplayText) return display(change.index) == text;
                effect->showWaitingChanges();
                return effect->getParameterInternal(change.index) == working;
            };
            EXPECT_TRUE(shows()) << "at once";
            clock.now += stallLimit - 1;
            EXPECT_TRUE(shows()) << "before the stall limit";
            clock.now += 1;
            EXPECT_TRUE(shows()) << "at the stall limit";
            processBlocks(1, kBlock);
            EXPECT_TRUE(shows()) << "after the block that takes it";
            EXPECT_EQ(effect->getParameterInternal(change.index), working);
            EXPECT_EQ(display(change.index), text);
            closeEffect();
        }
    }
}

}  // namespace
