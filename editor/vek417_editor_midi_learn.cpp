// VEK417Editor: the MIDI learn display, the loading of MIDI settings files, and what the effect's
// MIDI handler asks of the editor on the audio thread.
//
// showMidiAssignment and loadMidiSettings: GUI thread (the load allocates for its dialog and file
// and may show a message box). getEditedParameter and markMidiChange: audio thread, atomics only,
// no allocation, no lock.
#include "controls/bitmap_font_text.h"
#include "controls/new_frame.h"
#include "editor/midi_settings_format.h"
#include "editor/readout_numbers.h"
#include "editor/readout_texts.h"
#include "editor/vek417_editor.h"
#include "effect/control_tags.h"
#include "effect/vek417.h"
#include "platform/gui/cfile_selector.h"
#include "platform/os/message_box.h"
#include "preset/preset_file_access.h"

using namespace tapestrine::editor;

namespace {

void showLines(VEK417Editor::Readouts& r, const char* value, const char* hint) {
    if (r.bigText) r.bigText->setText(value);
    if (r.smallText) r.smallText->setText(hint);
}

void refuseFile(const char16_t* text) {
    tapestrine::os::showMessageBox(nullptr, text, u"Error...", tapestrine::os::MessageBoxIcon::Error);
}

}  // namespace

void VEK417Editor::showMidiAssignment(int32_t tag) {
    // The controls that MIDI cannot drive are those learning refuses (no control, the zoom, the
    // filter phase, link and feedback-send switches, the editor's buttons, the about display).
    const int32_t parameter = tapestrine::effect::learnableParameterForTag(tag);
    if (parameter < 0) {
        showLines(readouts, "MIDI Disable", "MIDI Impossible for This Control   ");
        return;
    }
    VEK417* vek = owner();
    const int32_t controller = vek ? vek->findMidiCC(parameter) : tapestrine::effect::kNoController;
    if (controller < tapestrine::effect::kNoController) {
        char text[kReadoutBytes];
        formatText(text, sizeof text, "MIDI CC# %3d", controller);
        showLines(readouts, text, "MIDI ControlChange is Assigned     ");
    } else {
        showLines(readouts, "NotConnected", "MIDI ControlChange not Assigned    ");
    }
}

void VEK417Editor::loadMidiSettings() {
    VEK417* vek = owner();
    if (!frame || !vek) return;
    CNewFileSelector* selector = CNewFileSelector::create(frame, CNewFileSelector::kSelectFile);
    if (!selector) return;
    loadLastPaths();
    selector->setTitle("Select midi settings to load...");
    selector->setInitialDirectory(midi.midiFolder);
    selector->addFileExtension(CFileExtension(kMidiSettingsFileType, kMidiSettingsExtension));
    selector->setAllowMultiFileSelection(false);
    runFileDialog(selector, [this](CNewFileSelector& answered) { loadMidiSettingsFrom(answered); });
}

void VEK417Editor::loadMidiSettingsFrom(const CNewFileSelector& answered) {
    VEK417* vek = owner();
    if (!vek || answered.getNumSelectedFiles() != 1) return;
    char fileName[tapestrine::preset::kPathBufferSize] = {};
    // The folder goes into midiFolder (and the registry) even when the file is then refused.
    const bool split = tapestrine::preset::splitPath(answered.getSelectedFile(0), fileName, midi.midiFolder);
    storeLastPaths();
    if (!split) return;

    tapestrine::preset::StoredFile* file = nullptr;
    const int32_t size = tapestrine::preset::openFile(fileName, midi.midiFolder, &file, false);
    if (size < kMidiSettingsHeadSize ||
        tapestrine::preset::readFile(file, midi.midiFileBuffer, kMidiSettingsHeadSize) != kMidiSettingsHeadSize) {
        tapestrine::preset::closeFile(file);
        return;
    }
    switch (checkMidiSettingsHead(midi.midiFileBuffer)) {
        case MidiSettingsHead::WrongId:
            tapestrine::preset::closeFile(file);
            refuseFile(u"Invalid file format!");
            return;
        case MidiSettingsHead::WrongVersion:
            tapestrine::preset::closeFile(file);
            refuseFile(u"Not a midi settings file!");
            return;
        case MidiSettingsHead::Accepted:
            break;
    }
    // Every controller unassigned first; a file shorter than the format leaves the controllers
    // behind its end so.
    vek->resetMidiMap();
    const int32_t entries = tapestrine::preset::readFile(file, midi.midiFileBuffer, kMidiSettingsEntryCount);
    tapestrine::effect::MidiCcMap* map = vek->getMidiMap();
    for (int32_t cc = 0; map && cc < entries; ++cc) map->setEntry(cc, midi.midiFileBuffer[cc]);
    tapestrine::preset::closeFile(file);
    frame->invalid();
}

VstInt32 VEK417Editor::getEditedParameter() {
    const VstInt32 tag = editedTag.load(std::memory_order_relaxed);
    return tag == kNoEditedTag ? VstInt32{kNumParams} : tapestrine::effect::parameterForTag(tag);
}

void VEK417Editor::markMidiChange() {
    midi.lastMidiChangeTime.store(getTicks(), std::memory_order_relaxed);
}
