// An AAX instance at work: its processing context for the three configurations, bypass, MIDI and
// transport reaching the effect, the latency report, and the 'All ' chunk saved and restored.
#include <gtest/gtest.h>

#include "tests/aax/aax_fixture.h"

namespace tapestrine::bridge::testing {
namespace {

using Channels = std::vector<std::vector<float>>;

class AaxInstanceWorkTest : public AaxInstanceTest {};

// The expected values follow one pattern: the first output is the first input halved and the
// second output the last input quartered, so 0.8 gives 0.4 and 0.2 for mono to stereo, and the
// stereo right input 0.4 gives 0.1.
TEST_F(AaxInstanceWorkTest, ProcessesEachConfigurationInPlace) {
    struct Case {
        Configuration configuration;
        Channels in;
        Channels out;
    } cases[] = {
        {kMono, {{0.8f, 0.8f}}, {{0.2f, 0.2f}}},  // the effect's second output wins
        {kMonoToStereo, {{0.8f, 0.8f}}, {{0.4f, 0.4f}, {0.2f, 0.2f}}},
        {kStereo, {{0.8f, 0.8f}, {0.4f, 0.4f}}, {{0.4f, 0.4f}, {0.1f, 0.1f}}},
    };
    for (const Case& c : cases) {
        auto i = instance(c.configuration);
        Channels out;
        i->process(c.in, out);
        ASSERT_EQ(out.size(), c.out.size()) << c.configuration;
        for (size_t ch = 0; ch < out.size(); ++ch)
            for (size_t s = 0; s < 2; ++s) EXPECT_FLOAT_EQ(out[ch][s], c.out[ch][s]) << c.configuration;
        // The bridge's channel totals follow the configuration: one in and one out, one in and two
        // out, two in and two out.
        EXPECT_EQ(bridgeOf(*i).getTotalNumInputChannels(), int(c.in.size()));
        EXPECT_EQ(bridgeOf(*i).getTotalNumOutputChannels(), int(c.out.size()));
    }
}

// While the master bypass is on, the first output carries the input, the second is silent, and
// neither the effect's processing nor the MIDI packet is delivered; turning bypass off lets the
// next block through.
TEST_F(AaxInstanceWorkTest, BypassPassesTheInputAndReachesNothing) {
    auto i = instance(kMonoToStereo);
    i->parameters().SetParameterNormalizedValue(kMasterBypassID, 1.0);
    // Clearing after the bypass write keeps any processing it caused out of the count.
    control.processCalls.clear();
    Channels out;
    i->process({{0.8f, 0.7f}}, out, {{0, 3, {0x90, 60, 100, 0}, false}});
    EXPECT_EQ(out[0], (std::vector<float>{0.8f, 0.7f}));
    EXPECT_EQ(out[1], (std::vector<float>{0.0f, 0.0f}));
    EXPECT_TRUE(control.processCalls.empty());
    EXPECT_TRUE(control.eventBlocks.empty());
    i->parameters().SetParameterNormalizedValue(kMasterBypassID, 0.0);
    i->process({{0.8f, 0.7f}}, out);
    EXPECT_EQ(control.processCalls.size(), 1u);
}

TEST_F(AaxInstanceWorkTest, MidiAndTransportReachTheEffect) {
    auto i = instance();
    i->controller().transport.tempo = 96.0;
    // One and a half quarter notes in ticks, which must come out as a ppqPos of 1.5.
    i->controller().transport.ticks = 3 * kAAX_TicksPerQuarter / 2;
    i->controller().transport.playing = true;
    Channels out;
    // Of these three packets only two reach the effect: the six-byte one is dropped, and the block
    // has 16 frames, so frame 15 is its last.
    const std::vector<AAX_CMidiPacket> midi = {{5, 3, {0x90, 64, 90, 0}, false},
                                               {7, 6, {0xF0, 1, 2, 3}, false},  // longer than a packet holds
                                               {1000, 2, {0xC0, 5, 0, 0}, false}};
    i->process({std::vector<float>(16, 0.1f), std::vector<float>(16, 0.1f)}, out, midi);
    ASSERT_EQ(control.eventBlocks.size(), 1u);
    ASSERT_EQ(control.eventBlocks[0].size(), 2u);
    EXPECT_EQ(control.eventBlocks[0][0].deltaFrames, 5);
    EXPECT_EQ(uint8_t(control.eventBlocks[0][0].midiData[1]), 64);
    EXPECT_EQ(control.eventBlocks[0][1].deltaFrames, 15);  // a time beyond the block is its last frame
    const VstTimeInfo& t = control.processCalls.back().time;
    EXPECT_EQ(t.tempo, 96.0);
    EXPECT_EQ(t.ppqPos, 1.5);
    EXPECT_EQ(t.flags & (kVstTransportPlaying | kVstPpqPosValid), kVstTransportPlaying | kVstPpqPosValid);
}

// A 64-sample initial delay is reported to the host once at creation; a 2048-frame block makes the
// bridge restart the effect with effMainsChanged around the new sample rate and block size before
// processing it.
TEST_F(AaxInstanceWorkTest, LongerBlockPreparesAgainAndLatencyIsReported) {
    control.initialDelay = 64;
    auto i = instance();
    EXPECT_EQ(i->controller().latencies(), std::vector<int32_t>{64});
    control.dispatches.clear();
    Channels out;
    i->process({std::vector<float>(2048, 0.0f), std::vector<float>(2048, 0.0f)}, out);
    const auto opcodes = control.opcodesOf(bridgeOf(*i).effect);
    ASSERT_GE(opcodes.size(), 4u);
    EXPECT_EQ(std::vector<VstInt32>(opcodes.begin(), opcodes.begin() + 4),
              (std::vector<VstInt32>{effMainsChanged, effSetSampleRate, effSetBlockSize, effMainsChanged}));
    // The third dispatch since the clear is the block-size call, whose value carries the new
    // length.
    EXPECT_EQ(control.dispatches[2].value, 2048);
    EXPECT_EQ(control.processCalls.back().frames, 2048);
}

// The state goes out as one chunk under a single ID; saving 500 effect bytes yields 508, and only
// the second restore on a fresh instance reaches its effect, carrying the original 500 bytes.
TEST_F(AaxInstanceWorkTest, AllChunkSavesAndRestores) {
    control.chunk.assign(500, 0x5a);
    auto a = instance();
    int32_t count = 0;
    AAX_CTypeID id = 0;
    EXPECT_EQ(a->parameters().GetNumberOfChunks(&count), AAX_SUCCESS);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(a->parameters().GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
    EXPECT_EQ(id, 0x416c6c20u);  // 'All '
    EXPECT_EQ(a->parameters().GetChunkIDFromIndex(1, &id), AAX_ERROR_INVALID_CHUNK_ID);
    const std::vector<uint8_t> saved = a->saveChunk(kStateChunkID);
    ASSERT_EQ(saved.size(), 508u);

    auto b = instance();
    EXPECT_EQ(b->restoreChunk(kStateChunkID, saved), AAX_SUCCESS);  // the first: swallowed
    EXPECT_TRUE(control.chunksReceived.empty());
    EXPECT_EQ(b->restoreChunk(kStateChunkID, saved), AAX_SUCCESS);
    ASSERT_EQ(control.chunksReceived.size(), 1u);
    EXPECT_EQ(control.chunksReceived[0].effect, bridgeOf(*b).effect);
    EXPECT_EQ(control.chunksReceived[0].bytes, control.chunk);

    // An unknown chunk ID is refused, and reading the chunk into a 100-byte buffer fails with an
    // invalid-argument error.
    EXPECT_EQ(b->restoreChunk(AAX_FourCharCode("Othr"), saved), AAX_ERROR_INVALID_CHUNK_ID);
    uint32_t size = 0, written = 0;
    std::vector<uint8_t> small(100);
    ASSERT_EQ(a->parameters().GetChunkSize(kStateChunkID, &size), AAX_SUCCESS);
    EXPECT_EQ(a->parameters().GetChunk(kStateChunkID, small.data(), 100, &written), AAX_ERROR_INVALID_ARGUMENT);
}

}  // namespace
}  // namespace tapestrine::bridge::testing
