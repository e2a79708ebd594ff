// CPresetSystemEditor: the editor base of the preset system. The effect's editor derives from it;
// the effect reaches the preset system's editor operations through it (showing a renamed program,
// the start-up defaults, the bank blobs of the host chunk).
//
// Callers: the effect (constructor, program rename, chunks) on the host's thread, and the editor
// window's controls on the GUI thread. The constructor and destructor run where the effect is
// created and destroyed; they and the last-path operations touch the registry (allocating there).
#pragma once

#include "platform/gui/aeffguieditor.h"

class CPresetSystemEffect;

class CPresetSystemEditor : public AEffGUIEditor {
public:
    // Folder and file-name buffers: 256 characters and a NUL.
    static constexpr int kPathBufferSize = 257;

    explicit CPresetSystemEditor(AudioEffect* effect);
    // Writes the last paths (the base version, never an override) to the registry.
    ~CPresetSystemEditor() override;

    // Shows a program name in the preset row; nothing while the window is closed.
    virtual void showPresetName(const char* name);
    // Start-up: selects program 0, then reads back the last paths.
    virtual void loadStartupDefaults();
    // MIDI settings dialog of the effect editor; nothing here.
    virtual void saveMidiSettings() {}
    // Registry defaults for the MIDI map; none in this product.
    virtual void loadDefaultMidi() {}
    // Last dialog folder and file names: CurrDir, CurrBank, CurrPreset under the product key.
    virtual void storeLastPaths();
    virtual void loadLastPaths();

    const char* getLastFolder() const { return lastFolder; }
    const char* getLastBankFile() const { return lastBankFile; }
    const char* getLastPresetFile() const { return lastPresetFile; }

protected:
    CPresetSystemEffect* presetEffect();

    char lastFolder[kPathBufferSize] = {};
    char lastBankFile[kPathBufferSize] = {};
    char lastPresetFile[kPathBufferSize] = {};
};
