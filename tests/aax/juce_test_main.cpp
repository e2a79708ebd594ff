// Test main for the suites that run JUCE objects: JUCE's GUI runtime is set up on this thread,
// which becomes its message thread. Nothing dispatches the message queue, so a processor's timer
// never fires on its own: tests call timerCallback themselves, tick by tick.
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
