// A run's picture checks (see editor_session.h): first frames against settled pictures, and the live
// window against a fresh editor in both views.
#include <sstream>

#include "controls/bitmap_font_text.h"
#include "controls/cnew_strips.h"
#include "parameters/parameter_table.h"
#include "platform/gui/cframe.h"
#include "preset/preset_row_layout.h"
#include "tests/editor/editor_session_run.h"
#include "tests/editor/editor_window_fixture.h"
#include "tests/platform_gui/x11_fixture.h"

namespace editortest {

namespace {

// Channels may differ by this much: a part painted alone may blend its edges a little otherwise.
constexpr int kLevels = 2;
// A picture has settled when this many passes in a row, kSettleMs apart on the tick count (longer
// than the preset row's rocker stays down), left it as it was.
constexpr int kStillPasses = 3;
constexpr int kMostSettlePasses = 40;
constexpr uint32_t kSettleMs = 60;

std::vector<CRect> unionOf(const Shot& a, const Shot& b) {
    std::vector<CRect> masked = a.masked;
    masked.insert(masked.end(), b.masked.begin(), b.masked.end());
    return masked;
}

const char* viewName(float view) {
    return view == 0.0f ? "normal view" : "graph view";
}

// The control of a tag, in words.
std::string controlName(int32_t tag) {
    if (tag < 0) return "the background";
    if (tag < kNumParams) {
        char name[kParameterNameBytes] = {};
        getParameterNameText(tag, name);
        return std::string(name) + " (tag " + std::to_string(tag) + ")";
    }
    if (tag <= kAllParams) return std::string(parameterIndexName(tag)) + " (tag " + std::to_string(tag) + ")";
    return "the preset row's control of tag " + std::to_string(tag);
}

}  // namespace

std::vector<CRect> SessionRun::maskedOf(VEK417Editor& editor) {
    CFrame& frame = *editor.getFrame();
    std::vector<CRect> masked;
    const CControl* varying[] = {editor.meters.meterL,     editor.meters.meterR,  editor.meters.clipLightL,
                                 editor.meters.clipLightR, editor.midi.midiLight, editor.readouts.bigText,
                                 editor.readouts.smallText};
    for (const CControl* control : varying)
        if (control && frame.isChild(const_cast<CControl*>(control))) masked.push_back(control->getViewSize());
    for (const auto& entry : tapestrine::presetrow::kPresetRow)
        if (entry.kind == tapestrine::presetrow::RowControl::kHintLine) masked.push_back(entry.place.rect());
    return masked;
}

Shot SessionRun::shotOf(VEK417Editor& editor) {
    return {pictureOf(*editor.getFrame()), maskedOf(editor)};
}

void SessionRun::note(Finding::Kind kind, VEK417Editor& editor, const Difference& difference, std::string text,
                      const std::string& detail) {
    Finding finding;
    finding.kind = kind;
    finding.graphView = editor.graph.graphViewValue != 0.0f;
    finding.difference = difference;
    if (difference.pixels > 0) {
        const CControl* control =
            dynamic_cast<CControl*>(editor.getFrame()->getViewAt(CPoint(difference.firstX, difference.firstY)));
        finding.control = control ? control->getTag() : -1;
        text += ", the first at (" + std::to_string(difference.firstX) + ", " + std::to_string(difference.firstY) +
                ") in " + controlName(finding.control);
    }
    finding.text = text + detail;
    found.push_back(finding);
}

bool SessionRun::settle(VEK417& effect, bool withBlocks, Shot& shot, const std::string& which) {
    AEffect* e = effect.getAeffect();
    VEK417Editor& editor = editorOf(effect);
    uint64_t last = digestOf(*editor.getFrame(), maskedOf(editor));
    for (int pass = 0, still = 0; pass < kMostSettlePasses; ++pass) {
        if (withBlocks && &effect == live) {
            block(0);
        } else if (withBlocks) {
            float* in[2] = {left.data(), right.data()};
            float* out[2] = {left.data(), right.data()};
            e->processReplacing(e, in, out, VstInt32(left.size()));
        }
        e->dispatcher(e, effEditIdle, 0, 0, nullptr, 0.0f);
        audio.advance(kSettleMs);
        const uint64_t digest = digestOf(*editor.getFrame(), maskedOf(editor));
        still = digest == last ? still + 1 : 0;
        last = digest;
        if (still == kStillPasses) {
            shot = shotOf(editor);
            return true;
        }
    }
    note(Finding::Kind::kNotSettled, editor, {},
         which + ": the picture never held still for " + std::to_string(kStillPasses) + " passes in " +
             std::to_string(kMostSettlePasses));
    return false;
}

bool SessionRun::open(VEK417& effect, const std::string& which) {
    AEffect* e = effect.getAeffect();
    e->dispatcher(e, effEditOpen, 0, 0, window.handle(), 0.0f);
    VEK417Editor& editor = editorOf(effect);
    const Shot first = shotOf(editor);
    Shot settled;
    if (!settle(effect, false, settled, which)) return false;
    const Difference d = differenceBeyond(first.picture, settled.picture, kLevels, unionOf(first, settled));
    if (d.pixels > 0) {
        std::ostringstream text;
        text << "the first frame of " << which << " (" << viewName(editor.graph.graphViewValue)
             << ") differs from its settled picture: " << d;
        note(Finding::Kind::kFirstFrame, editor, d, text.str());
    }
    return true;
}

void SessionRun::finalCheck() {
    if (!isOpen()) {
        // The host plays on for a while before it opens the window again.
        block(0);
        block(0);
        if (!open(*live, "the final open")) return;
    }
    // The live window settled in the view it was left in, then in the other.
    VEK417Editor& editor = editorOf(*live);
    Shot shots[2];
    float views[2];
    for (int v = 0; v < 2; ++v) {
        if (v == 1) dragControl(*live, kGraphDelay, 0, 0);
        views[v] = editor.graph.graphViewValue;
        if (!settle(*live, true, shots[v], std::string("the live editor's ") + viewName(views[v]))) return;
    }
    AEffect* l = live->getAeffect();
    void* chunk = nullptr;
    const VstIntPtr size = l->dispatcher(l, effGetChunk, 0, 0, &chunk, 0.0f);
    std::vector<uint8_t> bank(static_cast<uint8_t*>(chunk), static_cast<uint8_t*>(chunk) + size);
    l->dispatcher(l, effEditClose, 0, 0, nullptr, 0.0f);

    // A second effect in the live one's state, started as a host starts it, whose editor opens for
    // the first time in the view the live one shows now and with its edit row.
    VEK417* fresh = createStartedEffect(host);
    AEffect* f = fresh->getAeffect();
    f->dispatcher(f, effSetChunk, 0, VstIntPtr(bank.size()), bank.data(), 0.0f);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {left.data(), right.data()};
    for (int b = 0; b < 2; ++b) f->processReplacing(f, in, out, VstInt32(left.size()));
    VEK417Editor& freshEditor = editorOf(*fresh);
    freshEditor.graph.graphViewValue = views[1];
    freshEditor.rows.editRow = editor.rows.editRow;
    if (open(*fresh, "a fresh editor")) {
        for (int v = 1; v >= 0; --v) {
            if (v == 0) dragControl(*fresh, kGraphDelay, 0, 0);
            Shot freshShot;
            if (!settle(*fresh, true, freshShot, std::string("the fresh editor's ") + viewName(views[v]))) break;
            const Difference d =
                differenceBeyond(shots[v].picture, freshShot.picture, kLevels, unionOf(shots[v], freshShot));
            if (d.pixels == 0) continue;
            std::ostringstream text, values;
            text << "the live editor's " << viewName(views[v]) << " differs from a freshly opened editor's: " << d;
            // A fresh effect that holds other values points at what was saved, not at the editor.
            for (VstInt32 i = 0; i < l->numParams; ++i) {
                const float a = l->getParameter(l, i), b = f->getParameter(f, i);
                if (a != b)
                    values << "\n      " << parameterIndexName(i) << " is " << b << " there, " << a
                           << " in the live one";
            }
            const bool stateDiffers = !values.str().empty();
            note(stateDiffers ? Finding::Kind::kFreshStateDiffers : Finding::Kind::kFreshDiffers, freshEditor, d,
                 text.str(),
                 stateDiffers
                     ? "; the fresh effect, restored from the live one's bank chunk, holds other values:" + values.str()
                     : "");
        }
    }
    closeEffect(fresh);
}

}  // namespace editortest
