// One translation unit of the JUCE module juce_core, compiled once into the bridge's JUCE library.
#include <juce_core/juce_core.cpp>
