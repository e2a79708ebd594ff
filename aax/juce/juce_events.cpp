// One translation unit of the JUCE module juce_events, compiled once into the bridge's JUCE library.
#include <juce_events/juce_events.cpp>
