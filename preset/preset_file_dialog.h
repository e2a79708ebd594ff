// One file chosen in the toolkit's file selector, for the bank and preset dialogs.
//
// Callers: the editor base's dialogs on the GUI thread. chooseOneFile runs a modal dialog;
// makeFileSelector only sets one up. All allocate.
#pragma once

#include <string>

class CFrame;
class CNewFileSelector;

namespace tapestrine::preset {

struct FileDialogSettings {
    bool save = false;
    const char* title = "";
    const char* initialFolder = "";
    const char* defaultName = "";  // save dialogs only
    const char* typeName = "";     // "VEK Bank"
    const char* extension = "";    // "vkb"
};

// Shows the dialog over parent. True, with the full path in path, when exactly one file was
// chosen; false when the dialog was cancelled, chose several files, or cannot be shown.
bool chooseOneFile(CFrame* parent, const FileDialogSettings& settings, std::string& path);

// The selector chooseOneFile runs, set up and not yet shown (the caller's reference); null when
// no dialog can be shown.
CNewFileSelector* makeFileSelector(CFrame* parent, const FileDialogSettings& settings);
// True, with its full path in path, when the selector's answer is exactly one file.
bool oneFileChosen(const CNewFileSelector& selector, std::string& path);

}  // namespace tapestrine::preset
