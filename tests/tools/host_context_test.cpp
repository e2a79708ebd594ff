// What the offline host answers its plug-ins: version, time info, capabilities, bounded texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "tools/host/host_context.h"

namespace tapestrine::host {
namespace {

// The version query gets the same answer, 2400, through both routes: the free callback with a null
// effect and a context's own handle. Neither route needs a loaded effect.
TEST(HostContext, AnswersVersion2400EvenWithoutAnInstance) {
    EXPECT_EQ(hostCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f), 2400);
    HostContext context;
    EXPECT_EQ(context.handle(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f), 2400);
}

// While a ConstructionScope is alive, the free callback sends calls from an effect it has never
// seen to that scope's context. After the scope ends, the same effect gets 0 until it carries the
// magic and points user at the context.
TEST(HostContext, RoutesCallsDuringConstructionAndThroughUser) {
    HostContext context;
    context.transport.sampleRate = 44100.0;
    AEffect unseen{};
    {
        ConstructionScope scope(context);
        // The stored rate of 44100.0 comes back as the callback's integer result.
        EXPECT_EQ(hostCallback(&unseen, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f), 44100);
    }
    // Afterwards the effect is unknown until the host has stored itself in AEffect::user.
    EXPECT_EQ(hostCallback(&unseen, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f), 0);
    // This test sets the magic and user together, so it only shows that the pair restores the
    // route.
    unseen.magic = kEffectMagic;
    unseen.user = &context;
    EXPECT_EQ(hostCallback(&unseen, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f), 44100);
}

TEST(HostContext, TimeInfoFollowsTheTransport) {
    struct Case {
        double rate, tempo, ppqStart, samplePos;
        int32_t num, den;
        double ppq, barStart;
    };
    // Each expected value fits ppq = ppqStart + samplePos / rate * tempo / 60, and barStart = ppq
    // rounded down to whole bars of num * 4 / den quarters. Example: 120000 / 48000 = 2.5 s at 2
    // quarters per second gives ppq 5.0, so the 4-quarter bar starts at 4.0. Another: 6/8 bars are
    // 3 quarters, so ppq 7.0 starts its bar at 6.0.
    const Case cases[] = {
        {48000, 120, 0, 0, 4, 4, 0.0, 0.0},
        {48000, 120, 0, 48000, 4, 4, 2.0, 0.0},     // one second at 120 bpm is two quarters
        {48000, 120, 0, 120000, 4, 4, 5.0, 4.0},    // into the second bar
        {44100, 90, 1.5, 44100, 3, 4, 3.0, 3.0},    // 3/4: bars of three quarters
        {96000, 60, 0, 96000 * 7, 6, 8, 7.0, 6.0},  // 6/8: bars of three quarters
        {48000, 140, 10.0, 0, 4, 4, 10.0, 8.0},
    };
    for (const Case& c : cases) {
        HostContext context;
        context.transport.sampleRate = c.rate;
        context.transport.tempo = c.tempo;
        context.transport.ppqStart = c.ppqStart;
        context.transport.samplePos = c.samplePos;
        context.transport.timeSigNumerator = c.num;
        context.transport.timeSigDenominator = c.den;
        // The time info comes back as a pointer carried in the integer result. Only ppq and tempo
        // are requested, yet the flag check below expects bars and time signature to be valid too.
        const auto* info = reinterpret_cast<const VstTimeInfo*>(
            context.handle(nullptr, audioMasterGetTime, 0, kVstPpqPosValid | kVstTempoValid, nullptr, 0.0f));
        ASSERT_NE(info, nullptr);
        SCOPED_TRACE(c.samplePos);
        EXPECT_DOUBLE_EQ(info->samplePos, c.samplePos);
        EXPECT_DOUBLE_EQ(info->sampleRate, c.rate);
        EXPECT_DOUBLE_EQ(info->tempo, c.tempo);
        EXPECT_NEAR(info->ppqPos, c.ppq, 1e-9);
        EXPECT_NEAR(info->barStartPos, c.barStart, 1e-9);
        EXPECT_EQ(info->timeSigNumerator, c.num);
        EXPECT_EQ(info->timeSigDenominator, c.den);
        const VstInt32 wanted = kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid;
        EXPECT_EQ(info->flags & wanted, wanted);
        // No case touches playing, so a fresh transport must report itself as playing.
        EXPECT_TRUE(info->flags & kVstTransportPlaying);
    }
}

TEST(HostContext, StoppedTransportClearsPlaying) {
    HostContext context;
    context.transport.playing = false;
    // Stopping clears only the playing flag: tempo stays valid. timeInfo() is read directly,
    // without a handle call.
    EXPECT_FALSE(context.timeInfo().flags & kVstTransportPlaying);
    EXPECT_TRUE(context.timeInfo().flags & kVstTempoValid);
}

// canDo compares whole strings: the truncated "sendVstTimeInf" and the empty string both get -1,
// the same as unsupported features. A null pointer gets 0 instead.
TEST(HostContext, CanDoAnswers) {
    const struct {
        const char* text;
        VstIntPtr answer;
    } cases[] = {
        {"sendVstTimeInfo", 1}, {"sendVstEvents", 1}, {"receiveVstMidiEvent", 1}, {"startStopProcess", 1},
        {"sizeWindow", -1},     {"offline", -1},      {"sendVstTimeInf", -1},     {"", -1},
    };
    HostContext context;
    for (const auto& c : cases) {
        // Each text is copied into a writable buffer before it is passed as the callback's pointer
        // argument.
        char text[64] = {};
        std::strcpy(text, c.text);
        EXPECT_EQ(context.handle(nullptr, audioMasterCanDo, 0, 0, text, 0.0f), c.answer) << c.text;
    }
    EXPECT_EQ(context.handle(nullptr, audioMasterCanDo, 0, 0, nullptr, 0.0f), 0);
}

TEST(HostContext, VendorAndProductStayWithinTheirBuffers) {
    HostContext context;
    for (VstInt32 opcode : {audioMasterGetVendorString, audioMasterGetProductString}) {
        // The buffer is 8 bytes longer than the limit and filled with 0x5A. The answer must be
        // non-empty, terminated inside the first kVstMaxVendorStrLen bytes, and must leave every
        // byte after that limit untouched.
        char buffer[kVstMaxVendorStrLen + 8];
        std::memset(buffer, 0x5A, sizeof buffer);
        EXPECT_EQ(context.handle(nullptr, opcode, 0, 0, buffer, 0.0f), 1);
        EXPECT_LT(std::strlen(buffer), static_cast<size_t>(kVstMaxVendorStrLen));
        EXPECT_GT(std::strlen(buffer), 0u);
        for (size_t i = kVstMaxVendorStrLen; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0x5A);
    }
}

TEST(HostContext, CountsAndLogsEdits) {
    HostContext context;
    // Log lines go to a temporary file and are read back after rewinding. Each line starts with
    // "host:", and the automate value is printed with six decimals.
    FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    context.setLog(log);
    context.handle(nullptr, audioMasterBeginEdit, 7, 0, nullptr, 0.0f);
    context.handle(nullptr, audioMasterAutomate, 7, 0, nullptr, 0.25f);
    context.handle(nullptr, audioMasterEndEdit, 7, 0, nullptr, 0.0f);
    context.handle(nullptr, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(context.edits.beginEdit, 1);
    EXPECT_EQ(context.edits.automate, 1);
    EXPECT_EQ(context.edits.endEdit, 1);
    EXPECT_EQ(context.edits.updateDisplay, 1);
    EXPECT_EQ(context.edits.lastAutomateIndex, 7);
    EXPECT_FLOAT_EQ(context.edits.lastAutomateValue, 0.25f);

    std::rewind(log);
    char text[512] = {};
    // Reading at most sizeof text - 1 bytes keeps the zeroed buffer terminated.
    const size_t n = std::fread(text, 1, sizeof text - 1, log);
    std::fclose(log);
    EXPECT_STREQ(std::string(text, n).c_str(),
                 "host: begin-edit index=7\n"
                 "host: automate index=7 value=0.250000\n"
                 "host: end-edit index=7\n"
                 "host: update-display\n");
}

}  // namespace
}  // namespace tapestrine::host
