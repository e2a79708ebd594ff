// Round trips through the writers and readers, in the machine's order and the other one.
#include <gtest/gtest.h>

#include <cstring>

#include "preset/save_format.h"
#include "tests/preset/blob_test_support.h"

using namespace tapestrine;

using namespace blobtest;

namespace {

// Only the programs array is compared, so the template and currentPresetIndex may differ between
// the banks.
bool samePrograms(const PresetBank& a, const PresetBank& b) {
    return std::memcmp(a.presets, b.presets, sizeof a.presets) == 0;
}

TEST(BlobRoundTrip, BankBlobRestoresEveryProgramInEitherByteOrder) {
    const auto source = makeBank();
    const Bytes native = writeBank(*source);
    const Bytes foreign = reverseBlob(native);
    // The reversed copy must differ, or the second pass would only test the native order again.
    ASSERT_NE(native, foreign);
    for (const Bytes* blob : {&native, &foreign}) {
        testing::internal::CaptureStderr();
        auto target = makeOtherBank();
        const BlobLoadResult result = loadBankData(*target, blob->data(), blob->size());
        // No diagnostic may be printed: every value is accepted, including the whole numbers up to
        // 18 and 2 that makeBank puts on parameters 7 and 192.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(result.accepted);
        EXPECT_EQ(result.presetToSelect, 42);
        EXPECT_TRUE(samePrograms(*source, *target));
        // makeOtherBank set this to 3; the reader only reports 42, through presetToSelect.
        EXPECT_EQ(target->currentPresetIndex, 3) << "the caller selects; the reader does not";
    }
}

TEST(BlobRoundTrip, EndianReversedLoadInvertsTheByteOrderDecision) {
    const auto source = makeBank();
    // Numbers reversed, but the ID left in the machine's order: only the reversed load reads it.
    Bytes lying = reverseBlob(writeBank(*source));
    // The ID is written back in the machine's order over its reversed form.
    putU32(lying, 0, kPresetUniqueId);
    auto target = makeOtherBank();
    const auto before = makeOtherBank();
    // By default the ID reads correctly while the numbers are reversed, so the blob is refused and
    // the bank left alone; passing true makes the reader take the opposite order, and the load
    // succeeds.
    EXPECT_FALSE(loadBankData(*target, lying.data(), lying.size()).accepted);
    EXPECT_TRUE(sameBank(*target, *before));
    ASSERT_TRUE(loadBankData(*target, lying.data(), lying.size(), true).accepted);
    EXPECT_TRUE(samePrograms(*source, *target));
}

TEST(BlobRoundTrip, PresetBlobGoesIntoTheCurrentProgramOnly) {
    const auto source = makeBank();  // current 42
    const Bytes native = writePreset(*source);
    for (const Bytes& blob : {native, reverseBlob(native)}) {
        auto target = makeOtherBank();  // current 3
        const auto before = makeOtherBank();
        const BlobLoadResult result = loadPresetData(*target, blob.data(), blob.size());
        ASSERT_TRUE(result.accepted);
        // A preset load selects the target's own current program, 3, not the source's 42.
        EXPECT_EQ(result.presetToSelect, 3);
        EXPECT_TRUE(samePreset(target->presets[3], source->presets[42]));
        target->presets[3] = before->presets[3];
        EXPECT_TRUE(sameBank(*target, *before)) << "only the current program changes";
    }
}

TEST(BlobRoundTrip, HostChunkRestoresTheBankAndItsCurrentProgram) {
    const auto source = makeBank();
    source->presets[200].values[7] = 18.0f;
    source->presets[200].values[192] = 2.0f;
    source->currentPresetIndex = 200;
    // The buffer is exactly kHostChunkCapacity bytes, and the builder must fill it completely.
    Bytes chunk(kHostChunkCapacity);
    ASSERT_EQ(buildHostChunk(*source, chunk.data(), chunk.size()), kHostChunkCapacity);
    // reverseBlob with true also swaps the two words of the chunk's 8-byte head.
    for (const Bytes& data : {chunk, reverseBlob(chunk, true)}) {
        testing::internal::CaptureStderr();
        auto target = makeOtherBank();
        const BlobLoadResult result = applyHostChunk(*target, data.data(), int32_t(data.size()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "18 on ZoomDel and 2 on ModeFB are valid";
        ASSERT_TRUE(result.accepted);
        // The selection comes from the blob's header, where the source's current program, 200, was
        // stored.
        EXPECT_EQ(result.presetToSelect, 200);
        EXPECT_TRUE(samePrograms(*source, *target));
        EXPECT_EQ(target->presets[200].values[7], 18.0f);
        EXPECT_EQ(target->presets[200].values[192], 2.0f);
    }
}

TEST(BlobRoundTrip, NamesFillingAll24BytesSurviveWithoutANul) {
    auto source = makeBank();
    // 24 letters fill the name field and leave no room for a NUL byte.
    std::memcpy(source->presets[5].name, "ABCDEFGHIJKLMNOPQRSTUVWX", 24);
    const Bytes blob = writeBank(*source);
    auto target = makeOtherBank();
    ASSERT_TRUE(loadBankData(*target, blob.data(), blob.size()).accepted);
    EXPECT_EQ(std::memcmp(target->presets[5].name, "ABCDEFGHIJKLMNOPQRSTUVWX", 24), 0);
}

}  // namespace
