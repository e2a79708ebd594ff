// Shared pieces of the editor window tests: an effect created with its editor object as the plug-in
// creates them (on an in-memory registry and a manual clock) and started at 44.1 kHz, the plug-in's marked images served to
// the toolkit's bitmaps (each frame's bottom-right pixel names its image and frame), and the
// editor's window opened headless, so the tests can click, idle, send MIDI controllers and read the
// picture back.
//
// Test code only; it allocates freely.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "editor/vek417_editor.h"
#include "effect/vek417.h"
#include "platform/gui/cframe.h"
#include "platform/os/clock.h"
#include "platform/os/registry_memory_store.h"
#include "tests/support/recording_host.h"

namespace editortest {

// The plug-in's marked images as the toolkit's bitmap resources while it lives.
class MarkedImages {
public:
    MarkedImages();
    ~MarkedImages();
    MarkedImages(const MarkedImages&) = delete;
    MarkedImages& operator=(const MarkedImages&) = delete;
};

// What a marker pixel names: the image id and the frame of it; image -1 for a pixel that is no
// marker.
struct Marker {
    int32_t image = -1;
    int frame = -1;
    bool operator==(const Marker& other) const { return image == other.image && frame == other.frame; }
    bool operator!=(const Marker& other) const { return !(*this == other); }
};
std::ostream& operator<<(std::ostream& out, const Marker& marker);

// An effect with its editor object as the plug-in creates them, on the host's callback, started as
// a host starts it before it opens the editor: 44.1 kHz, blocks of 512, resumed.
VEK417* createStartedEffect(RecordingHost& host);
// As a host ends it: the editor's window closed first, then effClose.
void closeEffect(VEK417* effect);
// audioMasterGetTime answers this tempo (and the sample rate), as a host's transport does.
void answerHostTempo(RecordingHost& host, double bpm);

class EditorTest : public ::testing::Test {
protected:
    EditorTest();
    ~EditorTest() override;

    VEK417Editor* editor() const;
    // Opens the window headless (no parent window); fails the test when open answers false.
    void openWindow();
    void closeWindow();
    // Runs the editor's idle (effEditIdle) passes times.
    void idle(int passes = 1);
    CFrame* frame() const;
    // One MIDI control change on channel 1 through the effect's processEvents (the host's audio
    // thread's entry, called here on the test's thread).
    void sendControlChange(int controller, int value);
    bool inFrame(const CControl* control) const;

    // The marker at (x, y) of the frame's picture, after painting what is invalid or dirty.
    Marker markerAt(int x, int y);
    // The marker at the bottom-right pixel of the control's rectangle.
    Marker markerOf(const CControl* control);
    // The same in the picture as the last idle left it, without painting anything first.
    Marker markerShownOf(const CControl* control) const;

    tapestrine::os::MemoryRegistryStore registry;
    tapestrine::os::ManualClock clock{1000};
    RecordingHost host;
    MarkedImages images;
    VEK417* effect = nullptr;
};

}  // namespace editortest
