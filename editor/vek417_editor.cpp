// VEK417Editor: construction, the recording calls the effect makes, idle bookkeeping and the MIDI
// settings folder in the registry.
//
// Threads: see the header. The recording calls only post to the mailbox or store an atomic, so the
// effect may make them from any thread, the audio thread included.
#include "editor/vek417_editor.h"

#include <cstring>
#include <string>

#include "effect/midi_learn_tags.h"
#include "effect/vek417.h"
#include "platform/os/clock.h"
#include "platform/os/registry.h"
#include "platform/os/utf16.h"
#include "preset/product_key.h"

using tapestrine::kProductKeyPath;

namespace {

using tapestrine::editor::EditorMailbox;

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
    if (frame) mailbox.drain([this](const EditorMailbox::Item& item) { showRefresh(item); });
    AEffGUIEditor::idle();
    vek->getEngine().editorIdleBusy.store(0, std::memory_order_relaxed);
}

void VEK417Editor::close() {
    if (VEK417* vek = owner()) vek->getEngine().editorIdleBusy.store(0, std::memory_order_relaxed);
    editedTag.store(kNoEditedTag, std::memory_order_relaxed);
    mailbox.clear();
    AEffGUIEditor::close();
}

void VEK417Editor::setParameter(VstInt32 index, float value) {
    mailbox.postParameter(index, value, getTicks());
}

void VEK417Editor::showTempoDigits(float tempo) {
    mailbox.postRefresh(EditorMailbox::Kind::kTempoDigits, tempo, getTicks());
}

void VEK417Editor::refreshGraphBars() {
    mailbox.postRefresh(EditorMailbox::Kind::kGraphBars, 0.0f, getTicks());
}

void VEK417Editor::refreshLfoRate() {
    mailbox.postRefresh(EditorMailbox::Kind::kLfoRate, 0.0f, getTicks());
}

VstInt32 VEK417Editor::getEditedParameter() {
    const VstInt32 tag = editedTag.load(std::memory_order_relaxed);
    return tag == kNoEditedTag ? VstInt32{kNumParams} : tapestrine::effect::parameterForTag(tag);
}

void VEK417Editor::noteEditState(bool editing, VstInt32 tag) {
    // A negative tag belongs to no control, so it cannot stand for an edit either.
    editedTag.store(editing && tag >= 0 ? tag : kNoEditedTag, std::memory_order_relaxed);
}

void VEK417Editor::markMidiChange() {
    lastMidiChangeTick.store(getTicks(), std::memory_order_relaxed);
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
