// CPresetSystemEditor: the editor base of the preset system. The effect's editor derives from it;
// the effect reaches the preset system's editor operations through it (showing a renamed program,
// the start-up defaults, the bank blobs of the host chunk).
//
// Callers: the effect (constructor, program rename, chunks) on the host's thread, and the editor
// window's controls on the GUI thread. The constructor and destructor run where the effect is
// created and destroyed; they and the last-path operations touch the registry (allocating there).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gui/aeffguieditor.h"
#include "preset/preset_types.h"

namespace tapestrine {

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

    // ---- Save format (bodies in cpreset_system_editor_blobs.cpp) ----
    // Writers: a new block holding the blob goes to *blob (release it with std::free); the answer is
    // its size, or 0 with *blob untouched when there is no bank.
    virtual int32_t saveBankBlob(void** blob);
    virtual int32_t savePresetBlob(void** blob);
    virtual int32_t saveMidiAssignBlob(void** blob);
    // Readers: `header` is already in machine order; `records` holds `recordsBytes` bytes. Each checks
    // everything first and answers false, with the bank and the current program untouched, when
    // anything is out of place; otherwise it reads, shows and selects as its kind says.
    virtual bool loadBankBlob(const void* records, size_t recordsBytes, const PresetBlobHeader& header, bool swap);
    virtual bool loadPresetBlob(const void* records, size_t recordsBytes, const PresetBlobHeader& header, bool swap);
    // Old layouts: the bytes behind the 5-byte head.
    virtual bool loadOldBank(const void* entries, size_t bytes, bool swap, int32_t presetCount, int32_t valueCount);
    virtual bool loadOldPreset(const void* entry, size_t bytes, bool swap, int32_t valueCount);
    // A whole stored bank or preset item (file or registry value): recognises the unique ID in
    // either order (`reversed` inverts that decision), then hands the data to the reader of its kind.
    // False when the ID, the kind or the data do not fit; then nothing changed.
    bool loadStoredBank(const void* data, size_t size, bool reversed);
    bool loadStoredPreset(const void* data, size_t size, bool reversed);

    const char* getLastFolder() const { return lastFolder; }
    const char* getLastBankFile() const { return lastBankFile; }
    const char* getLastPresetFile() const { return lastPresetFile; }

protected:
    CPresetSystemEffect* presetEffect();

    char lastFolder[kPathBufferSize] = {};
    char lastBankFile[kPathBufferSize] = {};
    char lastPresetFile[kPathBufferSize] = {};
};

}  // namespace tapestrine
