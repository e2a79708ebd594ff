// One file chosen in the file selector. See preset_file_dialog.h.
#include "preset/preset_file_dialog.h"

#include "platform/gui/cfile_selector.h"

namespace tapestrine::preset {

bool chooseOneFile(CFrame* parent, const FileDialogSettings& settings, std::string& path) {
    CNewFileSelector* selector = CNewFileSelector::create(
        parent, settings.save ? CNewFileSelector::kSelectSaveFile : CNewFileSelector::kSelectFile);
    if (!selector) return false;
    selector->setTitle(settings.title);
    selector->setInitialDirectory(settings.initialFolder);
    const CFileExtension type(settings.typeName, settings.extension);
    if (settings.save) {
        selector->setDefaultSaveName(settings.defaultName);
        selector->setDefaultExtension(type);
    } else {
        selector->addFileExtension(type);
        selector->setAllowMultiFileSelection(false);
    }
    const bool chosen = selector->runModal() && selector->getNumSelectedFiles() == 1;
    if (chosen) path = selector->getSelectedFile(0);
    selector->forget();
    return chosen;
}

}  // namespace tapestrine::preset
