// Value checks of the writers and readers: which values are replaced, and the exact lines on
// standard error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "preset/save_format.h"
#include "tests/preset/blob_test_support.h"

using namespace tapestrine;

using namespace blobtest;

namespace {

enum class Path { kSaveBank, kLoadBank, kSavePreset, kLoadPreset };

struct Case {
    const char* label;
    Path path;
    int parameter;
    float value;
    float stored;         // what ends up in the blob (save) or in the bank (load)
    const char* message;  // the whole stderr output
};

const float kNan = std::nanf("");
const float kInf = INFINITY;

// Save paths report programs 5 (bank) and 42 (current); load paths read a value record for
// program 5 (bank) or the current program 42 after a name record "Loaded" (preset).
const Case kCases[] = {
    {"NaN", Path::kSaveBank, 3, kNan, 0.0f, "Invalid parameter 3 value NaN on save of bank, preset 5 Prog 5\n"},
    {"negative", Path::kSaveBank, 3, -0.5f, 0.0f,
     "Invalid parameter 3 value -0.500000 (< 0.0) on save of bank, preset 5 Prog 5\n"},
    {"NaN", Path::kLoadBank, 3, kNan, 0.0f, "Invalid parameter 3 value NaN on load of bank, preset 5 Prog 5\n"},
    {"negative", Path::kLoadBank, 3, -0.5f, 0.0f,
     "Invalid parameter 3 value -0.500000 (< 0.0) on load of bank, preset 5 Prog 5\n"},
    {"NaN", Path::kSavePreset, 3, kNan, 0.0f, "Invalid parameter 3 value NaN on save, preset: 42 Prog 42\n"},
    {"negative", Path::kSavePreset, 3, -0.5f, 0.0f,
     "Invalid parameter 3 value -0.500000 on save, preset: 42 Prog 42\n"},
    {"NaN", Path::kLoadPreset, 3, kNan, 0.0f, "Invalid parameter 3 value NaN on load, preset: 42 Loaded\n"},
    {"negative", Path::kLoadPreset, 3, -0.5f, 0.0f, "Invalid parameter 3 value -0.500000 on load, preset: 42 Loaded\n"},
    // Infinities are refused like NaN, with its message, on every path.
    {"+inf", Path::kSaveBank, 3, kInf, 0.0f, "Invalid parameter 3 value NaN on save of bank, preset 5 Prog 5\n"},
    {"+inf", Path::kLoadBank, 3, kInf, 0.0f, "Invalid parameter 3 value NaN on load of bank, preset 5 Prog 5\n"},
    {"-inf", Path::kLoadBank, 7, -kInf, 0.0f, "Invalid parameter 7 value NaN on load of bank, preset 5 Prog 5\n"},
    {"+inf", Path::kSavePreset, 3, kInf, 0.0f, "Invalid parameter 3 value NaN on save, preset: 42 Prog 42\n"},
    {"+inf", Path::kLoadPreset, 192, kInf, 0.0f, "Invalid parameter 192 value NaN on load, preset: 42 Loaded\n"},
    // Values above a parameter's range are limited to it on loading, silently, as a host value is.
    {"2.0", Path::kLoadBank, 3, 2.0f, 1.0f, ""},
    {"1e30", Path::kLoadBank, 50, 1e30f, 1.0f, ""},
    {"ZoomDel 30", Path::kLoadBank, 7, 30.0f, 18.0f, ""},
    {"ModeFB 5", Path::kLoadPreset, 192, 5.0f, 2.0f, ""},
    {"1e30", Path::kLoadPreset, 215, 1e30f, 1.0f, ""},
};

// Values every path takes unchanged and silently: -0.0 is not below 0.0, and ZoomDel (7) and
// ModeFB (192) hold values above 1.
const struct {
    const char* label;
    int parameter;
    float value;
} kCleanValues[] = {{"minus zero", 3, -0.0f}, {"ZoomDel 18", 7, 18.0f}, {"ModeFB 2", 192, 2.0f}, {"one", 4, 1.0f}};

// Runs `path` with `value` at `parameter`; answers the stored value and fills the stderr text.
float run(Path path, int parameter, float value, std::string& err) {
    auto bank = makeBank();
    testing::internal::CaptureStderr();
    float stored = kNan;
    switch (path) {
        case Path::kSaveBank: {
            bank->presets[5].values[parameter] = value;
            const Bytes blob = writeBank(*bank);
            stored = f32At(blob, 41 + 5 * (168 + 216 * 32) + 168 + 32 * size_t(parameter) + 24);
            EXPECT_TRUE(std::memcmp(&bank->presets[5].values[parameter], &value, 4) == 0) << "the bank keeps it";
            break;
        }
        case Path::kSavePreset: {
            bank->presets[42].values[parameter] = value;
            const Bytes blob = writePreset(*bank);
            stored = f32At(blob, 41 + 168 + 32 * size_t(parameter) + 24);
            break;
        }
        case Path::kLoadBank: {
            const Bytes blob = BlobBuilder(0x38).value(5, uint32_t(parameter), value).finish();
            EXPECT_TRUE(loadBankData(*bank, blob.data(), blob.size()).accepted);
            stored = bank->presets[5].values[parameter];
            break;
        }
        case Path::kLoadPreset: {
            const Bytes blob = BlobBuilder(0x22).name(0, "Loaded").value(0, uint32_t(parameter), value).finish();
            EXPECT_TRUE(loadPresetData(*bank, blob.data(), blob.size()).accepted);
            stored = bank->presets[42].values[parameter];
            break;
        }
    }
    err = testing::internal::GetCapturedStderr();
    return stored;
}

TEST(ValueChecks, BadValuesAreReportedAndReplaced) {
    for (const Case& c : kCases) {
        std::string err;
        const float stored = run(c.path, c.parameter, c.value, err);
        EXPECT_EQ(stored, c.stored) << c.label << " path " << int(c.path);
        EXPECT_EQ(err, c.message) << c.label << " path " << int(c.path);
    }
}

TEST(ValueChecks, ValidValuesPassUnchangedAndSilently) {
    for (Path path : {Path::kSaveBank, Path::kLoadBank, Path::kSavePreset, Path::kLoadPreset}) {
        for (const auto& c : kCleanValues) {
            std::string err;
            const float stored = run(path, c.parameter, c.value, err);
            EXPECT_EQ(std::memcmp(&stored, &c.value, 4), 0) << c.label << " path " << int(path);
            EXPECT_EQ(err, "") << c.label << " path " << int(path);
        }
    }
}

TEST(ValueChecks, NameIsPrintedAsTextAndNeverBeyondItsBytes) {
    auto bank = makeBank();
    std::memcpy(bank->presets[5].name, "100%d %s%n full to 24 ch", 24);  // 24 bytes, no NUL
    bank->presets[5].values[0] = -1.0f;
    testing::internal::CaptureStderr();
    writeBank(*bank);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Invalid parameter 0 value -1.000000 (< 0.0) on save of bank, preset 5 100%d %s%n full to 24 ch\n");
}

TEST(ValueChecks, MidiMapReplacesValuesOutsideZeroToOne) {
    float cc[216];
    for (float& v : cc) v = 0.5f;
    cc[1] = kNan;
    cc[2] = -0.25f;
    cc[3] = 1.5f;
    cc[4] = 1.0f;
    cc[5] = -0.0f;
    Bytes blob(6953);
    testing::internal::CaptureStderr();
    ASSERT_EQ(writeMidiMapBlob(cc, 0.0f, blob.data(), blob.size()), 6953u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Invalid parameter NaN value nan on save of MIDI\n"
              "Invalid parameter 2 value -0.250000 on save of MIDI\n"
              "Invalid parameter 3 value 1.500000 on save of MIDI\n");
    const float expected[] = {0.5f, 1.0f, 1.0f, 1.0f, 1.0f, -0.0f};
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(f32At(blob, 41 + 32 * k + 24), expected[k]) << k;
}

}  // namespace
