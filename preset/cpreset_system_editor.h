// CPresetSystemEditor: the editor base of the preset system. The effect's editor derives from it;
// the effect reaches the preset system's editor operations through it (showing a renamed program,
// the start-up defaults, the bank blobs of the host chunk).
//
// Callers: the effect (constructor, program rename, chunks) on the host's thread, and the editor
// window's controls on the GUI thread. The constructor and destructor run where the effect is
// created and destroyed; they and the registry operations touch the registry (allocating there).
//
// Storage outside the host (bodies by concern):
//   cpreset_system_editor_files.cpp     bank and preset files, their dialogs, the header export
//   cpreset_system_editor_registry.cpp  registry defaults (bank, preset) and the memories A and B
// Files and dialogs report a refused or failed file to the user in a message box; the registry
// defaults and memories fail silently, leaving everything as it was.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gui/aeffguieditor.h"
#include "preset/preset_file_access.h"
#include "preset/preset_types.h"

namespace tapestrine {

class CPresetSystemEffect;

class CPresetSystemEditor : public AEffGUIEditor {
public:
    // Folder and file-name buffers: 256 characters and a NUL.
    static constexpr int kPathBufferSize = tapestrine::preset::kPathBufferSize;

    explicit CPresetSystemEditor(AudioEffect* effect);
    // Writes the last paths (the base version, never an override) to the registry.
    ~CPresetSystemEditor() override;

    // Shows a program name in the preset row; nothing while the window is closed.
    virtual void showPresetName(const char* name);
    // Start-up: the default bank, program 0, the default preset into it, then the last paths.
    virtual void loadStartupDefaults();

    // ---- Files (GUI thread) ----
    // Dialogs: without a window (no frame) nothing happens; a cancelled dialog, or a chosen path
    // whose folder or name does not fit the path buffers, changes nothing. reversed: the
    // endian-reversed load, which reads every number of the file with its bytes reversed.
    virtual void loadBankDialog(bool reversed);
    virtual void saveBankDialog();
    virtual void loadPresetDialog(bool reversed);
    virtual void savePresetDialog();
    // What the dialogs do with the chosen path: the last folder and file name become the path's,
    // then the file is read or written. A load reads the whole file first and changes nothing when
    // it is refused; a bank load ends by selecting program 0. A save replaces the file only once
    // all of it is written. False when the file was refused or not written, after a message box
    // that says why; false with no message and nothing changed when the path has no folder or a
    // part longer than the path buffers.
    bool loadBankFile(const char* path, bool reversed);
    bool saveBankFile(const char* path);
    bool loadPresetFile(const char* path, bool reversed);
    bool savePresetFile(const char* path);
    // The whole bank as C header text (kPresetsNames, kPresetsParams) into the file at path.
    // False when there is no bank or the file cannot be written; no message.
    virtual bool exportFactoryHeader(const char* path);

    // ---- Registry defaults and memories (GUI thread; loadDefault* at start-up) ----
    virtual void loadDefaultBank();
    virtual void loadDefaultPreset();
    // The current bank as DefaultBank, applied at the next start.
    virtual void storeDefaultBank();
    virtual void storeDefaultPreset();
    virtual void clearDefaultBank();
    virtual void clearDefaultPreset();
    virtual void clearDefaultMidi();
    virtual void storeMemoA();
    virtual void storeMemoB();
    virtual void recallMemoA();
    virtual void recallMemoB();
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
    // recallMemoA / recallMemoB: the memory's value into the current program, with the effect's
    // loadingPreset flag raised around the read once the value is known to be ours.
    void recallMemo(const char16_t* name);
    // The bodies of the four dialogs and the four file operations (bank: true for bank files,
    // false for preset files). The dialog titles are "Load bank", "Save preset" and so on.
    void fileDialog(bool bank, bool save, bool reversed);
    bool loadFile(const char* path, bool reversed, bool bank);
    bool saveFile(const char* path, bool bank);
    // Splits a chosen path into lastFolder and fileName; false, with both untouched, when it does
    // not split into parts that fit the path buffers.
    bool takeChosenPath(const char* path, char* fileName);

    char lastFolder[kPathBufferSize] = {};
    char lastBankFile[kPathBufferSize] = {};
    char lastPresetFile[kPathBufferSize] = {};
};

}  // namespace tapestrine
