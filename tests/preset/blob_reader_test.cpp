// How the bank and preset readers treat sparse blobs, skipped records and stored indexes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "preset/save_format.h"
#include "tests/preset/blob_test_support.h"

using namespace tapestrine;

using namespace blobtest;

namespace {

// Kind bytes for bank and preset blobs, as the writers put them at header offset 4.
constexpr uint8_t kBank = 0x38;
constexpr uint8_t kPreset = 0x22;

// These load the whole vector with the reader's default byte-order handling, without the flag that
// reverses it.
BlobLoadResult loadBank(PresetBank& bank, const Bytes& blob) {
    return loadBankData(bank, blob.data(), blob.size());
}
BlobLoadResult loadPreset(PresetBank& bank, const Bytes& blob) {
    return loadPresetData(bank, blob.data(), blob.size());
}

TEST(BankReader, SparseBankChangesOnlyTheNamedProgram) {
    // The header's current program is 9; one name record and three value records follow, all for
    // program 5.
    const Bytes blob =
        BlobBuilder(kBank, 9).name(5, "Sparse").value(5, 0, 0.5f).value(5, 7, 12.0f).value(5, 215, 1.0f).finish();
    auto bank = makeBank();
    const auto before = makeBank();
    const BlobLoadResult result = loadBank(*bank, blob);
    ASSERT_TRUE(result.accepted);
    // presetToSelect is the stored current program, not the program that the records changed.
    EXPECT_EQ(result.presetToSelect, 9);

    // A name record makes the program start again from the template: its name is cleared to 24
    // zero bytes before the new text, and each value without a record takes the template's 0.25.
    Preset expected = before->templatePreset;
    std::memset(expected.name, 0, 24);
    std::strcpy(expected.name, "Sparse");
    expected.values[0] = 0.5f;
    expected.values[7] = 12.0f;
    expected.values[215] = 1.0f;
    EXPECT_TRUE(samePreset(bank->presets[5], expected));
    // Putting program 5 back from the copy lets one whole-bank compare show that nothing else
    // changed, the template and the current index included.
    bank->presets[5] = before->presets[5];
    EXPECT_TRUE(sameBank(*bank, *before));
}

TEST(BankReader, ValueRecordsWithoutANameRecordKeepTheRestOfTheProgram) {
    const Bytes blob = BlobBuilder(kBank, 0).value(8, 3, 0.125f).finish();
    auto bank = makeBank();
    const auto before = makeBank();
    ASSERT_TRUE(loadBank(*bank, blob).accepted);
    // Without a name record, the program keeps its own name and values, and only parameter 3
    // changes.
    Preset expected = before->presets[8];
    expected.values[3] = 0.125f;
    EXPECT_TRUE(samePreset(bank->presets[8], expected));
}

TEST(BankReader, RecordsItCannotPlaceArePassedOver) {
    // Unknown preset index, unknown type, unknown parameter: all skipped, the rest is read.
    const Bytes blob = BlobBuilder(kBank, 1)
                           .name(259, "Nowhere")
                           .value(0xFFFFFFFFu, 0, 0.5f)
                           .record(2, 20, 4, Bytes(20, 0))
                           .record(77, 0, 4, {})
                           .value(4, 216, 0.5f)
                           .value(4, 1, 0.0625f)
                           .finish();
    auto bank = makeBank();
    const auto before = makeBank();
    ASSERT_TRUE(loadBank(*bank, blob).accepted);
    // The name record for program 259 was skipped too, so no program was reset to the template;
    // only the last record lands.
    EXPECT_EQ(bank->presets[4].values[1], 0.0625f);
    bank->presets[4].values[1] = before->presets[4].values[1];
    EXPECT_TRUE(sameBank(*bank, *before));
}

TEST(BankReader, StoredCurrentProgramOutsideTheBankSelectsProgramZero) {
    // These run from one past the last program up to the top bit set; 259 programs means indexes 0
    // to 258.
    for (uint32_t stored : {259u, 300u, 0xFFFFFFFFu, 0x80000000u}) {
        auto bank = makeBank();
        const Bytes blob = BlobBuilder(kBank, stored).finish();
        const BlobLoadResult result = loadBank(*bank, blob);
        ASSERT_TRUE(result.accepted) << stored;
        EXPECT_EQ(result.presetToSelect, 0) << stored;
    }
}

TEST(BankReader, BankWithoutRecordsChangesNothingAndSelectsItsCurrentProgram) {
    auto bank = makeBank();
    const auto before = makeBank();
    // 258, the last program, is kept as stored and returned for selection.
    const BlobLoadResult result = loadBank(*bank, BlobBuilder(kBank, 258).finish());
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.presetToSelect, 258);
    EXPECT_TRUE(sameBank(*bank, *before));
}

TEST(BankReader, BytesBehindTheRecordsAreIgnored) {
    Bytes blob = BlobBuilder(kBank, 2).value(2, 2, 0.5f).finish();
    // The 100 bytes after the records do not stop the blob being accepted, and the record before
    // them is still applied.
    blob.insert(blob.end(), 100, 0xFF);
    auto bank = makeBank();
    ASSERT_TRUE(loadBank(*bank, blob).accepted);
    EXPECT_EQ(bank->presets[2].values[2], 0.5f);
}

TEST(PresetReader, RecordsGoToTheCurrentProgramWhateverTheirPresetIndex) {
    // The records name programs 7 and 200, yet each of them goes to program 42.
    const Bytes blob = BlobBuilder(kPreset).name(7, "Seven").value(7, 10, 0.5f).value(200, 11, 0.25f).finish();
    auto bank = makeBank();  // current 42
    const auto before = makeBank();
    const BlobLoadResult result = loadPreset(*bank, blob);
    ASSERT_TRUE(result.accepted);
    // A preset load selects the bank's current program, which makeBank sets to 42.
    EXPECT_EQ(result.presetToSelect, 42);
    EXPECT_EQ(nameOf(bank->presets[42]), "Seven");
    EXPECT_EQ(bank->presets[42].values[10], 0.5f);
    EXPECT_EQ(bank->presets[42].values[11], 0.25f);
    // Value 12 had no record, so it holds the template's 0.25 and not program 42's old value.
    EXPECT_EQ(bank->presets[42].values[12], 0.25f) << "values without a record come from the template";
    EXPECT_TRUE(samePreset(bank->presets[7], before->presets[7]));
}

TEST(PresetReader, PresetWithoutRecordsBecomesTheTemplate) {
    auto bank = makeBank();
    const BlobLoadResult result = loadPreset(*bank, BlobBuilder(kPreset).finish());
    ASSERT_TRUE(result.accepted);
    // With no name record, the name also comes from the template, so the whole program matches it
    // byte for byte.
    EXPECT_TRUE(samePreset(bank->presets[42], bank->templatePreset));
}

TEST(PresetReader, UnknownParameterIsSkippedWithoutACheckButABankReportsIt) {
    const float nan = std::nanf("");
    auto bank = makeBank();
    const auto before = makeBank();
    // Capturing stderr shows whether a diagnostic is printed for the out-of-range parameter 300.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(loadPreset(*bank, BlobBuilder(kPreset).name(0, "P").value(0, 300, nan).finish()).accepted);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    auto other = makeBank();
    // The same record in a bank blob is reported with its parameter, its value, the program index
    // and the program's current name, Prog 6.
    ASSERT_TRUE(loadBank(*other, BlobBuilder(kBank).value(6, 300, nan).finish()).accepted);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Invalid parameter 300 value NaN on load of bank, preset 6 Prog 6\n");
    // The reported record is not applied either: the bank stays as it was.
    EXPECT_TRUE(sameBank(*other, *before));
}

TEST(Readers, KindsAreKeptApart) {
    const auto source = makeBank();
    const Bytes bankBlob = writeBank(*source);
    const Bytes presetBlob = writePreset(*source);
    float cc[216] = {};
    Bytes midi(6953);
    // The MIDI map writer returns the bytes written, which must fill the 6953-byte buffer.
    ASSERT_EQ(writeMidiMapBlob(cc, 0.0f, midi.data(), midi.size()), midi.size());
    auto bank = makeOtherBank();
    const auto before = makeOtherBank();
    // Each reader refuses a blob whose kind byte is not its own, and after four refused loads the
    // bank is unchanged.
    EXPECT_FALSE(loadBankData(*bank, presetBlob.data(), presetBlob.size()).accepted);
    EXPECT_FALSE(loadBankData(*bank, midi.data(), midi.size()).accepted);
    EXPECT_FALSE(loadPresetData(*bank, bankBlob.data(), bankBlob.size()).accepted);
    EXPECT_FALSE(loadPresetData(*bank, midi.data(), midi.size()).accepted);
    EXPECT_TRUE(sameBank(*bank, *before));
}

}  // namespace
