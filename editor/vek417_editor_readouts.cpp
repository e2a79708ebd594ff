// VEK417Editor: the value line and the hint line of the display (showParameter), and the about
// animation that runs on them while no control is shown.
//
// GUI thread, while the window is open; allocates nothing. The texts come from readout_texts.h;
// here they are written to the two lines, together with what a readout also drives: the digit rows
// of the tempo, the quantize note and the LFO rate, the time-mode switch and the edit row.
#include "controls/bitmap_font_text.h"
#include "controls/cnew_strips.h"
#include "editor/readout_texts.h"
#include "editor/vek417_editor.h"
#include "effect/vek417.h"

using tapestrine::editor::Readout;

namespace {

constexpr uint32_t kBannerStepMs = 300;
constexpr uint32_t kAboutStepMs = 60;

// The next scroll position after p in a text of length characters (0 after the last).
int32_t nextScrollPosition(int32_t p, int32_t length) {
    return p + 1 < length ? p + 1 : 0;
}

// One step of the about animation: the banner moves one character left every 300 ms, the about
// text one column every 60 ms, each by its own clock. The two scroll positions belong to the
// process, so every editor continues where any editor left them.
void aboutStep(VEK417Editor::Readouts& r) {
    const uint32_t now = AEffGUIEditor::getTicks();
    const int32_t bannerLength = r.bannerLength;
    if (now - r.bannerScrollTime > kBannerStepMs && r.bannerText && bannerLength > 0) {
        int32_t p = VEK417Editor::bannerScrollPos;
        if (p < 0 || p >= bannerLength) p = 0;
        VEK417Editor::bannerScrollPos = nextScrollPosition(p, bannerLength);
        // Characters in the even cells, a blank in each separator cell between them.
        char raw[CBigText_2::kCellCount + 1];
        for (int cell = 0; cell < CBigText_2::kCellCount; ++cell)
            raw[cell] = cell % 2 ? ' ' : r.bannerText[(p + cell / 2) % bannerLength];
        raw[CBigText_2::kCellCount] = '\0';
        if (r.bigText) r.bigText->setCells(raw);
        r.bannerScrollTime = now;
    }
    const int32_t aboutLength = r.aboutTextLength;
    if (now - r.aboutScrollTime > kAboutStepMs) {
        int32_t p = VEK417Editor::aboutScrollPos;
        if (p < 0 || p >= aboutLength) p = 0;
        VEK417Editor::aboutScrollPos = aboutLength > 0 ? nextScrollPosition(p, aboutLength) : 0;
        char line[CSmallText_2::kColumns + 1] = {};
        for (int column = 0; column < CSmallText_2::kColumns && aboutLength > 0; ++column)
            line[column] = r.aboutText[(p + column) % aboutLength];
        if (r.smallText) r.smallText->setText(line);
        r.aboutScrollTime = now;
    }
}

bool isTempoTag(int32_t tag) {
    return tag == kCurrentTempo || tag == kCurrentTempoUp || tag == kCurrentTempoDown || tag == kTapPad;
}

bool isNoteTag(int32_t tag) {
    return tag == kCurrentNote || tag == kCurrentNoteDown || tag == kCurrentNoteUp;
}

}  // namespace

void VEK417Editor::showParameter(int32_t tag) {
    VEK417* vek = owner();
    if (!vek || tag < 0) return;

    if (tag == kAbout) {
        aboutStep(readouts);
    } else if (tag < kAbout) {
        // What the readout drives besides the two lines, before its texts.
        if (tag == kTimeTempoSync && time.timeTempoSyncSwitch)
            time.timeTempoSyncSwitch->setValueFromHost(vek->getParameterInternal(kTimeTempoSync));
        if (isTempoTag(tag)) showTempoDigits(vek->getParameterInternal(kCurrentTempo));
        if (isNoteTag(tag)) showQuantizeDigits(vek->getParameterInternal(kCurrentNote));

        Readout readout;
        tapestrine::editor::composeReadout(*vek, tag, {graph.zoomIndex, rows.editRow}, readout);
        if (readouts.bigText && readout.value == Readout::Line::Text) readouts.bigText->setText(readout.valueText);
        if (readouts.bigText && readout.value == Readout::Line::Cells) readouts.bigText->setCells(readout.valueText);
        if (readouts.smallText && readout.hasHint) readouts.smallText->setText(readout.hint);

        // ... and after them.
        if (tag == kNumMod || tag == kDenomMod || tag == kFreqMod)
            showLfoRateDigits(vek->getParameterInternal(kFreqMod));
        if (tag == kLCD_Left || tag == kLCD_Right || tag == kLCDSelectEdit)
            selectEditRow(rows.editRow, graph.graphViewValue);
    }

    // Every shown tag re-synchronises the edit-row indicator and label.
    if (rows.editRowIndicator) {
        rows.editRowIndicator->setValueFromHost(static_cast<float>(rows.editRow) / 10.0f);
        rows.editRowIndicator->setDirty(true);
    }
    showEditRowLabel(rows.editRow);
}
