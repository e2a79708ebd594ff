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

// The same program run without waiting: started by the constructor, checked by finished(), which
// never blocks. Destroying it while the program runs ends the program (SIGTERM) and reaps it.
class RunningProgram {
public:
    explicit RunningProgram(const std::vector<std::string>& argv);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // False when the program could not be started.
    bool started() const { return pid > 0; }
    // Reads what the program has written so far; true once it has ended, with all of its output
    // and its exit status (-1 when it did not exit normally).
    bool finished(std::string& output, int& exitCode);

private:
    void drain();

    int pid = -1;
    int outputEnd = -1;  // read end of the program's standard output, non-blocking
    std::string collected;
};
// The full path of an executable named name on PATH; empty when there is none.
std::string findOnPath(const std::string& name);

}  // namespace tapestrine::gui::posix
