// The preset row's test fixture. See preset_row_fixture.h.
#include "tests/preset_row/preset_row_fixture.h"

#include <cstring>

#include "controls/hint_label.h"
#include "controls/vek_text_edit.h"
#include "platform/gui/coption_menu.h"
#include "platform/os/utf16.h"
#include "preset/product_key.h"

namespace rowtest {

namespace {

// The factory the effect is constructed with; it wraps a new RowTestEditor for the given effect.
MadeEditor makeRowTestEditor(VEK417* effect) {
    return madeEditor(new RowTestEditor(effect));
}

}  // namespace

// With makeFrame set, the frame and this editor's two plain controls exist before the base's open
// adds the row; the base's result is kept so tests can inspect it when no frame was made.
bool RowTestEditor::open(void* ptr) {
    if (makeFrame) {
        frame = new NewFrame(CRect(0, 0, 870, 583), nullptr, this);
        frame->setBackgroundColor(kFrameColour);
        frame->addView(new CControl(kHintedControlPlace, this, kHintedTag));
        frame->addView(new CControl(kHiddenControlPlace, this, kHiddenTag));
    }
    lastOpenResult = CPresetSystemEditor::open(ptr);
    return lastOpenResult;
}

// The base closes first, then the generic editor, in the same order as the effect's own editor.
void RowTestEditor::close() {
    CPresetSystemEditor::close();
    AEffGUIEditor::close();
}

// Scans only the frame's direct views and returns the first control with the tag; null when no
// frame is open or nothing matches.
CControl* RowTestEditor::ownControl(int32_t tag) const {
    for (int32_t i = 0; frame && i < frame->getNbViews(); ++i) {
        auto* control = dynamic_cast<CControl*>(frame->getView(i));
        if (control && control->getTag() == tag) return control;
    }
    return nullptr;
}

// Both strings are converted to UTF-8 so wide and narrow boxes record the same "caption|text"
// form.
void MessageLog::show(void*, std::u16string_view text, std::u16string_view caption, tapestrine::os::MessageBoxIcon) {
    lines.push_back(tapestrine::os::utf16ToUtf8(std::u16string(caption)) + "|" +
                    tapestrine::os::utf16ToUtf8(std::u16string(text)));
}

void MessageLog::showA(void*, std::string_view text, std::string_view caption, tapestrine::os::MessageBoxIcon) {
    lines.push_back(std::string(caption) + "|" + std::string(text));
}

// The in-memory registry and the manual clock are installed before the effect is built, so the
// effect sees them from its first use.
PresetRowTest::PresetRowTest() {
    tapestrine::os::setRegistryForTesting(&registry);
    tapestrine::os::setClockForTesting(&clock);
    // Every idle runs the frame's idle at once.
    AEffGUIEditor::setIdleRate(0);
    effect = new VEK417(host.callback(), makeRowTestEditor);
    editor = static_cast<RowTestEditor*>(effect->getEffectEditor());
}

// Closes the effect through its dispatcher, as a host would, before restoring the idle rate and
// unhooking the test registry and clock.
PresetRowTest::~PresetRowTest() {
    if (effect) {
        AEffect* e = effect->getAeffect();
        e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
    }
    AEffGUIEditor::setIdleRate(100);
    tapestrine::os::setClockForTesting(nullptr);
    tapestrine::os::setRegistryForTesting(nullptr);
}

// A failed open returns from here at once. The idle and the host clear make later counts of host
// calls start at zero.
void PresetRowTest::openWindow(int32_t current) {
    if (current != effect->getCurrentPresetIndex()) effect->selectPreset(current);
    ASSERT_TRUE(editor->open(nullptr));
    editor->idle();
    host.clear();
}

void PresetRowTest::closeWindow() {
    editor->close();
}

// Each mouse event is followed by one idle so the editor has acted on it before the test checks.
void PresetRowTest::moveTo(CCoord x, CCoord y, int32_t buttons) {
    CPoint p(x, y);
    frame()->platformOnMouseMoved(p, buttons);
    editor->idle();
}

void PresetRowTest::press(CCoord x, CCoord y, int32_t buttons) {
    CPoint p(x, y);
    frame()->platformOnMouseDown(p, buttons);
    editor->idle();
}

void PresetRowTest::release(CCoord x, CCoord y) {
    CPoint p(x, y);
    frame()->platformOnMouseUp(p, kLButton);
    editor->idle();
}

void PresetRowTest::click(CCoord x, CCoord y, int32_t buttons) {
    moveTo(x, y);
    press(x, y, buttons);
    release(x, y);
}

// Clicks the integer-coordinate middle of the control, e.g. a place of (380, 570, 420, 580) gives
// (400, 575).
void PresetRowTest::clickRow(int32_t tag, int32_t buttons) {
    const CRect& place = editor->getRowControl(tag)->getViewSize();
    click((place.left + place.right) / 2, (place.top + place.bottom) / 2, buttons);
}

// Only this moves the clock; e.g. idleAfter(1500) from 5000 idles at 6500.
void PresetRowTest::idleAfter(uint32_t ms) {
    clock.advance(ms);
    editor->idle();
}

// A name may fill its field without a terminator, so the length is capped at kPresetNameSize.
std::string PresetRowTest::programName(int32_t index) {
    const char* name = effect->getPresetBank()->presets[index].name;
    return std::string(name, strnlen(name, tapestrine::kPresetNameSize));
}

std::string PresetRowTest::hintLine() {
    return row<CVEKHitHintLabel2>(kHintLabelTag)->getText();
}

std::string PresetRowTest::fieldText() {
    return row<CVEKTextEdit>(kPresetNameTag)->getText();
}

std::string PresetRowTest::menuTitle(int32_t index) {
    const CMenuItem* entry = row<COptionMenu>(kPresetMenuTag)->getEntry(index);
    return entry ? entry->getTitle() : "<none>";
}

int32_t PresetRowTest::menuCurrent() {
    return row<COptionMenu>(kPresetMenuTag)->getCurrentIndex();
}

const tapestrine::os::MemoryRegistryStore::Value* PresetRowTest::stored(const char16_t* name) const {
    return registry.find(tapestrine::kProductKeyPath, name);
}

}  // namespace rowtest
