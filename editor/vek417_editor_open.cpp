// VEK417Editor::open: the about text, the frame in the host's window, every control in its order, then the preset row,
// the knob mode and the stored view.
//
// Host's GUI thread (effEditOpen); allocates the frame, the controls and the bitmaps.
#include <cstdio>
#include <cstring>

#include "controls/new_frame.h"
#include "editor/editor_images.h"
#include "editor/editor_layout.h"
#include "editor/editor_steps.h"
#include "editor/gui_thread.h"
#include "editor/vek417_editor.h"
#include "effect/vek417.h"

namespace {

// The about text scrolled on the hint line: the product and build, the maker, the credits. %s is the effect's version
// text; twenty blanks separate the end from the start when it scrolls.
constexpr char kAboutFormat[] =
    "VEK 417 Tapestrine  %s %s        (c) 2026 VEK-mirthwave        >>> www.vek-mirthwave.eu <<<        "
    "Programming and design: VEK-mirthwave studio        Additional algorithms: VEK-mirthwave DSP team        "
    "Graphics: VEK-mirthwave design        Project management and testing: VEK-mirthwave        "
    "Contact: support@vek-mirthwave.eu        <<< VST Plugin Technology by Steinberg >>>";
constexpr char kAboutTrailer[] = "                    ";
constexpr const char* kBuildWidth = sizeof(void*) == 8 ? "64bit" : "32Bit";

}  // namespace

bool VEK417Editor::open(void* ptr) {
    tapestrine::editor::GuiThreadScope gui;
    // The host closes before it opens again; if one does not, the old window goes first.
    if (frame) closeWindow();
    AEffGUIEditor::open(ptr);
    // What the effect posted while the window was closed is read afresh below.
    refreshMailbox().clear();

    char about[sizeof readouts.aboutText] = {};
    std::snprintf(about, sizeof about, kAboutFormat, kBuildWidth, readouts.versionText);
    std::strncat(about, kAboutTrailer, sizeof about - std::strlen(about) - 1);
    std::strncpy(readouts.aboutText, about, sizeof readouts.aboutText - 1);
    readouts.aboutText[sizeof readouts.aboutText - 1] = '\0';
    readouts.aboutTextLength = static_cast<uint16_t>(std::strlen(readouts.aboutText));

    // Every change the host made before the open is in the window: what still waits for a block
    // is applied first (by the next block, or here once processing is found paused).
    owner()->applyChangesMadeBefore();
    // The window is built in the state in effect now: the zoom's scales first (the delay knobs and
    // graph bars are placed with them). The idle brings the window up to every value published
    // later than the set read here; read before the controls, so a change made meanwhile differs
    // from it and reaches the window at the next idle.
    owner()->readShown(windowValues);
    graph.zoomStale.store(0, std::memory_order_relaxed);
    tapestrine::editor::readZoomScale(*this);

    frame = new NewFrame(CRect(0, 0, rect.right, rect.bottom), ptr, this);
    frame->setBackground(backgroundBitmap);

    {
        // Each image is loaded once for this window and shared by the controls that show it; the images' own references
        // go when the last control is built.
        tapestrine::editor::EditorImages images;
        tapestrine::editor::buildWindowControls(*this, images);
    }

    midi.lastMidiChangeTime.store(0, std::memory_order_relaxed);

    CPresetSystemEditor::open(ptr);
    setKnobMode(kLinearMode);
    setGraphView(graph.graphViewValue);

    readouts.shownTag = kAbout;
    if (graph.graphViewValue == 0.0f) showParameter(kNumParams);
    return true;
}
