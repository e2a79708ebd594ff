// One file chosen in the toolkit's file selector, for the bank and preset dialogs.
//
// Callers: the editor base's dialogs on the GUI thread. Runs a modal dialog; allocates.
#pragma once

#include <string>

class CFrame;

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

}  // namespace tapestrine::preset
