// The bank a new effect builds from the factory table (no default bank in the registry): the names
// as the host reads them, cut to 23 characters where the table's name is longer, and the template
// that new programs start from.
#include <cstring>
#include <string>

#include "parameters/parameter_table.h"
#include "factory/factory_programs.h"
#include "tests/effect/effect_fixture.h"

using namespace tapestrine;

namespace {

using FactoryBankTest = EffectTest;

// The zeroed 64-byte buffer leaves room above the 23 characters the names are cut to, and it keeps
// the result terminated.
std::string hostName(VEK417* effect, VstInt32 index) {
    char text[64] = {};
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effGetProgramNameIndexed, index, 0, text, 0.0f);
    return text;
}

// The spot checks include names that are cut, for example index 180, whose 23 characters are all
// the host gets of a longer table name.
TEST_F(FactoryBankTest, TheHostReadsEachNameCutToTwentyThreeCharacters) {
    createEffect();
    const struct {
        int index;
        const char* name;
    } cases[] = {
        {0, "*init"},
        {1, "*init"},
        {13, "Bouncing of the Walls"},
        {144, "*init"},
        {151, "*init"},
        {180, "PF00-Mz-304-H3-4-5-6-FB"},
        {199, "PJ00-Roland301-H2-4-5-F"},
        {202, "CJ03-Roland301-H2-4-5-F"},
        {258, "CU09-Mz-Em2-H3-4-FB4"},
    };
    for (const auto& c : cases) EXPECT_EQ(hostName(effect, c.index), c.name) << c.index;
    // Every table name must be 3 to 24 characters, and the host must read its first 23, so only
    // 24-character names lose their last character. Exactly 40 names are that long.
    int cut = 0;
    for (int i = 0; i < kFactoryProgramCount; ++i) {
        const std::string full = factoryProgramName(i);
        ASSERT_GE(full.size(), 3u) << i;
        ASSERT_LE(full.size(), 24u) << i;
        EXPECT_EQ(hostName(effect, i), full.substr(0, 23)) << i;
        cut += full.size() == 24;
    }
    EXPECT_EQ(cut, 40);
}

// The comparisons are exact float equality: program 0 must be the parameter defaults bit for bit,
// and the template must copy program 0, name included.
TEST_F(FactoryBankTest, TheTemplateIsProgramZeroAndProgramZeroIsTheDefaults) {
    createEffect();
    const PresetBank* bank = effect->getPresetBank();
    ASSERT_NE(bank, nullptr);
    for (int32_t k = 0; k < kNumParams; ++k) {
        EXPECT_EQ(bank->presets[0].values[k], parameterDefault(k)) << parameterIndexName(k);
        EXPECT_EQ(bank->templatePreset.values[k], bank->presets[0].values[k]) << parameterIndexName(k);
    }
    EXPECT_STREQ(bank->templatePreset.name, "*init");
}

// memcmp compares every byte of all kNumParams values, so even a value that compares equal as a
// float but has different bits, such as -0.0 against 0.0, fails.
TEST_F(FactoryBankTest, EveryRecordHoldsItsProgramsValues) {
    createEffect();
    const PresetBank* bank = effect->getPresetBank();
    ASSERT_NE(bank, nullptr);
    float values[kNumParams];
    for (int i = 0; i < kFactoryProgramCount; ++i) {
        factoryProgramValues(i, values);
        EXPECT_EQ(std::memcmp(bank->presets[i].values, values, sizeof values), 0) << i;
    }
}

}  // namespace
