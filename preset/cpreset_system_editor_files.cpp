// CPresetSystemEditor: bank and preset files, their dialogs, and the header export.
//
// Threads: the GUI thread. Allocates, runs modal dialogs and touches the disk. A load reads the
// whole file into memory and hands it, with its real size, to the save format's readers, which
// check everything before they change anything; a save builds the blob first and lets the file
// access functions replace the file only once every byte is written.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gui/cfile_selector.h"
#include "platform/os/message_box.h"
#include "platform/os/utf16.h"
#include "preset/cpreset_system_editor.h"
#include "preset/cpreset_system_effect.h"
#include "preset/factory_header.h"
#include "preset/preset_file_dialog.h"
#include "preset/save_format_readers.h"

namespace tapestrine {

namespace {

using tapestrine::preset::FileDialogSettings;
using tapestrine::preset::StoredFile;

// A file type of the dialogs and the kinds of stored item it may hold.
struct FileKind {
    const char* noun;  // in messages
    const char* typeName;
    const char* extension;
    PresetBlobKind blob;
    PresetBlobKind oldLayout;
};
constexpr FileKind kBankFile{"bank", "VEK Bank", "vkb", PresetBlobKind::kBankBlob, PresetBlobKind::kOldBankBlob};
constexpr FileKind kPresetFile{"preset", "VEK Preset", "vek", PresetBlobKind::kPresetBlob,
                               PresetBlobKind::kOldPresetBlob};

// The smallest stored item: the unique ID and the kind byte. Nothing stored comes near the largest.
constexpr int32_t kSmallestFile = 5;
constexpr int32_t kLargestFile = 64 * 1024 * 1024;

std::string joined(const char* folder, const char* name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '/';
    return path + name;
}

void tell(void* window, const std::string& text) {
    tapestrine::os::showMessageBox(window, tapestrine::os::utf8ToUtf16(text), u"Error...",
                                   tapestrine::os::MessageBoxIcon::Error);
}

// The whole file, or the reason it cannot be loaded.
bool readWholeFile(const char* name, const char* folder, const FileKind& kind, std::vector<uint8_t>& bytes,
                   std::string& reason) {
    const std::string path = joined(folder, name);
    StoredFile* file = nullptr;
    const int32_t size = tapestrine::preset::openFile(name, folder, &file, false);
    if (!file) {
        reason = "Cannot open the file \"" + path + "\".";
        return false;
    }
    bool read = false;
    if (size < kSmallestFile) {
        reason = "The file \"" + path + "\" is empty or too short to hold a " + kind.noun + ".";
    } else if (size > kLargestFile) {
        reason = "The file \"" + path + "\" is too large to be a " + kind.noun + " file.";
    } else {
        bytes.assign(size_t(size), 0);
        read = tapestrine::preset::readFile(file, bytes.data(), size) == size;
        if (!read) reason = "The file \"" + path + "\" could not be read.";
    }
    tapestrine::preset::closeFile(file);
    return read;
}

// Whether the bytes are ours and of the file's kind; the readers check the rest.
bool holdsKind(const std::vector<uint8_t>& bytes, const FileKind& kind, const std::string& path, std::string& reason) {
    bool swap = false;
    uint8_t found = 0;
    if (!identifyBlob(bytes.data(), bytes.size(), swap, found)) {
        reason = "The file \"" + path + "\" does not belong to this plug-in.";
        return false;
    }
    if (found != uint8_t(kind.blob) && found != uint8_t(kind.oldLayout)) {
        reason = "The file \"" + path + "\" holds no " + kind.noun + ".";
        return false;
    }
    return true;
}

bool writeWholeFile(const char* name, const char* folder, const void* blob, int32_t size) {
    StoredFile* file = nullptr;
    tapestrine::preset::openFile(name, folder, &file, true);
    if (!file) return false;
    tapestrine::preset::writeFile(file, blob, size);
    return tapestrine::preset::closeFile(file);
}

FileDialogSettings dialogSettings(const FileKind& kind, bool save, const char* title, const char* folder,
                                  const char* defaultName) {
    FileDialogSettings settings;
    settings.save = save;
    settings.title = title;
    settings.initialFolder = folder;
    settings.defaultName = defaultName;
    settings.typeName = kind.typeName;
    settings.extension = kind.extension;
    return settings;
}

}  // namespace

bool CPresetSystemEditor::takeChosenPath(const char* path, char* fileName) {
    char name[kPathBufferSize];
    char folder[kPathBufferSize];
    if (!tapestrine::preset::splitPath(path, name, folder)) return false;
    std::memcpy(fileName, name, sizeof name);
    std::memcpy(lastFolder, folder, sizeof folder);
    return true;
}

bool CPresetSystemEditor::loadFile(const char* path, bool reversed, bool bank) {
    const FileKind& kind = bank ? kBankFile : kPresetFile;
    char* lastFile = bank ? lastBankFile : lastPresetFile;
    if (!takeChosenPath(path, lastFile)) return false;
    const std::string where = joined(lastFolder, lastFile);
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!readWholeFile(lastFile, lastFolder, kind, bytes, reason) || !holdsKind(bytes, kind, where, reason)) {
        tell(systemWindow, reason);
        return false;
    }
    CPresetSystemEffect* owner = presetEffect();
    bool loaded = false;
    if (bank) {
        loaded = loadStoredBank(bytes.data(), bytes.size(), reversed);
    } else {
        if (owner) owner->setLoadingPreset(true);
        loaded = loadStoredPreset(bytes.data(), bytes.size(), reversed);
        if (owner) owner->setLoadingPreset(false);
    }
    if (!loaded) {
        tell(systemWindow, "The file \"" + where + "\" is damaged; nothing was loaded.");
        return false;
    }
    // A loaded bank always starts at its first program.
    if (bank && owner) owner->selectPreset(0);
    return true;
}

bool CPresetSystemEditor::saveFile(const char* path, bool bank) {
    const FileKind& kind = bank ? kBankFile : kPresetFile;
    char* lastFile = bank ? lastBankFile : lastPresetFile;
    if (!takeChosenPath(path, lastFile)) return false;
    void* blob = nullptr;
    const int32_t size = bank ? saveBankBlob(&blob) : savePresetBlob(&blob);
    const bool written = blob && size > 0 && writeWholeFile(lastFile, lastFolder, blob, size);
    std::free(blob);
    if (!written) {
        tell(systemWindow, std::string("The ") + kind.noun + " could not be saved to \"" +
                               joined(lastFolder, lastFile) + "\"; a file of that name is unchanged.");
    }
    return written;
}

bool CPresetSystemEditor::loadBankFile(const char* path, bool reversed) {
    return loadFile(path, reversed, true);
}

bool CPresetSystemEditor::saveBankFile(const char* path) {
    return saveFile(path, true);
}

bool CPresetSystemEditor::loadPresetFile(const char* path, bool reversed) {
    return loadFile(path, reversed, false);
}

bool CPresetSystemEditor::savePresetFile(const char* path) {
    return saveFile(path, false);
}

void CPresetSystemEditor::fileDialog(bool bank, bool save, bool reversed) {
    if (!frame) return;
    const FileKind& kind = bank ? kBankFile : kPresetFile;
    const std::string title =
        std::string(save ? "Save " : "Load ") + kind.noun + (reversed ? " (endian-reversed)" : "");
    const char* defaultName = save ? (bank ? lastBankFile : lastPresetFile) : "";
    CNewFileSelector* selector =
        tapestrine::preset::makeFileSelector(frame, dialogSettings(kind, save, title.c_str(), lastFolder, defaultName));
    runFileDialog(selector, [this, bank, save, reversed](CNewFileSelector& answered) {
        std::string path;
        if (!tapestrine::preset::oneFileChosen(answered, path)) return;
        if (save)
            saveFile(path.c_str(), bank);
        else
            loadFile(path.c_str(), reversed, bank);
    });
}

void CPresetSystemEditor::loadBankDialog(bool reversed) {
    fileDialog(true, false, reversed);
}

void CPresetSystemEditor::saveBankDialog() {
    fileDialog(true, true, false);
}

void CPresetSystemEditor::loadPresetDialog(bool reversed) {
    fileDialog(false, false, reversed);
}

void CPresetSystemEditor::savePresetDialog() {
    fileDialog(false, true, false);
}

bool CPresetSystemEditor::exportFactoryHeader(const char* path) {
    CPresetSystemEffect* owner = presetEffect();
    if (!path || !owner || !owner->getPresetBank()) return false;
    std::string text;
    {
        // A save like the others: every change made before it, and no load on another thread halfway.
        const CPresetSystemEffect::SaveLock lock(*owner);
        text = factoryHeaderText(*lock.bank(), [owner](int32_t k) {
            char name[64] = {};
            owner->getParameterName(k, name);
            return std::string(name);
        });
    }
    // The folder and name of the path, whatever their length: no path buffer is involved.
    const std::string full = path;
    const size_t cut = full.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string() : full.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? full : full.substr(cut + 1);
    return writeWholeFile(name.c_str(), folder.c_str(), text.data(), int32_t(text.size()));
}

}  // namespace tapestrine
