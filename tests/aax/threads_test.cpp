// The hand-overs between the threads that reach one bridge processor: the audio thread processing
// (with the effect automating from inside effProcessEvents), the message thread counting the
// refresh down and refreshing, and the host's thread writing parameters and loading states. Run
// under the sanitizers; every flag and the countdown they share is an atomic.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "aax/bridge_state_blob.h"
#include "tests/aax/bridge_fixture.h"

namespace tapestrine::bridge::testing {
namespace {

using ThreadsTest = FakeEffectTest;

TEST_F(ThreadsTest, AudioMessageAndHostThreadsTogether) {
    control.numParams = 16;
    control.chunk.assign(200, 7);
    auto p = makeProcessor();
    p->setPlayConfigDetails(2, 2, 48000.0, 32);
    p->prepareToPlay(48000.0, 32);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};

    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, 32);
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, 64), 3);
        int block = 0;
        while (!stop) {
            buffer.clear();
            p->processBlock(buffer, midi);
            // What a learned controller does inside effProcessEvents.
            hostCallback(p->effect, audioMasterAutomate, block % 16, 0, nullptr, 0.5f);
            ++block;
            blocks = block;
        }
    });
    std::atomic<int> messageRounds{0};
    std::thread message([&] {
        while (!stop) {
            hostCallback(p->effect, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
            for (int i = 0; i < 4; ++i) p->timerCallback();
            ++messageRounds;
        }
    });

    const std::vector<uint8_t> state = [&] {
        juce::MemoryBlock block;
        p->getStateInformation(block);
        const auto* data = static_cast<const uint8_t*>(block.getData());
        return std::vector<uint8_t>(data, data + block.getSize());
    }();
    // Until all three have overlapped for a while, counted: the threads may start late on a busy
    // machine.
    const int blocksBefore = blocks, messageRoundsBefore = messageRounds;
    for (int round = 0; round < 300 || blocks < blocksBefore + 300 || messageRounds < messageRoundsBefore + 300;
         ++round) {
        p->setParameter(round % 16, 0.25f);
        p->setStateInformation(state.data(), int(state.size()));
        p->refreshCountdown = 2;
    }
    stop = true;
    audio.join();
    message.join();

    EXPECT_FALSE(p->applyingState);
    EXPECT_FALSE(p->refreshing);
}

}  // namespace
}  // namespace tapestrine::bridge::testing
