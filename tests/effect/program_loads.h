// ProgramLoads: every way a program reaches the effect: the host's bank and program chunks, a program
// chosen from the bank, and the editor's bank and preset files. Made once from the effect's current
// state (the program to load), then loaded on any effect of the same product. ProgramSource: the
// factory programs' loads, each made ahead of the runs that use it.
//
// Test code only; it allocates.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "editor/vek417_editor.h"
#include "effect/vek417.h"
#include "tests/effect/host_chunk.h"
#include "tests/support/recording_host.h"

enum class ProgramLoad { kBankChunk, kProgramChunk, kChosenProgram, kBankFile, kPresetFile };
inline constexpr ProgramLoad kProgramLoads[] = {ProgramLoad::kBankChunk, ProgramLoad::kProgramChunk,
                                                ProgramLoad::kChosenProgram, ProgramLoad::kBankFile,
                                                ProgramLoad::kPresetFile};

inline const char* nameOf(ProgramLoad load) {
    switch (load) {
        case ProgramLoad::kBankChunk:
            return "bank chunk";
        case ProgramLoad::kProgramChunk:
            return "program chunk";
        case ProgramLoad::kChosenProgram:
            return "program chosen from the bank";
        case ProgramLoad::kBankFile:
            return "the editor's bank file";
        case ProgramLoad::kPresetFile:
            return "the editor's preset file";
    }
    return "";
}

class ProgramLoads {
public:
    using Bytes = std::vector<uint8_t>;

    bool empty() const { return bankChunk_.empty(); }

    // The chunks and files of the effect's bank, whose current program is the one to load.
    void saveFrom(VEK417& effect) {
        program_ = effect.getCurrentPresetIndex();
        bankChunk_ = effecttest::chunkOf(effect.getAeffect(), false);
        programChunk_ = effecttest::chunkOf(effect.getAeffect(), true);
        VEK417Editor& editor = editorOf(effect);
        bankFile_ = blobOf([&](void** blob) { return editor.saveBankBlob(blob); });
        presetFile_ = blobOf([&](void** blob) { return editor.savePresetBlob(blob); });
        EXPECT_FALSE(bankChunk_.empty() || programChunk_.empty() || bankFile_.empty() || presetFile_.empty());
    }

    // Loads it the way `kind` does, on the calling thread (a host's or the editor's).
    void load(VEK417& effect, ProgramLoad kind) const {
        AEffect* e = effect.getAeffect();
        Bytes bytes;
        switch (kind) {
            case ProgramLoad::kBankChunk:
            case ProgramLoad::kProgramChunk:
                bytes = kind == ProgramLoad::kBankChunk ? bankChunk_ : programChunk_;
                EXPECT_EQ(e->dispatcher(e, effSetChunk, kind == ProgramLoad::kProgramChunk, VstIntPtr(bytes.size()),
                                        bytes.data(), 0.0f),
                          0);
                break;
            case ProgramLoad::kChosenProgram:
                effect.selectPreset(program_);
                break;
            case ProgramLoad::kBankFile:
                EXPECT_TRUE(editorOf(effect).loadStoredBank(bankFile_.data(), bankFile_.size(), false));
                break;
            case ProgramLoad::kPresetFile:
                EXPECT_TRUE(editorOf(effect).loadStoredPreset(presetFile_.data(), presetFile_.size(), false));
                break;
        }
    }

private:
    static VEK417Editor& editorOf(VEK417& effect) { return *static_cast<VEK417Editor*>(effect.getEffectEditor()); }
    // A blob the editor wrote (as its bank or preset file holds it), freed once copied.
    template <typename Write>
    static Bytes blobOf(Write write) {
        void* blob = nullptr;
        const int32_t size = write(&blob);
        Bytes bytes(static_cast<uint8_t*>(blob), static_cast<uint8_t*>(blob) + (size > 0 ? size : 0));
        std::free(blob);
        return bytes;
    }

    VstInt32 program_ = 0;
    Bytes bankChunk_, programChunk_, bankFile_, presetFile_;
};

// The factory programs as each kind of load brings them, from an effect of their own whose current
// program is the one asked for. Made ahead of a run: choosing a program pauses on the clock, which
// the run's ticks must not see.
class ProgramSource {
public:
    explicit ProgramSource(RecordingHost& host) : effect(new VEK417(host.callback(), makeVEK417Editor)) {}
    ~ProgramSource() {
        AEffect* e = effect->getAeffect();
        e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
    }
    ProgramSource(const ProgramSource&) = delete;
    ProgramSource& operator=(const ProgramSource&) = delete;

    void prepare(int32_t program) {
        if (loads.count(program)) return;
        effect->selectPreset(program);
        loads[program].saveFrom(*effect);
    }
    const ProgramLoads& loadsOf(int32_t program) const { return loads.at(program); }

private:
    VEK417* effect;
    std::map<int32_t, ProgramLoads> loads;
};
