// CPresetSystemEditor: the editor base of the preset system. The effect's editor derives from it;
// the effect reaches the preset system's editor operations through it (showing a renamed program,
// the start-up defaults, the bank blobs of the host chunk). It is also the listener of every
// control of the editor window (CNewControlListener) and builds the preset row at the bottom of
// the window: program menu, name field, previous/next rocker, bank and preset load, save and
// default buttons, memories A and B, manual button, hint line and hints switch.
//
// Callers: the effect (constructor, program loads and renames) on the host's threads, and the
// editor window's controls on the GUI thread. The row's controls are touched on the GUI thread
// only: the effect posts what they are to show (postProgramLoad, postRename) and idle shows it. The constructor and destructor run where the effect is
// created and destroyed; they and the registry operations touch the registry (allocating there).
// The derived editor calls open after it has made its frame and its own controls, idle at the
// start of its idle, valueChanged first in its valueChanged and close first in its close; all of
// them on the GUI thread. Building the row allocates.
//
// Bodies by concern:
//   cpreset_system_editor_files.cpp     bank and preset files, their dialogs, the header export
//   cpreset_system_editor_dialogs.cpp   one file dialog at a time, answered at a later idle
//   cpreset_system_editor_registry.cpp  registry defaults (bank, preset) and the memories A and B
//   cpreset_system_editor_row.cpp       building the preset row, showing what was posted for it
//   cpreset_system_editor_actions.cpp   what the row's controls do (valueChanged), the manual
//   cpreset_system_editor_hints.cpp     the hover hints on the hint line (idle)
// Files and dialogs report a refused or failed file to the user in a message box; the registry
// defaults and memories fail silently, leaving everything as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "controls/cnew_control_listener.h"
#include "platform/gui/aeffguieditor.h"
#include "preset/preset_file_access.h"
#include "preset/preset_row_layout.h"
#include "preset/preset_row_mailbox.h"
#include "preset/preset_types.h"

class CNewFileSelector;
class COptionMenu;
class CTextEdit;
class CVEKHitHintLabel2;
class CVKKickButton;

namespace tapestrine {

class CPresetSystemEffect;

class CPresetSystemEditor : public AEffGUIEditor, public CNewControlListener {
public:
    // Folder and file-name buffers: 256 characters and a NUL.
    static constexpr int kPathBufferSize = tapestrine::preset::kPathBufferSize;

    explicit CPresetSystemEditor(AudioEffect* effect);
    // Writes the last paths (the base version, never an override) to the registry.
    ~CPresetSystemEditor() override;

    // ---- The preset row (GUI thread) ----
    // Adds the preset row to the frame the derived editor has made. False when there is no frame
    // or no effect, and when the hint line's switch has no picture (the controls made so far stay
    // in the frame). ptr, the host's window, is not used here.
    bool open(void* ptr) override;
    // Forgets the row's controls (the frame, which owns them, is left to the derived editor) and
    // closes a file dialog that is still open, unanswered.
    void close() override;
    // The frame's idle, an open file dialog's answer, what was posted for the row, then the hover
    // hints on the hint line (see cpreset_system_editor_hints.cpp).
    void idle() override;
    // Whether a file dialog of this editor waits for the user.
    bool isFileDialogOpen() const { return openDialog != nullptr; }
    // What the row's controls do (tags 429..454); other tags are left to the derived editor.
    void valueChanged(CControl* control) override;

    // GUI thread: the name field shows name and the menu's current entry takes it as its title;
    // nothing while the window is closed.
    virtual void showPresetName(const char* name);

    // ---- What the row is to show (any thread, with the effect's program lock held) ----
    // A program load ended; program index was renamed to name (shown up to 24 characters). The
    // next idle shows the latest of them while the window is open; open shows what it finds.
    void postProgramLoad() noexcept { rowMailbox.postLoad(); }
    void postRename(int32_t index, const char* name) noexcept { rowMailbox.postRename(index, name); }

    // The row's control of tag while the window is open, else null.
    CControl* getRowControl(int32_t tag) const;
    bool areHintsEnabled() const { return hintsEnabled; }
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
    // Opens selector's dialog without waiting and takes over the caller's reference to it. One
    // dialog at a time: while another is open the selector is released and false answered. Once
    // the user has answered (at a later idle, or at once where the dialog is modal), answered
    // runs with the selector; it runs not at all when the window closes first.
    using DialogAnswer = std::function<void(CNewFileSelector& answered)>;
    bool runFileDialog(CNewFileSelector* selector, DialogAnswer answered);
    void closeFileDialog();
    // Idle: runs the open dialog's answer once the user has given it.
    void pollFileDialog();

    // The row's controls by tag; null while the window is closed.
    COptionMenu* presetMenu() const;
    CTextEdit* presetNameField() const;
    CVKKickButton* manualButton() const;
    CVEKHitHintLabel2* hintLabel() const;
    // Tag 451: the manual named by the registry value ManualPath, opened by the shell; a message
    // box when it cannot be.
    void openManual();
    // Rocker and menu: program index becomes the current one, shown under name.
    void selectFromRow(int32_t index, const char* name);
    // Idle: the line the hint label shows for the mouse at where.
    void showHoverHint(const CPoint& where);
    // Idle: what the effect posted for the row, shown in the order it was posted.
    void showRowPosts();

    char lastFolder[kPathBufferSize] = {};
    char lastBankFile[kPathBufferSize] = {};
    char lastPresetFile[kPathBufferSize] = {};

    // The row's controls in the order of presetrow::kPresetRow; the frame owns them.
    CControl* rowControls[presetrow::kPresetRowCount] = {};
    CColor nameTextColour = presetrow::kNameTextColour;
    // The tag under the mouse when idle last looked with no button held; kAllParams: none.
    int32_t hintTag = kAllParams;
    bool hintsEnabled = true;
    // Tick count (ms) when idle last put a hint on the line; 0: none.
    uint32_t hintShownTime = 0;
    // Loads and renames the row has yet to show; taken and cleared under the program lock.
    PresetRowMailbox rowMailbox;

private:
    CNewFileSelector* openDialog = nullptr;  // the editor's reference while its dialog is open
};

}  // namespace tapestrine
