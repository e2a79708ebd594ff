// A change another thread makes while a program loads is kept whole or not at all: afterwards the
// host's read-back, the working values (what plays and what the editor shows) and the program a
// save writes all hold the loaded value, or all hold the set one. The set is placed inside the load
// on purpose, just before and just after the load pushes the parameter it changes, for every kind of
// load (host chunks, a program chosen from the bank, the editor's bank and preset files), with blocks
// running between host calls and before the first block. A change made before the load begins comes
// before it, stored into the program it was made on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/effect/placing_effect.h"
#include "tests/effect/program_loads.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct SetCase {
    const char* name;
    VstInt32 index;
    float value;
};

// The loaded program plays in Time mode with tap 2 at 4000 ms.
const SetCase kSetCases[] = {
    {"DelayT2", kDelayTimeTap0 + 1, 0.19f},
    {"TimeMode", kTimeTempoSync, 1.0f},
    {"Note", kCurrentNote, 0.3f},
    {"Input", kInputGain, 0.3f},
};

// Everything the host, the editor and the next save can see.
struct Seen {
    EffectState state;
    Bytes saved;
    bool operator==(const Seen& o) const { return state == o.state && saved == o.saved; }
};

class SetBesideLoad : public EffectTest {
protected:
    static constexpr VstInt32 kLoadedProgram = 3;
    static constexpr VstInt32 kEarlierProgram = 4;

    // A fresh effect whose bank's program 3 is the program to load and whose current program is
    // another one; the chunks and files of that bank are made on the first call.
    PlacingEffect& start(bool running) {
        closeEffect();
        auto* placing = new PlacingEffect(host.callback());
        effect = placing;
        setHostTempo(120.0);
        dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
        dispatch(effMainsChanged, 0, 1);
        effect->selectPreset(kLoadedProgram);
        setAll({{kTimeTempoSync, 0.0f},
                {kOnOffTap0 + 1, 1.0f},
                {kDelayTimeTap0 + 1, 0.5f},
                {kCurrentNote, 0.5625f},
                {kInputGain, 0.5f}});
        if (loads.empty()) loads.saveFrom(*effect);
        effect->selectPreset(kEarlierProgram);
        setAll({{kTimeTempoSync, 0.0f},
                {kOnOffTap0 + 1, 1.0f},
                {kDelayTimeTap0 + 1, 0.7f},
                {kCurrentNote, 0.7f},
                {kInputGain, 0.8f}});
        if (running) processBlocks(1);
        return *placing;
    }
    void setAll(std::initializer_list<std::pair<VstInt32, float>> values) {
        for (const auto& [index, value] : values) set(index, value);
    }
    Bytes save() {
        void* data = nullptr;
        const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
        if (size <= 0 || !data) return {};
        return Bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    }
    void load(ProgramLoad kind) { loads.load(*effect, kind); }
    // After the load (and a block or two, which apply what still waits): what everyone sees.
    Seen settle(bool running) {
        if (running) processBlocks(2);
        Seen seen;
        seen.state = state();
        seen.saved = save();
        return seen;
    }

    ProgramLoads loads;
};

TEST_F(SetBesideLoad, AChangeMadeDuringALoadIsKeptWholeOrNotAtAll) {
    for (const bool running : {true, false}) {
        for (const ProgramLoad kind : kProgramLoads) {
            for (const SetCase& c : kSetCases) {
                SCOPED_TRACE(std::string(nameOf(kind)) + ", " + c.name +
                             (running ? ", blocks running" : ", before the first block"));
                start(running);
                load(kind);
                const Seen loaded = settle(running);
                start(running);
                load(kind);
                set(c.index, c.value);
                const Seen setAfter = settle(running);
                ASSERT_NE(loaded.state.program[size_t(c.index)], setAfter.state.program[size_t(c.index)])
                    << "the set must show";

                // Just before and just after the load pushes the parameter itself.
                for (const VstInt32 placedAt : {c.index - 1, c.index + 1}) {
                    SCOPED_TRACE(placedAt < c.index ? "set before its push" : "set after its push");
                    PlacingEffect& placing = start(running);
                    AEffect* e = effect->getAeffect();
                    bool landed = false;
                    placing.atLoadPush(placedAt, [&] {
                        e->setParameter(e, c.index, c.value);
                        landed = true;
                    });
                    load(kind);
                    ASSERT_TRUE(landed);
                    const Seen seen = settle(running);
                    EXPECT_TRUE(seen == loaded || seen == setAfter)
                        << "read back " << seen.state.hostValues[size_t(c.index)] << ", working "
                        << seen.state.working[size_t(c.index)] << ", program " << seen.state.program[size_t(c.index)]
                        << "; loaded " << loaded.state.program[size_t(c.index)] << ", set "
                        << setAfter.state.program[size_t(c.index)];
                }

                // Made before the load begins (still waiting, while blocks run): the load comes after
                // it, and the program it was made on keeps it.
                start(running);
                set(c.index, c.value);
                load(kind);
                EXPECT_TRUE(settle(running).state == loaded.state) << "set before the load";
                if (kind == ProgramLoad::kChosenProgram) {
                    EXPECT_EQ(effect->getPresetBank()->presets[kEarlierProgram].sharedValue(c.index), c.value)
                        << "the program it was made on";
                }
            }
        }
    }
}

}  // namespace
