// The bridge's answers to the effect's host requests, with and without the processor found
// through AEffect.resvd1 (an effect calling back from inside its entry has none yet).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "aax/host_callback.h"

namespace tapestrine::bridge {
namespace {

// Records automation and display updates, and answers a sample rate of 96000.7 and a block size of
// 333. Those values differ from the answers given without a processor, so a test can tell which
// path answered.
class RecordingHostSide final : public EffectHostSide {
public:
    void automateFromEffect(VstInt32 index, float value) noexcept override { automated.push_back({index, value}); }
    void effectUpdatedDisplay() noexcept override { ++displayUpdates; }
    VstTimeInfo* getHostTimeInfo() noexcept override { return &time; }
    double hostSampleRate() const noexcept override { return 96000.7; }
    VstInt32 hostBlockSize() const noexcept override { return 333; }

    std::vector<std::pair<VstInt32, float>> automated;
    int displayUpdates = 0;
    VstTimeInfo time{};
};

// The value argument is always 0 here.
VstIntPtr call(AEffect* e, VstInt32 opcode, VstInt32 index = 0, void* ptr = nullptr, float opt = 0.0f) {
    return hostCallback(e, opcode, index, 0, ptr, opt);
}

// One opcode, with its expected answer with and without an attached host side.
struct Row {
    const char* what;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr withoutProcessor;
    VstIntPtr withProcessor;  // kTimeInfo: the processor's time information
};
// A marker no row answers with; it is replaced by the address of host.time.
constexpr VstIntPtr kTimeInfo = -12345;

// Each row is called three ways: with a null effect, with an effect never attached, and with one
// attached. Only the attached one may differ, so 96000.7 answers 96000 while the others answer
// 44100.
TEST(HostCallback, AnswersEveryOpcodeRow) {
    const Row rows[] = {
        {"version", audioMasterVersion, 0, 2, 2},
        {"current id is V417", audioMasterCurrentId, 0, 0x56343137, 0x56343137},
        {"pin 0 connected", audioMasterPinConnected, 0, 0, 0},
        {"pin 1 connected", audioMasterPinConnected, 1, 0, 0},
        {"pin 2 not connected", audioMasterPinConnected, 2, 1, 1},
        {"time information", audioMasterGetTime, 0, 0, kTimeInfo},
        {"sample rate cut to an integer", audioMasterGetSampleRate, 0, 44100, 96000},
        {"block size", audioMasterGetBlockSize, 0, 1024, 333},
        {"vendor specific", audioMasterVendorSpecific, 0, 1, 1},
        {"idle", audioMasterIdle, 0, 0, 0},
        {"want MIDI", audioMasterWantMidi, 0, 0, 0},
        {"size window", audioMasterSizeWindow, 870, 0, 0},
        {"directory", audioMasterGetDirectory, 0, 0, 0},
        {"begin edit", audioMasterBeginEdit, 3, 0, 0},
        {"end edit", audioMasterEndEdit, 3, 0, 0},
        {"unknown opcode", 9999, 0, 0, 0},
    };
    RecordingHostSide host;
    AEffect attached{};
    attachHostSide(&attached, &host);
    // Zero-initialised and never attached, so it has no host side.
    AEffect detached{};
    for (const Row& r : rows) {
        EXPECT_EQ(call(nullptr, r.opcode, r.index), r.withoutProcessor) << r.what << " (null effect)";
        EXPECT_EQ(call(&detached, r.opcode, r.index), r.withoutProcessor) << r.what << " (no processor)";
        const VstIntPtr expected =
            r.withProcessor == kTimeInfo ? reinterpret_cast<VstIntPtr>(&host.time) : r.withProcessor;
        EXPECT_EQ(call(&attached, r.opcode, r.index), expected) << r.what;
    }
    EXPECT_TRUE(host.automated.empty());
    EXPECT_EQ(host.displayUpdates, 0);
}

// Values within [0, 1] pass in their original order. Values just above 1 or below 0, NaN and
// infinity are dropped. The comparison checks both index and value.
TEST(HostCallback, PassesOnlyAutomationWithinZeroToOne) {
    RecordingHostSide host;
    AEffect e{};
    attachHostSide(&e, &host);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float v : {0.0f, 1.0f, 0.5f, 1.0001f, -0.0001f, nan, std::numeric_limits<float>::infinity()})
        call(&e, audioMasterAutomate, 7, nullptr, v);
    const std::vector<std::pair<VstInt32, float>> passed = {{7, 0.0f}, {7, 1.0f}, {7, 0.5f}};
    EXPECT_EQ(host.automated, passed);

    // Without a processor nothing is passed and nothing breaks.
    AEffect detached{};
    EXPECT_EQ(call(&detached, audioMasterAutomate, 7, nullptr, 0.5f), 0);
    EXPECT_EQ(call(nullptr, audioMasterAutomate, 7, nullptr, 0.5f), 0);
}

// Only the middle call reaches the host side. The first comes before attaching, and the last comes
// after attaching nullptr, so the count is 1.
TEST(HostCallback, UpdateDisplayReachesOnlyAnAttachedProcessor) {
    RecordingHostSide host;
    AEffect e{};
    call(&e, audioMasterUpdateDisplay);
    attachHostSide(&e, &host);
    call(&e, audioMasterUpdateDisplay);
    attachHostSide(&e, nullptr);
    call(&e, audioMasterUpdateDisplay);
    EXPECT_EQ(host.displayUpdates, 1);
}

TEST(HostCallback, CopiesVendorAndProductTexts) {
    char text[64];
    // The 'x' fill ensures STREQ passes only if the callback wrote the terminator.
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(call(nullptr, audioMasterGetVendorString, 0, text), 0);
    EXPECT_STREQ(text, "VEKmirthwave");
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(call(nullptr, audioMasterGetProductString, 0, text), 0);
    EXPECT_STREQ(text, "VEK_AAX");
    EXPECT_EQ(call(nullptr, audioMasterGetVendorString, 0, nullptr), 0);
    EXPECT_EQ(call(nullptr, audioMasterGetProductString, 0, nullptr), 0);
}

// Only exact texts count: other letter case, a trailing space or a shortened text answer 0.
TEST(HostCallback, CanDoTable) {
    const std::pair<const char*, VstIntPtr> rows[] = {
        {"sendVstEvents", 1},
        {"sendVstMidiEvent", 1},
        {"sendVstTimeInfo", 1},
        {"receiveVstEvents", 0},
        {"receiveVstMidiEvent", 0},
        {"receiveVstTimeInfo", 0},
        {"reportConnectionChanges", 0},
        {"acceptIOChanges", 0},
        {"sizeWindow", 0},
        {"asyncProcessing", 0},
        {"offline", 0},
        {"supplyIdle", 1},
        {"supportShell", 0},
        // Not rows: the end marker, an empty text, other letter case, a longer or shorter text.
        {"<end>", 0},
        {"", 0},
        {"SupplyIdle", 0},
        {"supplyIdle ", 0},
        {"supplyIdl", 0},
        {"shellCategory", 0},
    };
    for (const auto& [text, answer] : rows) {
        char buffer[64];
        // Copied so the callback receives a writable char buffer, as an effect would pass.
        std::strcpy(buffer, text);
        EXPECT_EQ(call(nullptr, audioMasterCanDo, 0, buffer), answer) << '"' << text << '"';
    }
    // A null text answers 0.
    EXPECT_EQ(call(nullptr, audioMasterCanDo, 0, nullptr), 0);
}

}  // namespace
}  // namespace tapestrine::bridge
