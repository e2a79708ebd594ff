// One translation unit of the JUCE module juce_audio_basics, compiled once into the bridge's JUCE library.
#include <juce_audio_basics/juce_audio_basics.cpp>
