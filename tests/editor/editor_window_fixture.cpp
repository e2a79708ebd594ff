// The editor window tests' fixture (see editor_window_fixture.h).
#include "tests/editor/editor_window_fixture.h"

#include <ostream>

#include "controls/new_frame.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/platform_surface.h"
#include "platform/os/registry.h"
#include "resources/embedded_images.h"
#include "tests/effect/host_lock_watch.h"

namespace editortest {

// Installs serveEmbeddedImage as the toolkit's bitmap provider, so every bitmap a control loads
// comes from the embedded marked images; the destructor removes it again.
MarkedImages::MarkedImages() {
    setBitmapResourceProvider(tapestrine::resources::serveEmbeddedImage);
}

MarkedImages::~MarkedImages() {
    setBitmapResourceProvider(nullptr);
}

std::ostream& operator<<(std::ostream& out, const Marker& marker) {
    return out << "image " << marker.image << " frame " << marker.frame;
}

// Starts the effect in the order a host does: sample rate 44100, blocks of 512, then
// effMainsChanged with 1 (resume). The caller owns the result and ends it with closeEffect.
VEK417* createStartedEffect(RecordingHost& host) {
    auto* effect = new VEK417(host.callback(), makeVEK417Editor);
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    e->dispatcher(e, effSetBlockSize, 0, 512, nullptr, 0.0f);
    e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
    return effect;
}

// The editor's window is closed before effClose, as a host ends an effect.
void closeEffect(VEK417* effect) {
    static_cast<VEK417Editor*>(effect->getEffectEditor())->close();
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
}

void answerHostTempo(RecordingHost& host, double bpm) {
    VstTimeInfo info{};
    info.sampleRate = 44100.0;
    info.tempo = bpm;
    info.flags = kVstTempoValid;
    host.setTimeInfo(info);
}

// Registry and clock must be installed before createStartedEffect, so the effect and its editor
// read the test's in-memory registry and manual clock from the start.
EditorTest::EditorTest() {
    tapestrine::os::setRegistryForTesting(&registry);
    tapestrine::os::setClockForTesting(&clock);
    failHostCallsUnderLock(host, effect);
    effect = createStartedEffect(host);
}

// The effect is ended while the marked images and the host members still live, since members are
// destroyed only after this body. The clock and registry are uninstalled only after the effect is
// gone.
EditorTest::~EditorTest() {
    if (effect) {
        editor()->close();
        VEK417* closing = effect;
        effect = nullptr;  // nothing of it is asked while it is destroyed
        closeEffect(closing);
    }
    tapestrine::os::setClockForTesting(nullptr);
    tapestrine::os::setRegistryForTesting(nullptr);
}

VEK417Editor* EditorTest::editor() const {
    return static_cast<VEK417Editor*>(effect->getEffectEditor());
}

void EditorTest::openWindow() {
    AEffect* e = effect->getAeffect();
    ASSERT_EQ(e->dispatcher(e, effEditOpen, 0, 0, nullptr, 0.0f), 1);
    ASSERT_NE(frame(), nullptr);
}

void EditorTest::closeWindow() {
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effEditClose, 0, 0, nullptr, 0.0f);
}

void EditorTest::idle(int passes) {
    AEffect* e = effect->getAeffect();
    for (int i = 0; i < passes; ++i) e->dispatcher(e, effEditIdle, 0, 0, nullptr, 0.0f);
}

CFrame* EditorTest::frame() const {
    return editor()->getFrame();
}

void EditorTest::sendControlChange(int controller, int value) {
    VstMidiEvent event{};
    event.type = kVstMidiType;
    event.byteSize = sizeof(VstMidiEvent);
    // Status byte 0xB0 is a control change, and its low nibble 0 selects channel 1.
    event.midiData[0] = char(0xB0);
    event.midiData[1] = char(controller);
    event.midiData[2] = char(value);
    VstEvents events{};
    events.numEvents = 1;
    events.events[0] = reinterpret_cast<VstEvent*>(&event);
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effProcessEvents, 0, 0, &events, 0.0f);
}

// Gives false for a null control or when no window is open, without asking the frame.
bool EditorTest::inFrame(const CControl* control) const {
    return control && frame() && frame()->isChild(const_cast<CControl*>(control));
}

namespace {
// Each marker pixel packs the image id into red (high byte) and green (low byte), and the frame
// into blue: red 1, green 2, blue 3 give image 258, frame 3. A pixel that is not opaque, or whose
// id names no embedded image, gives the default Marker (image -1).
Marker markerIn(const CFrame& frame, int x, int y) {
    const CColor p = frame.getPicture()->pixel(x, y);
    const int32_t id = int32_t(p.red) << 8 | p.green;
    if (p.alpha != 255 || !tapestrine::resources::findEmbeddedImage(id)) return {};
    return {id, p.blue};
}

// Right and bottom lie just outside the rectangle, so the marker is one pixel in: rect (10, 20,
// 40, 50) gives (39, 49).
CPoint markerPixel(const CControl* control) {
    const CRect& r = control->getViewSize();
    return CPoint(static_cast<int>(r.right) - 1, static_cast<int>(r.bottom) - 1);
}
}  // namespace

Marker EditorTest::markerAt(int x, int y) {
    // Pending invalid regions are painted first, so the pixel shows the current state rather than
    // what the last idle drew.
    frame()->redrawInvalid();
    return markerIn(*frame(), x, y);
}

Marker EditorTest::markerOf(const CControl* control) {
    const CPoint p = markerPixel(control);
    return markerAt(static_cast<int>(p.x), static_cast<int>(p.y));
}

Marker EditorTest::markerShownOf(const CControl* control) const {
    const CPoint p = markerPixel(control);
    return markerIn(*frame(), static_cast<int>(p.x), static_cast<int>(p.y));
}

}  // namespace editortest
