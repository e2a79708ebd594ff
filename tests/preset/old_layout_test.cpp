// The older layouts: old bank and old preset items, and the old host chunk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "preset/save_format.h"
#include "tests/preset/blob_test_support.h"

using namespace tapestrine;

using namespace blobtest;

namespace {

// Values step by 1/50 and stay within 0 to 0.98, so none is replaced. For example, entry 3 and k 4
// give 7/50 = 0.14.
float valueOf(int32_t entry, int32_t k) {
    return float((entry + k) % 50) / 50.0f;
}

void appendF32(Bytes& out, float v) {
    const size_t at = out.size();
    out.resize(at + 4);
    // Floats are copied in the machine's own order. The foreign variant reverses them afterwards.
    std::memcpy(out.data() + at, &v, 4);
}

// Old bank or preset item: ID, kind, then `entries` entries of a name and `values` floats.
Bytes oldItem(uint8_t kind, int entries, int values, bool foreign = false) {
    // The ID goes in the first four bytes, the kind at offset 4, and entries start at offset 5.
    Bytes out(4);
    putU32(out, 0, kPresetUniqueId);
    out.push_back(kind);
    for (int e = 0; e < entries; ++e) {
        // The array is zeroed, so the bytes after the formatted name and its NUL are zero too.
        char name[24] = {};
        std::snprintf(name, sizeof name, "Old %d", e);
        out.insert(out.end(), name, name + 24);
        for (int k = 0; k < values; ++k) appendF32(out, valueOf(e, k));
    }
    if (foreign) {
        // Reverse the ID and every float; names stay.
        auto reverse = [&](size_t at) {
            std::swap(out[at], out[at + 3]);
            std::swap(out[at + 1], out[at + 2]);
        };
        reverse(0);
        for (int e = 0; e < entries; ++e)
            for (int k = 0; k < values; ++k) reverse(5 + size_t(e) * (24 + 4 * size_t(values)) + 24 + 4 * size_t(k));
    }
    return out;
}

TEST(OldLayouts, OldBankReplacesTheFirst140ProgramsInEitherByteOrder) {
    for (bool foreign : {false, true}) {
        const Bytes item = oldItem(0x37, 140, 216, foreign);
        // 5 + 140 * (24 + 216 * 4) = 5 + 124320.
        ASSERT_EQ(item.size(), 124325u);
        auto bank = makeBank();
        const auto before = makeBank();
        const BlobLoadResult result = loadBankData(*bank, item.data(), item.size());
        ASSERT_TRUE(result.accepted);
        EXPECT_EQ(result.presetToSelect, 0);
        for (int p = 0; p < 140; ++p) {
            EXPECT_EQ(nameOf(bank->presets[p]), "Old " + std::to_string(p));
            for (int k = 0; k < 216; ++k) ASSERT_EQ(bank->presets[p].values[k], valueOf(p, k)) << p << "/" << k;
        }
        // Programs 140 through 258 stay byte-identical, since an old bank only covers the first
        // 140.
        EXPECT_EQ(std::memcmp(bank->presets + 140, before->presets + 140, 119 * sizeof(Preset)), 0);
    }
}

TEST(OldLayouts, OldBankWithFewerValuesKeepsTheTemplateBehindThem) {
    const Bytes item = oldItem(0x37, 140, 10);
    auto bank = makeBank();
    ASSERT_TRUE(loadBankData(*bank, item.data(), item.size()).accepted);
    EXPECT_EQ(bank->presets[139].values[9], valueOf(139, 9));
    // 0.25 is the template value, not makeBank's value for this slot. Missing values come from the
    // template, not from the program's old contents.
    EXPECT_EQ(bank->presets[139].values[10], 0.25f);
}

TEST(OldLayouts, OldPresetFillsTheCurrentProgramOverTheTemplate) {
    const Bytes item = oldItem(0x21, 1, 100);
    // 5 bytes of ID and kind, plus a 24-byte name, plus 100 floats of 4 bytes.
    ASSERT_EQ(item.size(), 429u);
    auto bank = makeBank();
    const BlobLoadResult result = loadPresetData(*bank, item.data(), item.size());
    ASSERT_TRUE(result.accepted);
    // An old preset always lands on the bank's current program, 42.
    EXPECT_EQ(result.presetToSelect, 42);
    EXPECT_EQ(nameOf(bank->presets[42]), "Old 0");
    EXPECT_EQ(bank->presets[42].values[99], valueOf(0, 99));
    EXPECT_EQ(bank->presets[42].values[100], 0.25f);

    const Bytes nameOnly = oldItem(0x21, 1, 0);
    ASSERT_EQ(nameOnly.size(), 29u);
    ASSERT_TRUE(loadPresetData(*bank, nameOnly.data(), nameOnly.size()).accepted);
    Preset expected = bank->templatePreset;
    // The expected program is the template with the stored name, copied from offset 5.
    std::memcpy(expected.name, nameOnly.data() + 5, 24);
    EXPECT_TRUE(samePreset(bank->presets[42], expected));
}

TEST(OldLayouts, BadValuesBecomeZeroSilentlyAndIgnoredValuesKeepTheTemplate) {
    Bytes item = oldItem(0x21, 1, 216);
    const float nan = std::nanf("");
    const float negative = -3.0f;
    // Values start at offset 29 (5 + 24), so these overwrite values 1 and 2.
    std::memcpy(item.data() + 29 + 4 * 1, &nan, 4);
    std::memcpy(item.data() + 29 + 4 * 2, &negative, 4);
    ParameterSet taken = allParameters();
    // Parameter 5 is left out of the taken set. It should keep the template value even though the
    // item holds a value for it.
    taken.reset(5);
    auto bank = makeBank();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(loadPresetData(*bank, item.data(), item.size(), false, taken).accepted);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(bank->presets[42].values[1], 0.0f);
    EXPECT_EQ(bank->presets[42].values[2], 0.0f);
    EXPECT_EQ(bank->presets[42].values[5], 0.25f);
    EXPECT_EQ(bank->presets[42].values[6], valueOf(0, 6));
}

// Values stay within 0 to 0.975. For example, record 2 and k 99 give (6 + 99) % 40 = 25, so 0.625.
float oldChunkValue(int32_t record, int32_t k) {
    return float((record * 3 + k) % 40) / 40.0f;
}

TEST(OldHostChunk, ReadsAtMost259RecordsAndSelectsTheStoredProgram) {
    // The chunk stores 300 programs with current program 17, but only the first 259 are read into
    // the bank.
    const Bytes chunk = oldChunk(300, 17, 216, 300, oldChunkValue);
    auto bank = makeBank();
    const BlobLoadResult result = applyHostChunk(*bank, chunk.data(), int32_t(chunk.size()));
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.presetToSelect, 17);
    for (int p = 0; p < 259; ++p) {
        EXPECT_EQ(nameOf(bank->presets[p]), "Old " + std::to_string(p));
        for (int k = 0; k < 216; ++k) ASSERT_EQ(bank->presets[p].values[k], oldChunkValue(p, k));
    }
}

TEST(OldHostChunk, ShortRecordsKeepTheTemplateAndAStrayCurrentProgramSelectsZero) {
    // Only 3 records of 100 values, and current program 300 is past the bank. The test expects
    // program 0 to be selected, values from 100 on to take the template, and program 3 to be left
    // alone.
    const Bytes chunk = oldChunk(3, 300, 100, 3, oldChunkValue);
    auto bank = makeBank();
    const auto before = makeBank();
    const BlobLoadResult result = applyHostChunk(*bank, chunk.data(), int32_t(chunk.size()));
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.presetToSelect, 0);
    EXPECT_EQ(bank->presets[2].values[99], oldChunkValue(2, 99));
    EXPECT_EQ(bank->presets[2].values[100], 0.25f);
    EXPECT_TRUE(samePreset(bank->presets[3], before->presets[3]));
}

TEST(OldHostChunk, ForeignChunkIsReadAndItsBytesAreNotWritten) {
    Bytes chunk = oldChunk(2, 1, 4, 2, oldChunkValue);
    // Records start after the 32-byte head and are 40 bytes each: a 24-byte name and four floats.
    // This name fills all 24 bytes with no NUL.
    std::memcpy(chunk.data() + 32 + 40, "ABCDEFGHIJKLMNOPQRSTUVWX", 24);  // record 1: 24-byte name
    // Reverse every word except the names.
    auto reverse = [&](size_t at) {
        std::swap(chunk[at], chunk[at + 3]);
        std::swap(chunk[at + 1], chunk[at + 2]);
    };
    // The head's eight 32-bit words are reversed first, then each record's four floats.
    for (size_t at = 0; at < 32; at += 4) reverse(at);
    for (size_t r = 0; r < 2; ++r)
        for (size_t k = 0; k < 4; ++k) reverse(32 + r * 40 + 24 + 4 * k);
    // The copy proves the reader leaves the caller's foreign bytes as they were.
    const Bytes copy = chunk;
    auto bank = makeBank();
    const BlobLoadResult result = applyHostChunk(*bank, chunk.data(), int32_t(chunk.size()));
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.presetToSelect, 1);
    EXPECT_EQ(chunk, copy);
    EXPECT_EQ(bank->presets[1].values[3], oldChunkValue(1, 3));
    EXPECT_EQ(std::memcmp(bank->presets[1].name, "ABCDEFGHIJKLMNOPQRSTUVWX", 24), 0);
}

// Unlike the old preset item, the old chunk reports NaN and negative values on stderr. It limits
// 3.0 to 1.0 silently and keeps -0.0, which is not below zero.
TEST(OldHostChunk, BadValuesAreReportedAndBecomeZeroLargeOnesAreLimited) {
    const Bytes chunk = oldChunk(1, 0, 4, 1, [](int32_t, int32_t k) {
        const float v[] = {std::nanf(""), -0.5f, 3.0f, -0.0f};
        return v[k];
    });
    auto bank = makeBank();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(applyHostChunk(*bank, chunk.data(), int32_t(chunk.size())).accepted);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Invalid parameter NaN value nan on set of old chunk\n"
              "Invalid parameter 1 value -0.500000 on set of old chunk\n");
    EXPECT_EQ(bank->presets[0].values[0], 0.0f);
    EXPECT_EQ(bank->presets[0].values[1], 0.0f);
    EXPECT_EQ(bank->presets[0].values[2], 1.0f) << "values above the range are limited to it, as a host value";
    EXPECT_EQ(bank->presets[0].values[3], -0.0f);
}

}  // namespace
