// Internal to the Linux file dialog: the command lines of the desktop's dialog programs (zenity,
// kdialog) for a request, and the reading of their answers. Kept apart from running them so the
// tests can check what a program is asked.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/file_dialog.h"

namespace tapestrine::gui::posix {

enum class DialogProgram { Zenity, Kdialog };

// argv[0] is the program's name; the rest are its arguments, one string each (no shell).
std::vector<std::string> dialogArguments(DialogProgram program, const FileDialogRequest& request);
// The paths a program printed: one per line, empty lines dropped; at most one unless multiple.
std::vector<std::string> parseDialogOutput(const std::string& output, bool multiple);
// Runs argv without a shell, standard output read back, standard input from /dev/null; the exit
// status through exitCode. False when the program cannot be started.
bool runProgram(const std::vector<std::string>& argv, std::string& output, int& exitCode);
// The full path of an executable named name on PATH; empty when there is none.
std::string findOnPath(const std::string& name);

}  // namespace tapestrine::gui::posix
