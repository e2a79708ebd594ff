// One translation unit of the JUCE module juce_gui_extra, compiled once into the bridge's JUCE library.
#include <juce_gui_extra/juce_gui_extra.cpp>
