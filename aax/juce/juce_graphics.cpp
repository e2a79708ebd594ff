// One translation unit of the JUCE module juce_graphics, compiled once into the bridge's JUCE library.
#include <juce_graphics/juce_graphics.cpp>
