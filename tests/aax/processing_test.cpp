// Bridge processing: MIDI handed over before the audio, the time information the effect reads,
// the channel pointers for each layout, and the start-up of the effect on prepareToPlay.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/aax/bridge_fixture.h"

namespace tapestrine::bridge::testing {
namespace {

class FakePlayHead final : public juce::AudioPlayHead {
public:
    // Only tempo, ppq position and play state are filled in. Every other field is left unset.
    juce::Optional<PositionInfo> getPosition() const override {
        PositionInfo info;
        info.setBpm(bpm);
        info.setPpqPosition(ppq);
        info.setIsPlaying(playing);
        return info;
    }
    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = false;
};

class ProcessingTest : public FakeEffectTest {
protected:
    void SetUp() override {
        p = makeProcessor();
        // The play head is set before configure, so the start-up in prepareToPlay can already read
        // it.
        p->setPlayHead(&head);
        configure(2, 2);
    }
    void configure(int ins, int outs) {
        p->setPlayConfigDetails(ins, outs, 48000.0, 64);
        // prepareToPlay restarts the effect, as the last test checks.
        p->prepareToPlay(48000.0, 64);
    }
    // One block of frames samples, each channel filled with its own constant.
    void run(juce::MidiBuffer& midi, int frames = 8, std::vector<float> fill = {0.8f, 0.4f}) {
        // The buffer gets one channel per fill value, so a mono layout gets a single channel.
        buffer.setSize(int(fill.size()), frames);
        for (int c = 0; c < int(fill.size()); ++c)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(c), fill[size_t(c)], frames);
        p->processBlock(buffer, midi);
    }
    void run() {
        juce::MidiBuffer none;
        run(none);
    }
    // The time info the fake captured on the last processReplacing call.
    const VstTimeInfo& lastTime() const { return control.processCalls.back().time; }

    FakePlayHead head;
    std::unique_ptr<WraperAudioProcessor> p;
    juce::AudioBuffer<float> buffer;
};

TEST_F(ProcessingTest, ShortMessagesBecomeEventsInOrderSysexIsDropped) {
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 17);
    const uint8_t sysex[] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    // createSysExMessage wraps the four data bytes in its own F0 and F7.
    midi.addEvent(juce::MidiMessage::createSysExMessage(sysex + 1, 4), 30);
    midi.addEvent(juce::MidiMessage::controllerEvent(2, 7, 99), 40);
    run(midi);

    ASSERT_EQ(control.eventBlocks.size(), 1u);
    const auto& events = control.eventBlocks[0];
    // The sysex message is dropped, leaving only the note-on and the controller.
    ASSERT_EQ(events.size(), 2u);
    // 0x90 is a note-on on channel 1, and 0xB1 a controller on channel 2.
    const uint8_t expected[2][3] = {{0x90, 60, 100}, {0xB1, 7, 99}};
    const VstInt32 deltas[2] = {17, 40};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(events[i].type, kVstMidiType);
        // 32 is the byte size of each event record.
        EXPECT_EQ(events[i].byteSize, 32);
        EXPECT_EQ(events[i].deltaFrames, deltas[i]);
        EXPECT_EQ(events[i].flags, 0);
        EXPECT_EQ(events[i].noteLength, 0);
        for (int b = 0; b < 3; ++b) EXPECT_EQ(uint8_t(events[i].midiData[b]), expected[i][b]) << i << " " << b;
        // The unused fourth data byte stays zero.
        EXPECT_EQ(events[i].midiData[3], 0);
    }
    // The events reach the effect before the audio of their block.
    const auto opcodes = control.opcodesOf(p->effect);
    // processReplacing is counted in processCalls, not in dispatches, so effProcessEvents is the
    // block's last dispatch.
    EXPECT_EQ(opcodes.back(), effProcessEvents);
    EXPECT_EQ(control.processCalls.size(), 1u);
}

TEST_F(ProcessingTest, BlockWithoutMidiSendsNoEvents) {
    run();
    run();
    // Blocks with no MIDI send no effProcessEvents at all.
    EXPECT_TRUE(control.eventBlocks.empty());
    EXPECT_EQ(control.processCalls.size(), 2u);
}

// Event i of a list a host allocated with room for all of them (VstEvents declares two).
[[gnu::noinline]] const VstMidiEvent* eventAt(const VstEvents* events, int i) {
    VstEvent* const* list = events->events;
    // Reads the i-th pointer of the list and views it as a MIDI event record.
    return reinterpret_cast<const VstMidiEvent*>(list[i]);
}

// The block itself (JUCE's MidiBuffer takes quadratic time to fill with 65,536 events, so the cap
// is tested on the block the processor fills).
TEST(MidiEventBlock, TakesAtMost65536ShortMessagesAndReusesItsRecords) {
    MidiEventBlock block;
    const uint8_t note[3] = {0x90, 0, 1};
    // Deltas cycle through 0 to 511.
    for (int i = 0; i < MidiEventBlock::kCapacity; ++i) ASSERT_TRUE(block.add(note, 3, i % 512));
    // The block is full, so one more event is refused.
    EXPECT_FALSE(block.add(note, 3, 0));
    EXPECT_EQ(block.count(), MidiEventBlock::kCapacity);
    VstEvents* events = block.events();
    EXPECT_EQ(events->numEvents, MidiEventBlock::kCapacity);
    const auto* last = eventAt(events, MidiEventBlock::kCapacity - 1);
    // The last index is 65535, and 65535 % 512 = 511.
    EXPECT_EQ(last->deltaFrames, (MidiEventBlock::kCapacity - 1) % 512);

    block.clear();
    const uint8_t sysex[6] = {0xF0, 1, 2, 3, 4, 0xF7};
    // A six-byte sysex and a message of zero length are both refused.
    EXPECT_FALSE(block.add(sysex, 6, 0));
    EXPECT_FALSE(block.add(note, 0, 0));
    const uint8_t program[2] = {0xC0, 5};
    EXPECT_TRUE(block.add(program, 2, 9));
    // events was taken before clear() and is still valid, so the block reuses its VstEvents.
    EXPECT_EQ(events->numEvents, 1);
    const auto* first = eventAt(events, 0);
    EXPECT_EQ(first->deltaFrames, 9);
    EXPECT_EQ(uint8_t(first->midiData[0]), 0xC0);
    // The old record held {0x90, 0, 1}. Its byte 2 now reads 0.
    EXPECT_EQ(first->midiData[2], 0);  // the record was zero-filled again
    EXPECT_EQ(first->byteSize, 32);
}

TEST_F(ProcessingTest, EveryShortMessageOfABlockInOrder) {
    juce::MidiBuffer midi;
    // Times i % 8 interleave the 300 events. Controller numbers stay below 120, and values below
    // 128.
    for (int i = 0; i < 300; ++i) midi.addEvent(juce::MidiMessage::controllerEvent(1, i % 120, i % 128), i % 8);
    run(midi);
    ASSERT_EQ(control.eventBlocks.size(), 1u);
    ASSERT_EQ(control.eventBlocks[0].size(), 300u);
    for (size_t i = 1; i < 300; ++i)
        EXPECT_LE(control.eventBlocks[0][i - 1].deltaFrames, control.eventBlocks[0][i].deltaFrames);
}

TEST_F(ProcessingTest, MidiSeesThePreviousBlocksTempo) {
    head.bpm = 100.0;
    run();
    head.bpm = 140.0;
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 1, 1), 0);
    run(midi);
    ASSERT_EQ(control.tempoAtEvents.size(), 1u);
    // The events are handed over before this block's time info is read, so they see the previous
    // block's 100 bpm.
    EXPECT_EQ(control.tempoAtEvents[0], 100.0);
    EXPECT_EQ(lastTime().tempo, 140.0);
}

TEST_F(ProcessingTest, TempoIsTakenOnlyStrictlyBetween5And1000) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, double> cases[] = {
        // bpm reported, tempo the effect then sees
        {999.9, 999.9}, {1000.0, 999.9}, {5.0, 999.9}, {5.0001, 5.0001}, {nan, 5.0001}, {-80.0, 5.0001}, {87.5, 87.5}};
    // 120 before any block has run.
    EXPECT_EQ(p->getHostTimeInfo()->tempo, 120.0);
    for (const auto& [bpm, tempo] : cases) {
        head.bpm = bpm;
        run();
        EXPECT_EQ(lastTime().tempo, tempo) << bpm;
        EXPECT_TRUE(lastTime().flags & kVstTempoValid);
        EXPECT_EQ(lastTime().sampleRate, 44100.0);  // not the host's 48 kHz
        EXPECT_EQ(lastTime().timeSigNumerator, 4);
        // The sample position stays 0 in every case.
        EXPECT_EQ(lastTime().samplePos, 0.0);
    }
}

TEST_F(ProcessingTest, PositionValidUnlessExactlyZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // -0.0 compares equal to zero, so it is invalid. NaN compares unequal, so it is valid, and so
    // is 1e-300.
    const std::pair<double, bool> cases[] = {{0.0, false},  {0.0, false}, {3.5, true},
                                             {-0.0, false}, {nan, true},  {1e-300, true}};
    for (const auto& [ppq, valid] : cases) {
        head.ppq = ppq;
        run();
        EXPECT_EQ((lastTime().flags & kVstPpqPosValid) != 0, valid) << ppq;
        EXPECT_TRUE(lastTime().flags & kVstTempoValid);
    }
}

TEST_F(ProcessingTest, TransportStartAndStopFlags) {
    run();
    // Stopped from the start: neither the changed flag nor the playing flag is set.
    EXPECT_EQ(lastTime().flags & (kVstTransportChanged | kVstTransportPlaying), 0);
    head.playing = true;
    run();
    // Starting playback sets both flags.
    EXPECT_EQ(lastTime().flags & (kVstTransportChanged | kVstTransportPlaying),
              kVstTransportChanged | kVstTransportPlaying);
    head.playing = false;
    run();
    // Only the playing bit is checked after stopping.
    EXPECT_EQ(lastTime().flags & kVstTransportPlaying, 0);
}

struct Layout {
    int ins, outs;
    int effectIn1, effectOut1;  // buffer channel of the effect's second input and output
    float left, right;          // the buffer's channels afterwards, for inputs 0.8 / 0.4
};

TEST_F(ProcessingTest, ChannelPointersForEachLayout) {
    const Layout layouts[] = {
        {1, 1, 0, 0, 0.25f * 0.8f, 0.0f},         // mono: the second output wins on channel 0
        {1, 2, 0, 1, 0.5f * 0.8f, 0.25f * 0.8f},  // both inputs read the left channel
        {2, 2, 1, 1, 0.5f * 0.8f, 0.25f * 0.4f},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(std::to_string(l.ins) + " -> " + std::to_string(l.outs));
        configure(l.ins, l.outs);
        juce::MidiBuffer none;
        // Mono output gets a one-channel buffer. The other layouts get two channels.
        run(none, 8, l.outs == 1 ? std::vector<float>{0.8f} : std::vector<float>{0.8f, 0.4f});
        const auto& call = control.processCalls.back();
        EXPECT_EQ(call.frames, 8);
        EXPECT_EQ(call.inputs[0], buffer.getWritePointer(0));
        // Both the inputs and the outputs point straight into the buffer, so processing happens in
        // place.
        EXPECT_EQ(call.outputs[0], buffer.getWritePointer(0));
        EXPECT_EQ(call.inputs[1], buffer.getWritePointer(l.effectIn1));
        EXPECT_EQ(call.outputs[1], buffer.getWritePointer(l.effectOut1));
        EXPECT_FLOAT_EQ(buffer.getSample(0, 7), l.left);
        if (l.outs == 2) {
            EXPECT_FLOAT_EQ(buffer.getSample(1, 7), l.right);
        }
    }
}

TEST_F(ProcessingTest, BufferWithoutChannelsReturnsAtOnce) {
    const size_t before = control.dispatches.size();
    // A buffer with zero channels is processed without a single dispatch or process call, even
    // though MIDI is waiting.
    juce::AudioBuffer<float> empty(0, 16);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 1, 1.0f), 0);
    p->processBlock(empty, midi);
    EXPECT_EQ(control.dispatches.size(), before);
    EXPECT_TRUE(control.processCalls.empty());
}

TEST_F(ProcessingTest, PrepareRestartsTheEffectWithAUsableRate) {
    const std::pair<double, float> rates[] = {{48000.0, 48000.0f}, {22050.0, 22050.0f},   {15000.0, 15000.0f},
                                              {14999.0, 44100.0f}, {200000.0, 200000.0f}, {250000.0, 44100.0f},
                                              {0.0, 44100.0f}};
    for (const auto& [rate, sent] : rates) {
        control.dispatches.clear();
        p->setRateAndBufferSizeDetails(rate, 512);
        p->prepareToPlay(rate, 512);
        const auto calls = control.dispatchesOf(p->effect);
        ASSERT_EQ(calls.size(), 4u) << rate;
        EXPECT_EQ(calls[0].opcode, effMainsChanged);
        EXPECT_EQ(calls[0].value, 0);
        EXPECT_EQ(calls[1].opcode, effSetSampleRate);
        EXPECT_EQ(calls[1].opt, sent) << rate;
        EXPECT_EQ(calls[2].opcode, effSetBlockSize);
        EXPECT_EQ(calls[2].index, 512);
        // The block size goes in both the index and the value of effSetBlockSize.
        EXPECT_EQ(calls[2].value, 512);
        EXPECT_EQ(calls[3].opcode, effMainsChanged);
        EXPECT_EQ(calls[3].value, 1);
    }
}

}  // namespace
}  // namespace tapestrine::bridge::testing
