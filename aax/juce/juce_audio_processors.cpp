// One translation unit of the JUCE module juce_audio_processors, compiled once into the bridge's JUCE library.
#include <juce_audio_processors/juce_audio_processors.cpp>
