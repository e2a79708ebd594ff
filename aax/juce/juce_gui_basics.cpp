// One translation unit of the JUCE module juce_gui_basics, compiled once into the bridge's JUCE library.
#include <juce_gui_basics/juce_gui_basics.cpp>
