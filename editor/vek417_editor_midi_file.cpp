// VEK417Editor: saving MIDI settings files (the controller map's entries 0-119 behind the unique ID
// and the version, midi_settings_format.h), and the folder of the MIDI settings dialogs as
// CurrDirMIDISet under the product key.
//
// GUI thread (loadLastPaths also on the host's thread that creates the effect). The registry, the
// file selector and the file access allocate. The map is read while the audio thread may learn a
// controller: a file written then holds each entry either old or new.
#include <cstring>
#include <string>

#include "editor/midi_settings_format.h"
#include "editor/vek417_editor.h"
#include "effect/midi_cc_map.h"
#include "effect/vek417.h"
#include "platform/gui/cfile_selector.h"
#include "platform/os/registry.h"
#include "platform/os/utf16.h"
#include "preset/preset_file_access.h"
#include "preset/product_key.h"

using tapestrine::kProductKeyPath;

namespace {

constexpr char16_t kMidiFolderValue[] = u"CurrDirMIDISet";
// Largest value read back: 257 wide characters.
constexpr uint32_t kMidiFolderValueBytes = 514;

}  // namespace

void VEK417Editor::saveMidiSettings() {
    using namespace tapestrine::editor;
    namespace preset = tapestrine::preset;
    VEK417* vek = owner();
    if (!frame || !vek) return;
    CNewFileSelector* selector = CNewFileSelector::create(frame, CNewFileSelector::kSelectSaveFile);
    if (!selector) return;
    loadLastPaths();
    selector->setTitle("Save midi settings as...");
    selector->setInitialDirectory(midi.midiFolder);
    selector->setDefaultSaveName("");
    selector->setDefaultExtension(CFileExtension(kMidiSettingsFileType, kMidiSettingsExtension));
    runFileDialog(selector, [this](CNewFileSelector& answered) { saveMidiSettingsTo(answered); });
}

void VEK417Editor::saveMidiSettingsTo(const CNewFileSelector& answered) {
    using namespace tapestrine::editor;
    namespace preset = tapestrine::preset;
    VEK417* vek = owner();
    if (!vek || answered.getNumSelectedFiles() != 1) return;
    // The chosen path is the user's text: splitPath refuses a path without a folder or a file name
    // and parts longer than its buffers, and then nothing is written.
    char fileName[preset::kPathBufferSize] = {};
    const bool split = preset::splitPath(answered.getSelectedFile(0), fileName, midi.midiFolder);
    // The folder is remembered before the file is written, so a file that cannot be created still
    // moves the next dialog there.
    storeLastPaths();
    if (!split) return;

    uint8_t bytes[kMidiSettingsFileSize];
    uint8_t id[4];
    midiSettingsIdBytes(id);
    std::memcpy(bytes, id, sizeof id);
    bytes[4] = kMidiSettingsVersion;
    const tapestrine::effect::MidiCcMap* map = vek->getMidiMap();
    for (int32_t cc = 0; cc < kMidiSettingsEntryCount; ++cc)
        bytes[kMidiSettingsHeadSize + cc] = map ? map->entry(cc) : tapestrine::effect::kUnassignedCc;
    preset::StoredFile* file = nullptr;
    if (preset::openFile(fileName, midi.midiFolder, &file, true) < 0) return;
    preset::writeFile(file, bytes, kMidiSettingsFileSize);
    preset::closeFile(file);
}

void VEK417Editor::loadLastPaths() {
    std::memset(midi.midiFolder, 0, sizeof midi.midiFolder);
    auto key = tapestrine::os::registry().openKey(kProductKeyPath, tapestrine::os::RegAccess::Read);
    std::u16string text;
    if (!key || !tapestrine::os::queryStringValue(*key, kMidiFolderValue, text, kMidiFolderValueBytes)) return;
    const std::string narrow = tapestrine::os::utf16ToUtf8(text);
    std::strncpy(midi.midiFolder, narrow.c_str(), sizeof midi.midiFolder - 1);
}

void VEK417Editor::storeLastPaths() {
    auto key = tapestrine::os::registry().createKey(kProductKeyPath);
    if (!key) return;
    tapestrine::os::setStringValue(*key, kMidiFolderValue, tapestrine::os::utf8ToUtf16(midi.midiFolder));
}
