// The program store behind the host's single program: selection, names, and the host chunk head.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/effect/effect_fixture.h"

using namespace tapestrine;

namespace {

// Records every value the preset system pushes through the effect's setParameter slot. Calls the
// effect makes into the same slot while applying a value (derived changes) are not pushes.
class ProbeEffect : public VEK417 {
public:
    explicit ProbeEffect(audioMasterCallback audioMaster) : VEK417(audioMaster, makeVEK417Editor) {}
    struct Push {
        VstInt32 index;
        float value;
        bool applying;
    };
    void setParameter(VstInt32 index, float value) override {
        if (recording && depth == 0) pushes.push_back({index, value, isApplyingPreset()});
        ++depth;
        VEK417::setParameter(index, value);
        --depth;
    }
    bool recording = false;
    int depth = 0;
    std::vector<Push> pushes;
};

using ProgramStoreTest = EffectTest;

TEST_F(ProgramStoreTest, SelectPresetPushesEveryValueThenTellsTheHostInOrder) {
    ProbeEffect* probe = new ProbeEffect(host.callback());
    effect = probe;
    Preset& program = probe->getPresetBank()->presets[3];
    for (int k = 0; k < kPresetValueCount; ++k) program.values[k] = float(k) / 1000.0f;

    size_t updatesAtSleep = 99, pushesAtSleep = 0;
    clock.onSleep = [&](uint32_t) {
        updatesAtSleep = host.count(audioMasterUpdateDisplay);
        pushesAtSleep = probe->pushes.size();
    };
    clock.sleeps.clear();
    host.clear();
    probe->recording = true;
    probe->selectPreset(3);
    probe->recording = false;

    ASSERT_EQ(probe->pushes.size(), 216u);
    for (int k = 0; k < 216; ++k) {
        EXPECT_EQ(probe->pushes[k].index, k);
        EXPECT_EQ(probe->pushes[k].value, float(k) / 1000.0f) << k;
        EXPECT_TRUE(probe->pushes[k].applying) << k;
    }
    EXPECT_FALSE(probe->isApplyingPreset());
    // Applying stores nothing back into the program.
    for (int k = 0; k < kPresetValueCount; ++k) EXPECT_EQ(program.values[k], float(k) / 1000.0f);

    const std::vector<HostCall> calls = host.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].opcode, audioMasterUpdateDisplay);
    EXPECT_EQ(calls[1].opcode, audioMasterUpdateDisplay);
    EXPECT_EQ(calls[2].opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls[2].index, 0);
    EXPECT_EQ(calls[3].opcode, audioMasterEndEdit);
    EXPECT_EQ(calls[3].index, 0);
    // One 150 ms pause, after all pushes and between the two display updates.
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{150});
    EXPECT_EQ(pushesAtSleep, 216u);
    EXPECT_EQ(updatesAtSleep, 1u);

    EXPECT_EQ(probe->getCurrentPresetIndex(), 3);
    EXPECT_EQ(dispatch(effGetProgram), 0);
}

TEST_F(ProgramStoreTest, HostSeesOneProgramAndItsChangesAreIgnored) {
    createEffect();
    EXPECT_EQ(dispatch(effGetProgram), 0);
    EXPECT_EQ(effect->getCurrentPresetIndex(), 0);
    host.clear();
    dispatch(effSetProgram, 0, 5);
    EXPECT_EQ(effect->getCurrentPresetIndex(), 0);
    EXPECT_EQ(dispatch(effGetProgram), 0);
    EXPECT_EQ(host.calls().size(), 0u);
}

TEST_F(ProgramStoreTest, StoredValuesOutsideTheParametersAnswerMinusOne) {
    createEffect();
    CPresetSystemEffect* store = effect;
    EXPECT_EQ(store->CPresetSystemEffect::getParameter(216), -1.0f);
    EXPECT_EQ(store->CPresetSystemEffect::getParameter(-1), -1.0f);
    const Preset before = *effect->getCurrentPreset();
    store->CPresetSystemEffect::setParameter(216, 0.5f);
    store->CPresetSystemEffect::setParameter(-1, 0.5f);
    EXPECT_EQ(std::memcmp(&before, effect->getCurrentPreset(), sizeof before), 0);
    store->CPresetSystemEffect::setParameter(215, 0.5f);
    EXPECT_EQ(store->CPresetSystemEffect::getParameter(215), 0.5f);
}

// The host's name buffer holds 24 bytes: at most 23 characters and a NUL reach it, whatever the
// length of the name it gave.
TEST_F(ProgramStoreTest, ProgramNamesNeverExceedTwentyThreeCharacters) {
    createEffect();
    const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";  // 30 characters
    for (size_t length : {22u, 23u, 24u, 30u}) {
        std::string name = full.substr(0, length);
        std::vector<char> given(name.begin(), name.end());
        given.push_back('\0');
        dispatch(effSetProgramName, 0, 0, given.data());

        char buffer[40];
        std::memset(buffer, 0x55, sizeof buffer);
        dispatch(effGetProgramName, 0, 0, buffer);
        EXPECT_EQ(std::string(buffer), full.substr(0, length < 23 ? length : 23)) << length;
        for (size_t i = 24; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0x55) << length << " byte " << i;

        std::memset(buffer, 0x55, sizeof buffer);
        EXPECT_EQ(dispatch(effGetProgramNameIndexed, 0, 0, buffer), 1);
        EXPECT_EQ(std::string(buffer), full.substr(0, length < 23 ? length : 23)) << length;
        for (size_t i = 24; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0x55) << length << " byte " << i;
    }
}

TEST_F(ProgramStoreTest, IndexedNamesCoverTheWholeBankAndNothingElse) {
    createEffect();
    struct Case {
        VstInt32 index;
        const char* name;
    };
    const Case cases[] = {
        {0, "*init"},
        {13, "Bouncing of the Walls"},
        {180, "PF00-Mz-304-H3-4-5-6-FB"},  // 24 characters in the table, 23 stored
        {258, "CU09-Mz-Em2-H3-4-FB4"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::memset(buffer, 0x55, sizeof buffer);
        EXPECT_EQ(dispatch(effGetProgramNameIndexed, c.index, 0, buffer), 1) << c.index;
        EXPECT_STREQ(buffer, c.name);
    }
    for (VstInt32 index : {259, -1, 100000}) {
        char buffer[32];
        std::memset(buffer, 0x55, sizeof buffer);
        EXPECT_FALSE(effect->getProgramNameIndexed(0, index, buffer)) << index;
        for (char c : buffer) EXPECT_EQ(c, 0x55) << index;
        EXPECT_EQ(dispatch(effGetProgramNameIndexed, index, 0, buffer), 0) << index;
    }
}

TEST_F(ProgramStoreTest, RenamingWithoutANameOnlyUpdatesTheDisplay) {
    createEffect();
    const Preset before = *effect->getCurrentPreset();
    host.clear();
    effect->setCurrentPresetName(nullptr);
    EXPECT_EQ(std::memcmp(&before, effect->getCurrentPreset(), sizeof before), 0);
    EXPECT_EQ(host.count(audioMasterUpdateDisplay), 1u);
    effect->setCurrentPresetName("Renamed");
    EXPECT_STREQ(effect->getCurrentPreset()->name, "Renamed");
}

TEST_F(ProgramStoreTest, TemplateIsProgramZeroAfterConstruction) {
    createEffect();
    const PresetBank* bank = effect->getPresetBank();
    EXPECT_EQ(std::memcmp(&bank->templatePreset, &bank->presets[0], sizeof(Preset)), 0);
    effect->getPresetBank()->presets[4].values[0] = 0.25f;
    effect->resetPresetToTemplate(4);
    EXPECT_EQ(std::memcmp(&bank->templatePreset, &bank->presets[4], sizeof(Preset)), 0);
}

TEST_F(ProgramStoreTest, ChunkHeadAndRoundTripThroughTheDispatcher) {
    createEffect();
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
    ASSERT_EQ(size, 1833769);
    ASSERT_NE(data, nullptr);
    uint32_t version, id;
    std::memcpy(&version, data, 4);
    std::memcpy(&id, static_cast<uint8_t*>(data) + 4, 4);
    EXPECT_EQ(version, 0x02000000u);
    EXPECT_EQ(id, 0x56343137u);
    const std::vector<uint8_t> saved(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    const PresetBank before = *effect->getPresetBank();

    effect->selectPreset(9);
    effect->setCurrentPresetName("Changed");
    effect->getPresetBank()->presets[20].values[3] = 0.125f;

    std::vector<uint8_t> given = saved;
    EXPECT_EQ(dispatch(effSetChunk, 0, VstIntPtr(given.size()), given.data()), 0);
    EXPECT_EQ(given, saved);  // the host's bytes are only read
    EXPECT_EQ(std::memcmp(before.presets, effect->getPresetBank()->presets, sizeof before.presets), 0);
    EXPECT_EQ(effect->getCurrentPresetIndex(), 0);
}

TEST_F(ProgramStoreTest, RefusedChunksLeaveTheBankAlone) {
    createEffect();
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
    const std::vector<uint8_t> good(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    effect->selectPreset(6);
    const PresetBank before = *effect->getPresetBank();

    auto withWord = [&](size_t offset, uint32_t word) {
        std::vector<uint8_t> chunk = good;
        std::memcpy(chunk.data() + offset, &word, 4);
        return chunk;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        VstIntPtr byteSize;
    };
    const std::vector<Case> cases = {
        {"empty", good, 0},
        {"seven bytes", good, 7},
        {"negative size", good, -5},
        {"other plug-in's ID", withWord(4, 0x41424344u), size},
        {"version 3", withWord(0, 0x03000000u), size},
        {"truncated bank", good, 100},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        EXPECT_EQ(dispatch(effSetChunk, 0, c.byteSize, bytes.data()), -1) << c.what;
        EXPECT_EQ(std::memcmp(before.presets, effect->getPresetBank()->presets, sizeof before.presets), 0) << c.what;
        EXPECT_EQ(effect->getCurrentPresetIndex(), 6) << c.what;
    }
    EXPECT_EQ(dispatch(effSetChunk, 0, size, nullptr), -1);
}

TEST_F(ProgramStoreTest, ChunkValuesOutsideTheirRangeGiveTheSameProgramWhateverCameBefore) {
    // The current program (0) of a saved bank, with values patched in: an infinity, a huge and a
    // too large value. Two effects with different histories must end up with the same program.
    createEffect();
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
    std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    closeEffect();
    const struct {
        VstInt32 parameter;
        float stored;
        float expected;
    } patches[] = {
        {kGainTap0, INFINITY, 0.0f}, {kInputGain, 1e30f, 1.0f}, {kDampRev, 2.0f, 1.0f}, {kZoomDelay, 30.0f, 18.0f}};
    for (const auto& p : patches) {
        // Host chunk head, bank header, program 0's name record, then one value record per parameter.
        const size_t at = 8 + 41 + 168 + 32 * size_t(p.parameter) + 24;
        std::memcpy(chunk.data() + at, &p.stored, 4);
    }
    std::vector<uint8_t> firstSave;
    for (float history : {0.0f, 0.8f}) {
        createEffect();
        for (const auto& p : patches) effect->setParameter(p.parameter, history);
        std::vector<uint8_t> given = chunk;
        testing::internal::CaptureStderr();
        ASSERT_EQ(dispatch(effSetChunk, 0, size, given.data()), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Invalid parameter 48 value NaN on load of bank, preset 0 *init\n");
        for (const auto& p : patches) {
            EXPECT_EQ(effect->getCurrentPreset()->values[p.parameter], p.expected) << p.parameter;
            EXPECT_EQ(effect->getParameterInternal(p.parameter), p.expected) << p.parameter;
        }
        void* saved = nullptr;
        const VstIntPtr savedSize = dispatch(effGetChunk, 0, 0, &saved);
        const std::vector<uint8_t> bytes(static_cast<uint8_t*>(saved), static_cast<uint8_t*>(saved) + savedSize);
        if (firstSave.empty()) {
            firstSave = bytes;
        } else {
            EXPECT_TRUE(bytes == firstSave) << "the result depends on the effect's history";
        }
        closeEffect();
    }
}

}  // namespace
