// VEK417Editor: construction, the refresh entry points the effect calls, idle bookkeeping and the
// MIDI settings folder in the registry.
//
// Threads: see the header. The refresh entry points do nothing and allocate nothing while the
// window is closed, so the effect may call them from any thread.
#include "editor/vek417_editor.h"

#include <cstring>
#include <string>

#include "effect/vek417.h"
#include "platform/os/clock.h"
#include "platform/os/registry.h"
#include "platform/os/utf16.h"
#include "preset/product_key.h"

using tapestrine::kProductKeyPath;

namespace {

constexpr char16_t kMidiFolderValue[] = u"CurrDirMIDISet";
// Largest value read back: 257 wide characters.
constexpr uint32_t kMidiFolderValueBytes = 514;

}  // namespace

EffectEditor* makeVEK417Editor(VEK417* effect) {
    return new VEK417Editor(effect);
}

VEK417Editor::VEK417Editor(AudioEffect* effect) : EffectEditor(effect) {
    rect.top = 0;
    rect.left = 0;
    rect.bottom = kBackgroundHeight;
    rect.right = kBackgroundWidth;
    setKnobMode(kLinearMode);
    if (VEK417* vek = owner()) vek->getVersionText(aboutText);
}

VEK417Editor::~VEK417Editor() {
    // Calls nothing of the effect: it is being destroyed.
    frame = nullptr;
}

VEK417* VEK417Editor::owner() {
    return static_cast<VEK417*>(effect);
}

void VEK417Editor::idle() {
    VEK417* vek = owner();
    if (!vek) return;
    vek->getEngine().editorIdleBusy.store(1, std::memory_order_relaxed);
    AEffGUIEditor::idle();
    vek->getEngine().editorIdleBusy.store(0, std::memory_order_relaxed);
}

void VEK417Editor::close() {
    if (VEK417* vek = owner()) vek->getEngine().editorIdleBusy.store(0, std::memory_order_relaxed);
    AEffGUIEditor::close();
}

void VEK417Editor::setParameter(VstInt32 index, float value) {
    if (!frame) return;
}

void VEK417Editor::showTempoDigits(float tempo) {
    if (!frame) return;
}

void VEK417Editor::refreshGraphBars() {
    if (!frame) return;
}

void VEK417Editor::refreshLfoRate() {
    if (!frame) return;
}

VstInt32 VEK417Editor::getEditedParameter() {
    // Nothing can be edited without a window.
    return kNumParams;
}

void VEK417Editor::markMidiChange() {
    lastMidiChangeTick = tapestrine::os::tickCountMs();
}

void VEK417Editor::loadLastPaths() {
    std::memset(midiSettingsFolder, 0, sizeof midiSettingsFolder);
    auto key = tapestrine::os::registry().openKey(kProductKeyPath, tapestrine::os::RegAccess::Read);
    std::u16string text;
    if (!key || !tapestrine::os::queryStringValue(*key, kMidiFolderValue, text, kMidiFolderValueBytes)) return;
    const std::string narrow = tapestrine::os::utf16ToUtf8(text);
    std::strncpy(midiSettingsFolder, narrow.c_str(), sizeof midiSettingsFolder - 1);
}

void VEK417Editor::storeLastPaths() {
    auto key = tapestrine::os::registry().createKey(kProductKeyPath);
    if (!key) return;
    tapestrine::os::setStringValue(*key, kMidiFolderValue, tapestrine::os::utf8ToUtf16(midiSettingsFolder));
}
