// CPresetSystemEditor::idle: the hover hints. At every idle while the window is open the hint line
// shows one of three things: the hint of the control under the mouse (while hints are on), blank
// for a while after the mouse left a hinted control, or the maker's web address (as a link while
// the mouse is over the line's hit area, where a double click opens it).
//
// The control under the mouse is the frame's topmost child there, taken only while no mouse button
// is held, so during a drag the hint stays that of the control where the press began. The
// effect's hidden indices (359..427) have no hints.
//
// Threads: the GUI thread. Allocates only when a label's or the row's text changes.
#include <cstring>

#include "controls/hint_label.h"
#include "platform/gui/cframe.h"
#include "platform/os/clock.h"
#include "preset/cpreset_system_editor.h"
#include "preset/cpreset_system_effect.h"
#include "preset/maker_address.h"

namespace tapestrine {

namespace {

// Tags from here up to kAllParams are the effect's hidden indices.
constexpr int32_t kFirstUnhintedTag = 359;

bool hasHint(int32_t tag) {
    return tag < kFirstUnhintedTag || tag > kAllParams;
}

}  // namespace

void CPresetSystemEditor::idle() {
    AEffGUIEditor::idle();
    CPresetSystemEffect* owner = presetEffect();
    if (!owner || !frame) return;
    pollFileDialog();
    // Loads and renames from any thread, the dialog's own load among them.
    showRowPosts();
    CPoint where;
    if (!frame->getCurrentMouseLocation(where)) return;
    if (frame->getCurrentMouseButtons().getButtonState() == 0) {
        const auto* under = dynamic_cast<const CControl*>(frame->getViewAt(where));
        hintTag = under ? under->getTag() : kAllParams;
    }
    showHoverHint(where);
}

void CPresetSystemEditor::showHoverHint(const CPoint& where) {
    CVEKHitHintLabel2* line = hintLabel();
    CPresetSystemEffect* owner = presetEffect();
    if (!line) return;
    if (line->getHitRect().pointInside(where)) {
        line->setLinkText(kMakerWebAddress, presetrow::kLinkTextColour);
        return;
    }
    const uint32_t now = tapestrine::os::tickCountMs();
    if (hasHint(hintTag) && hintsEnabled) {
        char text[CPresetSystemEffect::kHintBufferSize] = {};
        if (hintTag >= kAllParams)
            owner->getPresetSystemHint(hintTag, text);
        else
            owner->getParameterHint(hintTag, text);
        text[CPresetSystemEffect::kHintBufferSize - 1] = '\0';
        line->setPlainText(text, presetrow::kHintTextColour);
        hintShownTime = now;
        return;
    }
    const bool showingAddress = std::strcmp(line->getText(), kMakerWebAddress) == 0;
    if (!tapestrine::os::ticksElapsedMoreThan(now, hintShownTime, presetrow::kHintBlankMs) && hintsEnabled &&
        !showingAddress) {
        line->setPlainText("", presetrow::kHintTextColour);
        return;
    }
    line->setPlainText(kMakerWebAddress, presetrow::kHintTextColour);
    hintShownTime = 0;
}

}  // namespace tapestrine
