// Fixture of the editor's edit and refresh tests: the editor window open headless over a real
// effect, with helpers that report a control's change the way the toolkit does (the mouse state
// first, then valueChanged), read what reached the host, and set values as a host does from its
// own thread (posted to the editor, shown at the next idle).
//
// Test code only; it allocates freely.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gui/ccontrol.h"
#include "platform/gui/gui_constants.h"
#include "tests/editor/editor_window_fixture.h"

namespace edittest {

// What reached the host as automation: index and value, in order.
using Automations = std::vector<std::pair<int32_t, float>>;

// A control that is only a tag and a value: what valueChanged reads of any control.
class TagControl : public CControl {
public:
    explicit TagControl(int32_t tag) : CControl(CRect(0, 0, 1, 1), nullptr, tag) {}
    void draw(CDrawContext*) override {}
};

class EditTest : public editortest::EditorTest {
protected:
    EditTest();
    ~EditTest() override;

    VEK417Editor& ed() const { return *editor(); }
    // The effect's working value of index.
    float fx(int32_t index) const { return effect->getParameterInternal(index); }

    // Sample rate 44100 Hz and the effect resumed: an 8 s delay buffer of 352800 samples.
    void resumeAt44100();
    // A value set by the effect itself (the host not told), shown in the window at once.
    void plainSet(int32_t index, float value);

    // The buttons and modifiers the frame reports as held now.
    void holdButtons(int32_t buttons);
    // control takes value (clamped as the control clamps) and reports it with buttons held.
    void report(CControl& control, float value, int32_t buttons = kLButton);
    // A report from a control that is only its tag.
    void reportTag(int32_t tag, float value, int32_t buttons = kLButton);

    // A host's change of a host parameter (0..1, ZoomDel scaled) from outside the editor's GUI work.
    void hostSets(int32_t index, float value);

    // What the effect told the host since the last clearHost, in order.
    Automations automations() const;
    std::vector<int32_t> editGestures() const;  // +tag for begin, -tag - 1 for end
    void clearHost() { host.clear(); }

private:
    std::vector<TagControl*> tagControls;
};

}  // namespace edittest
