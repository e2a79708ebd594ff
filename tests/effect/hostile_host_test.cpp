// A hostile host: bad indices, counts, lengths, null pointers and non-finite values, sent to the
// real effect through its AEffect exactly as a host would. Nothing may crash (run it in the
// sanitizer build), the bank and the parameters must stay as they were, and the effect must still
// process a normal block afterwards.
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/effect/effect_fixture.h"

namespace {

using HostileHostTest = EffectTest;

// Quiet NaN and positive infinity; negative infinity is written as -kInf where a call needs it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Outside the host parameters (texts, automation, properties)...
constexpr VstInt32 kBadIndices[] = {-1, 216, 428, 1000, INT32_MIN, INT32_MAX};
// ...and outside the effect's whole number space, which the AEffect parameter functions pass on.
constexpr VstInt32 kOutsideIndices[] = {-1, 429, 1000, INT32_MIN, INT32_MAX};

// Calls the effect's dispatcher as a host would, with zero or null for any argument left out.
VstIntPtr send(AEffect* e, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
               float opt = 0.0f) {
    return e->dispatcher(e, opcode, index, value, ptr, opt);
}

// What a host can observe of the effect's state: every host parameter, the program name and
// the whole bank as the host chunk carries it.
struct Snapshot {
    std::vector<float> parameters;
    std::string programName;
    std::vector<uint8_t> chunk;

    static Snapshot of(AEffect* e) {
        Snapshot s;
        // Reads every index below numParams, so the snapshot covers every parameter the effect
        // reports.
        for (VstInt32 k = 0; k < e->numParams; ++k) s.parameters.push_back(e->getParameter(e, k));
        // Zeroed, so a call that writes nothing records an empty name.
        char name[64] = {};
        send(e, effGetProgramName, 0, 0, name);
        s.programName = name;
        void* data = nullptr;
        const VstIntPtr size = send(e, effGetChunk, 0, 0, &data);
        // The bytes are copied out at once, so later calls cannot change what this snapshot holds;
        // a null pointer or a size of zero or less leaves the chunk empty.
        if (data && size > 0) s.chunk.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        return s;
    }
};

// Every hostile call a host could make through one AEffect function or opcode.
struct HostileCall {
    std::string what;
    // Receives the bank chunk taken before the call, so the chunk cases can send a valid bank or
    // cut or corrupt copies of it.
    void (*call)(AEffect*, const std::vector<uint8_t>& goodChunk);
    // When false, the test skips the before/after comparison and only requires that the effect
    // still processes a normal block.
    bool keepsState;
};

std::vector<HostileCall> hostileCalls() {
    std::vector<HostileCall> calls;
    // keeps defaults to true; only the overlong-name and truncated/scrambled-chunk cases pass
    // false, because both may legitimately change the program name or the bank.
    auto add = [&](std::string what, void (*call)(AEffect*, const std::vector<uint8_t>&), bool keeps = true) {
        calls.push_back({std::move(what), call, keeps});
    };
    using Chunk = const std::vector<uint8_t>&;

    add("parameters at bad indices", [](AEffect* e, Chunk) {
        for (VstInt32 i : kOutsideIndices) {
            e->setParameter(e, i, 0.5f);
            // Setting 0.5 must not be stored: reading back the same out-of-range index must give
            // 0.
            EXPECT_EQ(e->getParameter(e, i), 0.0f) << i;
        }
    });
    add("non-finite parameter values", [](AEffect* e, Chunk) {
        // Indices 0 and 215 are the first and last of the 216 host parameters. Because keepsState
        // is true, the NaN and infinities must leave every parameter exactly as before.
        for (VstInt32 i : {0, 7, 24, 215})
            for (float v : {kNaN, kInf, -kInf}) e->setParameter(e, i, v);
    });
    add("parameter texts at bad indices", [](AEffect* e, Chunk) {
        // An empty text, never the stale bytes of the host's buffer.
        for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay})
            for (VstInt32 i : kBadIndices) {
                // The buffer is pre-filled with text, so the check fails unless the effect writes
                // a terminator at the start.
                char text[64] = "stale";
                EXPECT_EQ(send(e, opcode, i, 0, text), 0);
                EXPECT_STREQ(text, "") << opcode << " " << i;
            }
    });
    add("parameter texts into null", [](AEffect* e, Chunk) {
        for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay, effGetProgramName,
                                effGetEffectName, effGetVendorString, effGetProductString})
            EXPECT_EQ(send(e, opcode, 0, 0, nullptr), 0) << opcode;
    });
    add("string2parameter and automation at bad indices", [](AEffect* e, Chunk) {
        char text[] = "0.5";
        for (VstInt32 i : kBadIndices) {
            EXPECT_EQ(send(e, effString2Parameter, i, 0, text), 0) << i;
            EXPECT_EQ(send(e, effCanBeAutomated, i), 0) << i;
            // Zero-filled and 8-byte aligned, so an effect writing a full properties structure
            // stays inside the buffer.
            alignas(8) char properties[512] = {};  // larger than the host's structure
            EXPECT_EQ(send(e, effGetParameterProperties, i, 0, properties), 0) << i;
        }
        // A null text must be refused with 0.
        EXPECT_EQ(send(e, effString2Parameter, 0, 0, nullptr), 0);
    });
    add("programs at bad numbers", [](AEffect* e, Chunk) {
        for (VstInt32 i : kBadIndices) send(e, effSetProgram, 0, i);
        // After every bad program number the current program must still be 0.
        EXPECT_EQ(send(e, effGetProgram), 0);
    });
    add("indexed program names at bad indices", [](AEffect* e, Chunk) {
        for (VstInt32 i : {-1, 259, 1000, INT32_MIN, INT32_MAX}) {
            char text[64];
            std::memset(text, 'x', sizeof text);
            // The value -1 is passed as well, alongside each bad index.
            EXPECT_EQ(send(e, effGetProgramNameIndexed, i, -1, text), 0) << i;
            // Unlike the parameter texts above, these names must not be written at all, not even
            // emptied.
            EXPECT_EQ(text[0], 'x') << i;  // left untouched
        }
        EXPECT_EQ(send(e, effGetProgramNameIndexed, 0, 0, nullptr), 0);
    });
    add("null program name", [](AEffect* e, Chunk) { send(e, effSetProgramName, 0, 0, nullptr); });
    add(
        "overlong program name",
        [](AEffect* e, Chunk) {
            std::string name(300, 'n');
            // The 300 characters are handed over without any length, so the effect has to bound
            // its own copy.
            send(e, effSetProgramName, 0, 0, &name[0]);
            char text[64];
            // Filled with 'x' and unterminated, so strlen measures only what the effect wrote; the
            // name must be cut to kVstMaxProgNameLen - 1 characters.
            std::memset(text, 'x', sizeof text);
            send(e, effGetProgramName, 0, 0, text);
            EXPECT_EQ(std::strlen(text), size_t(kVstMaxProgNameLen - 1));
        },
        false);
    add("pin properties at bad indices and into null", [](AEffect* e, Chunk) {
        for (VstInt32 opcode : {effGetInputProperties, effGetOutputProperties}) {
            for (VstInt32 i : kBadIndices) {
                VstPinProperties pin{};
                EXPECT_EQ(send(e, opcode, i, 0, &pin), 0) << i;
            }
            EXPECT_EQ(send(e, opcode, 0, 0, nullptr), 0);
        }
    });
    add("hostile event lists", [](AEffect* e, Chunk) {
        EXPECT_EQ(send(e, effProcessEvents, 0, 0, nullptr), 0);
        for (VstInt32 count : {-1, INT32_MIN, INT32_MAX, 2}) {
            // Only two event slots exist, and both are null. Counts of 2, INT32_MAX and negative
            // values all claim events that are null or do not exist.
            VstEvents events{count, 0, {nullptr, nullptr}};
            send(e, effProcessEvents, 0, 0, &events);
        }
    });
    add("canDo null and empty", [](AEffect* e, Chunk) {
        EXPECT_EQ(send(e, effCanDo, 0, 0, nullptr), 0);
        char empty[] = "";
        EXPECT_EQ(send(e, effCanDo, 0, 0, empty), 0);
    });
    add("editor calls with null and odd values", [](AEffect* e, Chunk) {
        EXPECT_EQ(send(e, effEditGetRect, 0, 0, nullptr), 0);
        send(e, effEditOpen, 0, 0, nullptr);
        // Out-of-range key codes and a NaN option value, each with a null pointer.
        send(e, effEditKeyDown, INT32_MIN, -1, nullptr, kNaN);
        send(e, effEditKeyUp, INT32_MAX, INT32_MAX, nullptr, -1.0f);
        send(e, effEditIdle);
        send(e, effEditClose);
        // Closing a second time, after an open that was given no window, must do nothing harmful.
        send(e, effEditClose);
    });
    // Index 1 with nowhere to write the pointer must answer 0.
    add("chunk out pointer null", [](AEffect* e, Chunk) { EXPECT_EQ(send(e, effGetChunk, 1, 0, nullptr), 0); });
    add("chunks with impossible sizes", [](AEffect* e, Chunk good) {
        std::vector<uint8_t> copy = good;
        for (VstIntPtr size : {VstIntPtr(0), VstIntPtr(-1), VstIntPtr(INT32_MIN)})
            EXPECT_EQ(send(e, effSetChunk, 0, size, copy.data()), -1) << size;
        // The correct size with a null pointer must also be refused.
        EXPECT_EQ(send(e, effSetChunk, 0, VstIntPtr(good.size()), nullptr), -1);
    });
    add(
        "truncated and scrambled chunks",
        [](AEffect* e, Chunk good) {
            // Each prefix is copied into a buffer of exactly its size, so any over-read shows.
            for (size_t size :
                 {size_t(1), size_t(7), size_t(8), size_t(12), size_t(64), good.size() / 2, good.size() - 1}) {
                std::vector<uint8_t> prefix(good.begin(), good.begin() + std::ptrdiff_t(size));
                // Every prefix must be refused with -1. The size 64 assumes the bank chunk is at
                // least 64 bytes long, because the prefix is built from good.
                EXPECT_EQ(send(e, effSetChunk, 0, VstIntPtr(size), prefix.data()), -1) << size;
            }
            std::vector<uint8_t> scrambled = good;
            // From byte 8 on, every seventh byte is set to 0xff, leaving the first eight bytes
            // intact.
            for (size_t i = 8; i < scrambled.size(); i += 7) scrambled[i] = 0xff;
            // Index 1 and the result is not checked: the call only must not crash, and the state
            // may change.
            send(e, effSetChunk, 1, VstIntPtr(scrambled.size()), scrambled.data());
        },
        false);
    add("sample rates that cannot be", [](AEffect* e, Chunk) {
        for (float rate : {kNaN, kInf, -kInf, 0.0f, -44100.0f, 1.0f, 1.0e9f, std::numeric_limits<float>::max()}) {
            send(e, effSetSampleRate, 0, 0, nullptr, rate);
            // Switching on after each rate makes each bad rate go through a resume.
            send(e, effMainsChanged, 0, 1);
        }
    });
    add("block sizes and mains values that cannot be", [](AEffect* e, Chunk) {
        for (VstIntPtr size : {VstIntPtr(-1), VstIntPtr(0), VstIntPtr(INT32_MIN), VstIntPtr(INT32_MAX)})
            send(e, effSetBlockSize, 0, size);
        // Mains values of INT32_MIN, 0 and -1. The effect is switched on again at the end of the
        // test loop.
        send(e, effMainsChanged, 0, INT32_MIN);
        send(e, effMainsChanged, 0, 0);
        send(e, effMainsChanged, 0, -1);
    });
    add("unknown and reserved opcodes", [](AEffect* e, Chunk) {
        char buffer[256] = {};
        // Every unknown or reserved opcode must answer 0, even when given a buffer, -1 arguments
        // and a NaN option.
        for (VstInt32 opcode : {-1, 9, 16, 30, 57, 100, 1000, INT32_MIN, INT32_MAX})
            EXPECT_EQ(send(e, opcode, -1, -1, buffer, kNaN), 0) << opcode;
        send(e, effVendorSpecific, INT32_MIN, -1, nullptr, kNaN);
        send(e, effSetProcessPrecision, 0, INT32_MAX);
        send(e, effSetSpeakerArrangement, 0, 0, nullptr);
    });
    add("audio entries with missing buffers and bad counts", [](AEffect* e, Chunk) {
        float left[16] = {}, right[16] = {};
        float* both[2] = {left, right};
        float* half[2] = {left, nullptr};
        // With 16 frames the full buffers are in range, so only the null arrays and the null
        // channel are hostile.
        for (VstInt32 frames : {16, 0, -1, INT32_MIN}) {
            e->processReplacing(e, nullptr, both, frames);
            e->processReplacing(e, both, nullptr, frames);
            e->processReplacing(e, half, both, frames);
            e->processReplacing(e, both, half, frames);
            e->process(e, nullptr, nullptr, frames);
            e->processDoubleReplacing(e, nullptr, nullptr, frames);
        }
        // Valid buffers with negative frame counts; the inputs and outputs are the same arrays.
        for (VstInt32 frames : {-1, INT32_MIN}) e->processReplacing(e, both, both, frames);
        double dl[16] = {}, dr[16] = {};
        double* dboth[2] = {dl, dr};
        double* dhalf[2] = {dl, nullptr};
        // The output's right channel is null while the inputs are complete.
        e->processDoubleReplacing(e, dboth, dhalf, 16);
        e->processDoubleReplacing(e, dboth, dboth, -5);
    });
    return calls;
}

// A normal block after the hostile call: it must run and give finite output.
void expectFiniteBlock(AEffect* e) {
    constexpr VstInt32 kFrames = 256;
    // Outputs start as NaN, so any frame the effect leaves unwritten fails the check below.
    std::vector<float> inL(kFrames, 0.25f), inR(kFrames, -0.25f), outL(kFrames, kNaN), outR(kFrames, kNaN);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    // Four blocks run, and only the output of the last block is checked.
    for (int block = 0; block < 4; ++block) e->processReplacing(e, inputs, outputs, kFrames);
    for (VstInt32 i = 0; i < kFrames; ++i) {
        ASSERT_TRUE(std::isfinite(outL[size_t(i)]) && std::isfinite(outR[size_t(i)])) << "frame " << i;
    }
}

TEST_F(HostileHostTest, BadHostInputNeitherCrashesNorChangesState) {
    for (const HostileCall& c : hostileCalls()) {
        SCOPED_TRACE(c.what);
        // Each hostile call gets a new effect, so damage from one case cannot hide or cause a
        // failure in another.
        createEffect();
        AEffect* e = effect->getAeffect();
        send(e, effSetSampleRate, 0, 0, nullptr, 44100.0f);
        send(e, effSetBlockSize, 0, 256);
        send(e, effMainsChanged, 0, 1);
        const Snapshot before = Snapshot::of(e);
        // The chunk cases need a real bank to cut and corrupt, so an empty chunk ends the test
        // here.
        ASSERT_FALSE(before.chunk.empty());

        c.call(e, before.chunk);

        if (c.keepsState) {
            const Snapshot after = Snapshot::of(e);
            // The vectors are compared exactly; a NaN stored in a parameter would fail here,
            // because NaN never equals itself.
            EXPECT_EQ(after.parameters, before.parameters);
            EXPECT_EQ(after.programName, before.programName);
            EXPECT_TRUE(after.chunk == before.chunk) << "the bank changed";
        }
        // Back to a sane set-up, as a host recovering would do, and the effect still works.
        send(e, effSetSampleRate, 0, 0, nullptr, 44100.0f);
        // The effect is switched on again, since several calls left it suspended or with a bad
        // sample rate.
        send(e, effMainsChanged, 0, 1);
        expectFiniteBlock(e);
        closeEffect();
    }
}

}  // namespace
