// Exact layouts of the blobs and the host chunk as written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "preset/save_format.h"
#include "tests/preset/blob_test_support.h"

using namespace tapestrine;

using namespace blobtest;

namespace {

// The header fields that differ between the bank, preset and MIDI map blobs; every other header
// word is checked as a constant.
struct HeaderExpectation {
    uint8_t kind;
    uint32_t numRecords;
    uint32_t currentPreset;
    uint32_t recordsSize;
};

// Checks the 41-byte header: the ID word at 0, the kind byte at 4, then nine four-byte words at
// offsets 5 to 37. Words are read in the machine's order, so this only fits blobs written
// natively.
void expectHeader(const Bytes& blob, const HeaderExpectation& e) {
    ASSERT_GE(blob.size(), 41u);
    // "V417" with its first character in the most significant byte, in the machine's order.
    EXPECT_EQ(u32At(blob, 0), 0x56343137u);
    EXPECT_EQ(blob[4], e.kind);
    EXPECT_EQ(u32At(blob, 5), 0x02000000u);
    // This word is 216 for every kind, the same as the number of value records in a full program.
    EXPECT_EQ(u32At(blob, 9), 216u);
    EXPECT_EQ(u32At(blob, 13), e.numRecords);
    EXPECT_EQ(u32At(blob, 17), e.currentPreset);
    EXPECT_EQ(u32At(blob, 21), e.recordsSize);
    EXPECT_EQ(u32At(blob, 25), 13u);
    for (size_t o = 29; o < 41; o += 4) EXPECT_EQ(u32At(blob, o), 0u) << "reserved word at " << o;
    // recordsSize counts only the record bytes, so the blob is 41 bytes longer; for one program
    // that is 41 + 7080 = 7121.
    EXPECT_EQ(blob.size(), 41u + e.recordsSize);
}

// Checks one program's records (name record, then 216 value records) starting at `at`.
size_t expectProgramRecords(const Bytes& blob, size_t at, const Preset& preset, uint32_t presetIndex) {
    // A name record's head is type 0, body size 156 and the program's index. The 24 name bytes are
    // compared raw, so a name without a NUL still matches.
    EXPECT_EQ(u32At(blob, at), 0u);
    EXPECT_EQ(u32At(blob, at + 4), 156u);
    EXPECT_EQ(u32At(blob, at + 8), presetIndex);
    EXPECT_EQ(std::memcmp(blob.data() + at + 12, preset.name, 24), 0);
    // The 132 body bytes after the name must be zero; only the first nonzero one is reported, to
    // keep the output short.
    for (size_t o = 24; o < 156; ++o) {
        if (blob[at + 12 + o] != 0) {
            ADD_FAILURE() << "reserved name byte " << o << " of preset " << presetIndex;
            break;
        }
    }
    // The 12-byte head and the 156-byte body put the first value record 168 bytes on.
    at += 168;
    for (uint32_t k = 0; k < 216; ++k, at += 32) {
        // Each value record is 32 bytes: type 1, body size 20, program index, parameter index, two
        // zero words, the float value and a closing zero word. They are checked together so a bad
        // program gives one message.
        const bool ok = u32At(blob, at) == 1 && u32At(blob, at + 4) == 20 && u32At(blob, at + 8) == presetIndex &&
                        u32At(blob, at + 12) == k && u32At(blob, at + 16) == 0 && u32At(blob, at + 20) == 0 &&
                        f32At(blob, at + 24) == preset.values[k] && u32At(blob, at + 28) == 0;
        if (!ok) {
            ADD_FAILURE() << "value record " << k << " of preset " << presetIndex << " at " << at;
            // Returning at the failing record ends the walk, so the caller's end-offset check
            // fails as well.
            return at;
        }
    }
    return at;
}

TEST(BlobLayout, BankBlobHoldsEveryProgramInOrder) {
    const auto bank = makeBank();
    const Bytes blob = writeBank(*bank);
    // There are 259 programs of 168 + 216 × 32 = 7080 bytes each, which gives 1833720 record
    // bytes, plus the 41-byte header.
    ASSERT_EQ(blob.size(), 1833761u);
    // 259 × 217 = 56203 records, one name and 216 values per program; 42 is the current program
    // that makeBank sets.
    expectHeader(blob, {0x38, 56203, 42, 1833720});
    size_t at = 41;
    for (int p = 0; p < kNumPresets; ++p) at = expectProgramRecords(blob, at, bank->presets[p], uint32_t(p));
    EXPECT_EQ(at, blob.size());
}

TEST(BlobLayout, PresetBlobHoldsTheCurrentProgramWithPresetIndexZero) {
    const auto bank = makeBank();
    const Bytes blob = writePreset(*bank);
    ASSERT_EQ(blob.size(), 7121u);
    expectHeader(blob, {0x22, 217, 0, 7080});
    // The records are those of program 42, the current one, yet they carry index 0, as does the
    // header's current-program word.
    EXPECT_EQ(expectProgramRecords(blob, 41, bank->presets[42], 0), blob.size());
}

TEST(BlobLayout, MidiMapBlobHoldsOneAssignmentPerParameter) {
    float cc[216];
    for (int k = 0; k < 216; ++k) cc[k] = float(k % 5) / 4.0f;
    // The buffer has 16 spare bytes; the writer must still report only the 6953 bytes it wrote,
    // and they are cut off before expectHeader needs an exact size.
    Bytes blob(6953 + 16, 0xEE);
    ASSERT_EQ(writeMidiMapBlob(cc, 0.0f, blob.data(), blob.size()), 6953u);
    blob.resize(6953);
    expectHeader(blob, {0x0D, 216, 0, 6912});
    for (uint32_t k = 0; k < 216; ++k) {
        const size_t at = 41 + 32 * k;
        // MIDI map records are type 2 with program index 0: the parameter index sits at +12, the
        // assignment at +24 and the channel value at +28.
        EXPECT_EQ(u32At(blob, at), 2u);
        EXPECT_EQ(u32At(blob, at + 4), 20u);
        EXPECT_EQ(u32At(blob, at + 8), 0u);
        EXPECT_EQ(u32At(blob, at + 12), k);
        EXPECT_EQ(f32At(blob, at + 24), cc[k]);
        EXPECT_EQ(f32At(blob, at + 28), 0.0f);
    }
}

TEST(BlobLayout, MidiChannelValueIsLimitedToOne) {
    const struct {
        float given;
        float written;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {-1.0f, 1.0f}, {std::nanf(""), 1.0f}};
    float cc[216] = {};
    for (const auto& c : cases) {
        Bytes blob(6953);
        ASSERT_EQ(writeMidiMapBlob(cc, c.given, blob.data(), blob.size()), 6953u);
        // The first record and the last one (41 + 32 × 215) are both checked, since each record
        // carries the channel value.
        EXPECT_EQ(f32At(blob, 41 + 28), c.written) << "given " << c.given;
        EXPECT_EQ(f32At(blob, 41 + 32 * 215 + 28), c.written) << "given " << c.given;
    }
}

TEST(BlobLayout, HostChunkIsHeadThenBankBlobAndClearsTheRestOfTheBuffer) {
    const auto bank = makeBank();
    Bytes buffer(1833769 + 100, 0xAA);
    ASSERT_EQ(buildHostChunk(*bank, buffer.data(), buffer.size()), 1833769u);
    // The 8-byte head holds the word 0x02000000 and then the unique ID, the opposite order to the
    // blob's own header, which starts with the ID.
    EXPECT_EQ(u32At(buffer, 0), 0x02000000u);
    EXPECT_EQ(u32At(buffer, 4), 0x56343137u);
    const Bytes blob = writeBank(*bank);
    EXPECT_EQ(std::memcmp(buffer.data() + 8, blob.data(), blob.size()), 0);
    // Every byte past the chunk is set to zero, not left as 0xAA.
    for (size_t i = 1833769; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0) << "byte " << i;
}

TEST(BlobLayout, WritersRefuseABufferTooSmallAndWriteNothing) {
    const auto bank = makeBank();
    Bytes buffer(1833768, 0xAA);
    float cc[216] = {};
    // Each writer gets a length one byte short of what it needs: 1833761, 7121, 6953 and 1833769.
    EXPECT_EQ(writeBankBlob(*bank, buffer.data(), 1833760), 0u);
    EXPECT_EQ(writePresetBlob(*bank, buffer.data(), 7120), 0u);
    EXPECT_EQ(writeMidiMapBlob(cc, 0.0f, buffer.data(), 6952), 0u);
    EXPECT_EQ(buildHostChunk(*bank, buffer.data(), buffer.size()), 0u);
    // A null buffer is refused even when the length given leaves room to spare.
    EXPECT_EQ(writeBankBlob(*bank, nullptr, 1u << 22), 0u);
    // Sampling every 4099th byte shows that the refused writers left the 0xAA fill alone.
    for (size_t i = 0; i < buffer.size(); i += 4099) ASSERT_EQ(buffer[i], 0xAA);
}

TEST(BlobLayout, ParametersNotStoredAreLeftOut) {
    const auto bank = makeBank();
    ParameterSet stored = allParameters();
    stored.reset(0);
    stored.reset(100);
    // With parameters 0 and 100 left out, each program holds 214 value records: 168 + 214 × 32 =
    // 7016 bytes, times 259 programs, plus the header.
    const size_t expected = 41 + 259 * (168 + 214 * 32);
    ASSERT_EQ(bankBlobSize(stored), expected);
    Bytes blob(expected);
    ASSERT_EQ(writeBankBlob(*bank, blob.data(), blob.size(), stored), expected);
    EXPECT_EQ(u32At(blob, 13), 259u * 215u);
    // Program 0: name record, then parameters 1..99, 101..215.
    EXPECT_EQ(u32At(blob, 41 + 168 + 12), 1u);
    // The 100th value record (index 99) holds parameter 101, because 100 is skipped.
    EXPECT_EQ(u32At(blob, 41 + 168 + 99 * 32 + 12), 101u);
    // Offset +8 is the program index of the name record that follows program 0's 214 values.
    EXPECT_EQ(u32At(blob, 41 + 168 + 214 * 32 + 8), 1u) << "program 1 starts behind 214 values";
}

}  // namespace
