// One translation unit of the JUCE module juce_data_structures, compiled once into the bridge's JUCE library.
#include <juce_data_structures/juce_data_structures.cpp>
