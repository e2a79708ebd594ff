// The bridge's saved state: the effect's chunk behind its trailer, the program form for effects
// without chunks, the first state after construction swallowed, and hostile blobs that must not
// make the bridge (or the effect) read beyond the bytes given.
#include <gtest/gtest.h>

#include <cstring>

#include "aax/bridge_state_blob.h"
#include "tests/aax/bridge_fixture.h"

namespace tapestrine::bridge::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends v as four bytes, most significant first, the byte order every word of these blobs uses;
// 0x1234 becomes 00 00 12 34.
void putBig(Bytes& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(v >> shift));
}

// Copies the float's bits with memcpy rather than a pointer cast, so putBig writes the exact IEEE
// pattern; 1.0f gives 0x3F800000.
uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Byte i is (i * 7 + 3) mod 256: 3, 10, 17 and so on, and at i = 37, 262 - 256 = 6. A copy that
// shifts or drops a byte therefore no longer matches.
Bytes pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + 3);
    return b;
}

// A program-form blob: P, N, the records given (value j of record i is i + j / 1000), tag, current.
Bytes programBlob(int32_t params, int32_t programs, int32_t records, uint32_t tag = kProgramFormTag,
                  int32_t current = 1, const char* name = "Rec") {
    Bytes b;
    putBig(b, uint32_t(params));
    putBig(b, uint32_t(programs));
    // records is independent of programs, so a blob can declare more or fewer programs than it
    // carries.
    for (int32_t i = 0; i < records; ++i) {
        // Each record opens with a 64-byte zero-padded name field; a name of 64 or more characters
        // is cut to 64 and so carries no terminator.
        Bytes field(64, 0);
        const std::string text = std::string(name) + std::to_string(i);
        std::memcpy(field.data(), text.data(), std::min<size_t>(text.size(), 64));
        b.insert(b.end(), field.begin(), field.end());
        // A record is 64 + 4 * params bytes. With a negative params no values are written, though
        // the count was stored as 0xFFFFFFFF. Record 1, value 215 is 1.215.
        for (int32_t j = 0; j < params; ++j) putBig(b, floatBits(float(i) + float(j) / 1000.0f));
    }
    putBig(b, tag);
    putBig(b, uint32_t(current));
    return b;
}

class StateTest : public FakeEffectTest {
protected:
    // A processor that has already swallowed its first state.
    std::unique_ptr<WraperAudioProcessor> readyProcessor() {
        // The first state after construction never reaches the effect, so 20 zero bytes are spent
        // on it; the recordings are then cleared so a test sees only what its own load did.
        auto p = makeProcessor();
        const Bytes any(20, 0);
        p->setStateInformation(any.data(), int(any.size()));
        control.dispatches.clear();
        control.chunksReceived.clear();
        control.parameterWrites.clear();
        control.programNamesReceived.clear();
        return p;
    }
    Bytes save(WraperAudioProcessor& p) {
        juce::MemoryBlock block;
        p.getStateInformation(block);
        const auto* data = static_cast<const uint8_t*>(block.getData());
        return Bytes(data, data + block.getSize());
    }
    void load(WraperAudioProcessor& p, const Bytes& b) { p.setStateInformation(b.data(), int(b.size())); }
    // Each effSetProgram value sent to e, in order, showing both the programs walked and the one
    // restored last.
    std::vector<VstIntPtr> programsSelected(AEffect* e) const {
        std::vector<VstIntPtr> selected;
        for (const auto& d : control.dispatchesOf(e))
            if (d.opcode == effSetProgram) selected.push_back(d.value);
        return selected;
    }
};

TEST_F(StateTest, ChunkFormCarriesTheEffectChunkBehindItsTrailer) {
    control.chunk = pattern(300);
    auto p = makeProcessor();
    const Bytes blob = save(*p);
    // 300 bytes of chunk plus the 8-byte trailer of two words.
    ASSERT_EQ(blob.size(), 308u);
    EXPECT_TRUE(std::equal(control.chunk.begin(), control.chunk.end(), blob.begin()));
    EXPECT_EQ(Bytes(blob.end() - 8, blob.end()), (Bytes{0, 0, 0x30, 0, 0, 0, 0x30, 0}));

    auto q = readyProcessor();
    load(*q, blob);
    ASSERT_EQ(control.chunksReceived.size(), 1u);
    EXPECT_EQ(control.chunksReceived[0].effect, q->effect);
    EXPECT_EQ(control.chunksReceived[0].size, 300);
    EXPECT_EQ(control.chunksReceived[0].bytes, control.chunk);
    // The accepting effect reported a display update; the program last cached is selected.
    EXPECT_EQ(q->refreshCountdown, 3);
    EXPECT_EQ(programsSelected(q->effect), std::vector<VstIntPtr>{0});
    EXPECT_FALSE(q->applyingState);
}

TEST_F(StateTest, FirstStateAfterConstructionIsSwallowedAndArmsARefresh) {
    control.chunk = pattern(100);
    auto p = makeProcessor();
    const Bytes blob = save(*p);
    control.dispatches.clear();
    load(*p, blob);
    // The swallowed load sends neither the chunk nor any other opcode to the effect.
    EXPECT_TRUE(control.chunksReceived.empty());
    EXPECT_TRUE(control.dispatchesOf(p->effect).empty());
    // The countdown is armed at 5, and each timerCallback takes one off: after four calls host
    // writes are still muted, and the fifth runs the refresh.
    EXPECT_EQ(p->refreshCountdown, 5);
    for (int i = 0; i < 4; ++i) p->timerCallback();
    EXPECT_TRUE(p->hostWritesMuted);
    p->timerCallback();
    EXPECT_FALSE(p->hostWritesMuted);  // the refresh ran and ended the start-up mute
    // Only the first load is swallowed; the same blob a second time reaches the effect.
    load(*p, blob);
    EXPECT_EQ(control.chunksReceived.size(), 1u);
}

TEST_F(StateTest, ChunkCopiedNeverBeyondTheSizeFirstAskedFor) {
    control.chunk = pattern(100);
    control.chunkGrowth = 5000;  // the second effGetChunk claims more than there was room for
    auto p = makeProcessor();
    const Bytes blob = save(*p);
    // The size from the first effGetChunk bounds the copy: 100 + 8 bytes, not the 5000 more
    // claimed later.
    ASSERT_EQ(blob.size(), 108u);
    EXPECT_EQ(Bytes(blob.end() - 8, blob.end()), (Bytes{0, 0, 0x30, 0, 0, 0, 0x30, 0}));
}

TEST_F(StateTest, ShortAndUnknownStatesChangeNothing) {
    // Each blob below ends in the chunk-form tag twice, as save() writes it, so only its length
    // decides whether the chunk part covers the heads.
    const size_t heads = minimumEffectChunkSize();  // 8 + 41
    Bytes justShort = pattern(heads - 1), justEnough = pattern(heads);
    for (Bytes* b : {&justShort, &justEnough}) {
        putBig(*b, kChunkFormTag);
        putBig(*b, kChunkFormTag);
    }
    // Four chunk bytes plus the 8-byte trailer: a well-formed trailer over a chunk far shorter
    // than the heads.
    Bytes twelve = {1, 2, 3, 4};
    putBig(twelve, kChunkFormTag);
    putBig(twelve, kChunkFormTag);
    Bytes unknown = pattern(100);
    putBig(unknown, 0x1234);
    putBig(unknown, 0);
    // One byte under the twelve of the case above: a trailer with only three bytes in front of it.
    const Bytes eleven(11, 0);

    struct Case {
        const char* what;
        const Bytes& blob;
        bool reachesEffect;
    } cases[] = {{"11 bytes", eleven, false},
                 {"12 bytes: a chunk too short for its heads", twelve, false},
                 {"one byte short of the heads", justShort, false},
                 {"exactly the heads", justEnough, true},
                 {"unknown tag", unknown, false}};
    // A fresh ready processor per case, so a chunk taken in one case cannot count in the next.
    for (const Case& c : cases) {
        auto p = readyProcessor();
        load(*p, c.blob);
        // Only the blob of exactly the heads is passed on; a refused one must also leave the
        // effect without any dispatch.
        EXPECT_EQ(control.chunksReceived.size(), c.reachesEffect ? 1u : 0u) << c.what;
        if (!c.reachesEffect) {
            EXPECT_TRUE(control.dispatchesOf(p->effect).empty()) << c.what;
        }
        // applyingState must be false again on every path, whether refused or not.
        EXPECT_FALSE(p->applyingState) << c.what;
        control.chunksReceived.clear();
    }
}

TEST_F(StateTest, UnknownTagLeavesTheNextRefreshFreeToRun) {
    auto p = readyProcessor();
    Bytes unknown = pattern(60);
    putBig(unknown, 0x7777);
    putBig(unknown, 0);
    // The refresh is one tick away; loading the unknown blob must not stop that tick from ending
    // the host-write mute.
    p->refreshCountdown = 1;
    load(*p, unknown);
    p->timerCallback();
    EXPECT_FALSE(p->hostWritesMuted);
}

TEST_F(StateTest, RefusedChunkIsNotReported) {
    control.acceptChunks = false;
    auto p = readyProcessor();
    Bytes blob = pattern(200);
    putBig(blob, kChunkFormTag);
    putBig(blob, kChunkFormTag);
    // -1 is a countdown that is not running. It stays -1 because the effect refused the chunk,
    // though the chunk was still offered once and program 0 still selected.
    p->refreshCountdown = -1;
    load(*p, blob);
    EXPECT_EQ(control.chunksReceived.size(), 1u);
    EXPECT_EQ(p->refreshCountdown, -1);
    EXPECT_EQ(programsSelected(p->effect), std::vector<VstIntPtr>{0});
}

TEST_F(StateTest, ProgramFormWritesEveryProgramAndRestoresTheCurrentOne) {
    // effFlagsCanReplacing alone, without the chunk flag, makes the bridge save in program form.
    control.flags = effFlagsCanReplacing;  // no chunks
    control.numParams = 3;
    control.numPrograms = 2;
    control.programNames = {"Alpha", "Beta"};
    auto p = makeProcessor();
    p->setCurrentProgram(1);
    for (int j = 0; j < 3; ++j) p->setEffectParameter(j, 0.25f * float(j));
    control.dispatches.clear();
    const Bytes blob = save(*p);

    // Expected layout: counts 3 and 2, then per program a 64-byte name field and three big-endian
    // floats, then the tag and current program 1. That is 8 + 2 * 76 + 8 = 168 bytes.
    Bytes expected;
    putBig(expected, 3);
    putBig(expected, 2);
    for (const char* name : {"Alpha", "Beta"}) {
        Bytes field(64, 0);
        std::memcpy(field.data(), name, std::strlen(name));
        expected.insert(expected.end(), field.begin(), field.end());
        for (int j = 0; j < 3; ++j) putBig(expected, floatBits(0.25f * float(j)));
    }
    putBig(expected, kProgramFormTag);
    putBig(expected, 1);
    EXPECT_EQ(blob, expected);
    // Programs 0 and 1 are selected in turn to read each record, then 1 again to restore the
    // current one.
    EXPECT_EQ(programsSelected(p->effect), (std::vector<VstIntPtr>{0, 1, 1}));
}

TEST_F(StateTest, ProgramFormReadCutsCountsToTheEffectAndStepsByTheBlobsRecordSize) {
    control.flags = effFlagsCanReplacing;
    control.numPrograms = 2;
    auto p = readyProcessor();
    // The blob declares 300 parameters and 2 programs, with two records of 64 + 1,200 bytes.
    load(*p, programBlob(300, 2, 2, kProgramFormTag, 1));
    // 432 = 2 records times the effect's 216 parameters. The count is cut to the effect's, while
    // the read still steps by the blob's 1,264-byte record.
    ASSERT_EQ(control.parameterWrites.size(), 432u);
    // The second record starts at 8 + 64 + 1,200: its values are 1 + j / 1000.
    EXPECT_EQ(control.parameterWrites[215], (std::pair<VstInt32, float>{215, 0.0f + 215.0f / 1000.0f}));
    EXPECT_EQ(control.parameterWrites[216], (std::pair<VstInt32, float>{0, 1.0f}));
    EXPECT_EQ(control.parameterWrites[431], (std::pair<VstInt32, float>{215, 1.0f + 215.0f / 1000.0f}));
    EXPECT_EQ(control.programNamesReceived, (std::vector<std::string>{"Rec0", "Rec1"}));
    EXPECT_EQ(programsSelected(p->effect), (std::vector<VstIntPtr>{0, 1, 1}));
    EXPECT_EQ(p->cachedProgram, 1);
}

TEST_F(StateTest, ProgramFormReadAppliesOnlyWholeRecordsInsideTheBlob) {
    control.flags = effFlagsCanReplacing;
    control.numParams = 4;
    control.numPrograms = 8;
    struct Case {
        const char* what;
        Bytes blob;
        size_t writes;
        std::vector<VstIntPtr> programs;
    };
    // Two records of 64 + 16 bytes under a head that claims three.
    Bytes truncated = programBlob(4, 3, 2, kProgramFormTag, 0);
    // The 10 bytes removed sit just before the 8-byte trailer, so the second record is short and
    // only the first, with its 4 writes, is applied.
    truncated.erase(truncated.end() - 8 - 10, truncated.end() - 8);  // the second record loses 10 bytes
    const Case cases[] = {
        {"three declared, one and a bit present", truncated, 4, {0, 0}},
        {"huge program count", programBlob(4, 0x7fffffff, 2, kProgramFormTag, 0), 8, {0, 1, 0}},
        {"huge parameter count", programBlob(0x7fffffff, 1, 0, kProgramFormTag, 0), 0, {0}},
        {"negative parameter count", programBlob(-1, 1, 1, kProgramFormTag, 0), 0, {}},
        {"negative program count", programBlob(4, -2, 1, kProgramFormTag, 0), 0, {}},
        {"the older tag reads the same", programBlob(4, 1, 1, kOldProgramFormTag, 0), 4, {0, 0}},
        {"head and trailer only", programBlob(4, 1, 0, kProgramFormTag, 0), 0, {0}},
    };
    // A new ready processor per case clears the recorded writes and dispatches, so the counts are
    // per case.
    for (const Case& c : cases) {
        auto p = readyProcessor();
        load(*p, c.blob);
        EXPECT_EQ(control.parameterWrites.size(), c.writes) << c.what;
        // A blob refused whole, as with a negative count, selects no program at all. Otherwise
        // each record applied is selected in turn, and the current program, 0 here, is restored
        // last.
        EXPECT_EQ(programsSelected(p->effect), c.programs) << c.what;
    }
}

TEST_F(StateTest, ProgramNameWithoutTerminatorGetsOne) {
    control.flags = effFlagsCanReplacing;
    control.numParams = 1;
    auto p = readyProcessor();
    const std::string longName(64, 'N');
    Bytes blob = programBlob(1, 1, 1, kProgramFormTag, 0, longName.c_str());
    load(*p, blob);
    ASSERT_EQ(control.programNamesReceived.size(), 1u);
    // The 64th byte is replaced by a terminator, so the effect receives 63 characters.
    EXPECT_EQ(control.programNamesReceived[0], std::string(63, 'N'));
}

}  // namespace
}  // namespace tapestrine::bridge::testing
