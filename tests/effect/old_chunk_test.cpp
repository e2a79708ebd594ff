// The older host chunk layout (head 0x01000000): what it fills, and the chunks it must refuse.
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/effect/effect_fixture.h"

using namespace tapestrine;

namespace {

constexpr uint32_t kId = 0x56343137u;  // "V417"

uint32_t reversed(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

float valueFor(int program, int k) {
    return float((program * 216 + k) % 1000) / 1000.0f;
}

// An old chunk of `programs` records with `values` floats each, written in machine order or, when
// foreign, with every word reversed (names stay as they are).
struct OldChunk {
    int32_t programs = 2;
    int32_t values = 216;
    uint32_t current = 1;
    bool foreign = false;
    std::string nameOfFirst = "First";

    std::vector<uint8_t> build() const {
        auto word = [&](uint32_t v) { return foreign ? reversed(v) : v; };
        std::vector<uint8_t> bytes(32 + size_t(programs) * (24 + 4 * size_t(values)), 0);
        const uint32_t head[8] = {word(0x01000000u), word(kId), word(uint32_t(programs)), word(current), 0, 0, 0, 0};
        std::memcpy(bytes.data(), head, sizeof head);
        for (int p = 0; p < programs; ++p) {
            uint8_t* record = bytes.data() + 32 + size_t(p) * (24 + 4 * size_t(values));
            const std::string name = p == 0 ? nameOfFirst : "Old " + std::to_string(p);
            std::memcpy(record, name.data(), name.size() < 24 ? name.size() : 24);
            for (int k = 0; k < values; ++k) {
                float v = valueFor(p, k);
                uint32_t bits;
                std::memcpy(&bits, &v, 4);
                bits = word(bits);
                std::memcpy(record + 24 + 4 * size_t(k), &bits, 4);
            }
        }
        return bytes;
    }
};

using OldChunkTest = EffectTest;

TEST_F(OldChunkTest, FillsTheBankAndSelectsTheStoredProgramInEitherByteOrder) {
    createEffect();
    for (bool foreign : {false, true}) {
        OldChunk layout;
        layout.programs = 300;
        layout.current = 5;
        layout.foreign = foreign;
        const std::vector<uint8_t> chunk = layout.build();
        // Applied twice: the second run must read the same bytes as the first.
        for (int run = 0; run < 2; ++run) {
            std::vector<uint8_t> given = chunk;
            ASSERT_EQ(dispatch(effSetChunk, 0, VstIntPtr(given.size()), given.data()), 0) << foreign << run;
            EXPECT_EQ(given, chunk) << "the host's bytes are never written";
            const PresetBank* bank = effect->getPresetBank();
            for (int p : {0, 1, 200, 258})
                for (int k : {0, 7, 100, 215}) EXPECT_EQ(bank->presets[p].values[k], valueFor(p, k)) << p << " " << k;
            EXPECT_STREQ(bank->presets[258].name, "Old 258");
            EXPECT_EQ(effect->getCurrentPresetIndex(), 5);
        }
    }
}

TEST_F(OldChunkTest, ShortRecordsKeepTheTemplateBehindTheirValues) {
    createEffect();
    effect->getPresetBank()->presets[1].values[150] = 0.875f;
    OldChunk layout;
    layout.values = 100;
    ASSERT_EQ(effect->setChunk(layout.build().data(), VstInt32(layout.build().size()), false), 0);
    const PresetBank* bank = effect->getPresetBank();
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(bank->presets[p].values[99], valueFor(p, 99));
        for (int k = 100; k < 216; ++k) EXPECT_EQ(bank->presets[p].values[k], bank->templatePreset.values[k]) << k;
    }
}

TEST_F(OldChunkTest, StoredProgramOutsideTheBankSelectsProgramZero) {
    createEffect();
    effect->selectPreset(4);
    OldChunk layout;
    layout.current = 300;
    const std::vector<uint8_t> chunk = layout.build();
    ASSERT_EQ(effect->setChunk(const_cast<uint8_t*>(chunk.data()), VstInt32(chunk.size()), false), 0);
    EXPECT_EQ(effect->getCurrentPresetIndex(), 0);
}

TEST_F(OldChunkTest, NameOfTwentyFourCharactersIsStoredWholeAndHandedOutShortened) {
    createEffect();
    OldChunk layout;
    layout.nameOfFirst = "ABCDEFGHIJKLMNOPQRSTUVWX";
    std::vector<uint8_t> chunk = layout.build();
    ASSERT_EQ(effect->setChunk(chunk.data(), VstInt32(chunk.size()), false), 0);
    EXPECT_EQ(std::memcmp(effect->getPresetBank()->presets[0].name, "ABCDEFGHIJKLMNOPQRSTUVWX", 24), 0);
    char buffer[32];
    std::memset(buffer, 0x55, sizeof buffer);
    dispatch(effGetProgramNameIndexed, 0, 0, buffer);
    EXPECT_STREQ(buffer, "ABCDEFGHIJKLMNOPQRSTUVW");
    EXPECT_EQ(buffer[24], 0x55);
}

TEST_F(OldChunkTest, BadValuesBecomeZeroWithAMessageAndLargeOnesStay) {
    createEffect();
    OldChunk layout;
    std::vector<uint8_t> chunk = layout.build();
    auto putValue = [&](int program, int k, float v) {
        std::memcpy(chunk.data() + 32 + size_t(program) * (24 + 4 * 216) + 24 + 4 * size_t(k), &v, 4);
    };
    putValue(0, 3, std::nanf(""));
    putValue(0, 4, -0.5f);
    putValue(0, 7, 18.0f);
    testing::internal::CaptureStderr();
    ASSERT_EQ(effect->setChunk(chunk.data(), VstInt32(chunk.size()), false), 0);
    const std::string messages = testing::internal::GetCapturedStderr();
    const Preset& program = effect->getPresetBank()->presets[0];
    EXPECT_EQ(program.values[3], 0.0f);
    EXPECT_EQ(program.values[4], 0.0f);
    EXPECT_EQ(program.values[7], 18.0f);
    EXPECT_NE(messages.find("Invalid parameter NaN value"), std::string::npos) << messages;
    EXPECT_NE(messages.find("Invalid parameter 4 value -0.500000 on set of old chunk\n"), std::string::npos)
        << messages;
}

// Every one of these is refused with the bank and the current program exactly as they were.
TEST_F(OldChunkTest, HostileChunksAreRefusedWithoutAChange) {
    createEffect();
    effect->selectPreset(7);
    effect->getPresetBank()->presets[0].values[5] = 0.3125f;
    const PresetBank before = *effect->getPresetBank();

    auto withCount = [](int32_t count, size_t size) {
        OldChunk layout;
        std::vector<uint8_t> bytes = layout.build();
        std::memcpy(bytes.data() + 8, &count, 4);
        bytes.resize(size);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"shorter than its head", withCount(2, 31)},      {"head only, no program", withCount(0, 32)},
        {"negative program count", withCount(-1, 2000)},  {"lowest program count", withCount(INT_MIN, 2000)},
        {"value count negative", withCount(1, 32 + 10)},  {"name past the bytes", withCount(1, 32 + 21)},
        {"huge program count", withCount(INT_MAX, 2000)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        const std::vector<uint8_t> copy = bytes;
        EXPECT_EQ(effect->setChunk(bytes.data(), VstInt32(bytes.size()), false), -1) << c.what;
        EXPECT_EQ(effect->setOldChunk(bytes.data(), VstInt32(bytes.size()), false, false), -1) << c.what;
        EXPECT_EQ(bytes, copy) << c.what;
        EXPECT_EQ(std::memcmp(before.presets, effect->getPresetBank()->presets, sizeof before.presets), 0) << c.what;
        EXPECT_EQ(effect->getCurrentPresetIndex(), 7) << c.what;
    }
}

}  // namespace
