// Command lines for zenity and kdialog, and running them without a shell.
#include "platform/gui/posix/dialog_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>

// posix_spawn is handed this table, so the child gets the parent's environment unchanged.
extern char** environ;

namespace tapestrine::gui::posix {

namespace {
// The folder (with a trailing '/') and, for a save, the suggested name behind it.
std::string startPath(const FileDialogRequest& request) {
    // Example: directory "/tmp" for a save of "out.txt" gives "/tmp/out.txt"; an empty directory
    // for an open gives an empty path.
    std::string path = request.initialDirectory;
    if (!path.empty() && path.back() != '/') path += '/';
    if (request.save) path += request.defaultSaveName;
    return path;
}
}  // namespace

std::vector<std::string> dialogArguments(DialogProgram program, const FileDialogRequest& request) {
    std::vector<std::string> argv;
    const std::string start = startPath(request);
    if (program == DialogProgram::Zenity) {
        // zenity takes each option as a single "--name=value" string.
        argv = {"zenity", "--file-selection", "--title=" + request.title};
        if (request.save) {
            argv.push_back("--save");
            argv.push_back("--confirm-overwrite");
        }
        // Several paths can only be chosen when opening; the newline separator matches the split
        // in parseDialogOutput.
        if (request.allowMultiple && !request.save) {
            argv.push_back("--multiple");
            argv.push_back("--separator=\n");
        }
        if (!start.empty()) argv.push_back("--filename=" + start);
        for (const FileType& type : request.types)
            argv.push_back("--file-filter=" + type.description + " (*." + type.extension + ") | *." + type.extension);
        return argv;
    }
    // kdialog takes the start path as an argument of its own, directly after the mode; "." stands
    // in when there is no start path.
    argv = {"kdialog", "--title", request.title, request.save ? "--getsavefilename" : "--getopenfilename",
            start.empty() ? "." : start};
    // kdialog can stand over the editor's window (an X11 window id).
    if (request.parentWindow)
        argv.insert(argv.begin() + 1, {"--attach", std::to_string(reinterpret_cast<uintptr_t>(request.parentWindow))});
    std::string filter;
    for (const FileType& type : request.types) {
        if (!filter.empty()) filter += '\n';
        // Every type becomes one line such as "*.wav|Audio", and all of them are passed as a
        // single argument after the start path.
        filter += "*." + type.extension + "|" + type.description;
    }
    if (!filter.empty()) argv.push_back(filter);
    if (request.allowMultiple && !request.save) {
        argv.push_back("--multiple");
        argv.push_back("--separate-output");
    }
    return argv;
}

// The loop also runs when start equals the size, so text after the last newline still counts.
// Example: "a\r\n\nb" gives {"a", "b"}; empty output gives no paths.
std::vector<std::string> parseDialogOutput(const std::string& output, bool multiple) {
    std::vector<std::string> paths;
    size_t start = 0;
    while (start <= output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) paths.push_back(line);
        start = end + 1;
    }
    if (!multiple && paths.size() > 1) paths.resize(1);
    return paths;
}

namespace {
// Starts argv with standard input from /dev/null and standard output into a new pipe, whose read
// end goes to outputEnd (with extraFlags). The child's id, or -1 when it could not be started.
int spawnWithOutput(const std::vector<std::string>& argv, int& outputEnd, int extraFlags) {
    // Every failure path leaves outputEnd at -1.
    outputEnd = -1;
    if (argv.empty()) return -1;
    int pipeEnds[2];
    // Both ends are close-on-exec; the child's standard output is a dup2 copy, which does not
    // carry the flag, so only that copy survives into the program.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads end of file at once if it asks for input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    std::vector<char*> args;
    // posix_spawn wants non-const char*, so args point into copies, which live until the call
    // returns.
    std::vector<std::string> copies = argv;
    for (std::string& arg : copies) args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    // args[0] is used as a path as it stands, with no PATH search, so it must name the executable
    // itself.
    const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must close; otherwise reads would never see end of file.
    close(pipeEnds[1]);
    if (error != 0) {
        close(pipeEnds[0]);
        return -1;
    }
    // The extra flags are added to the status flags already set; RunningProgram passes O_NONBLOCK
    // here.
    if (extraFlags != 0) fcntl(pipeEnds[0], F_SETFL, fcntl(pipeEnds[0], F_GETFL) | extraFlags);
    outputEnd = pipeEnds[0];
    return pid;
}

// A program ended by a signal, or any status other than a normal exit, gives -1.
int exitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

bool runProgram(const std::vector<std::string>& argv, std::string& output, int& exitCode) {
    int outputEnd = -1;
    const pid_t pid = spawnWithOutput(argv, outputEnd, 0);
    if (pid < 0) return false;
    int pipeEnds[1] = {outputEnd};
    char chunk[4096];
    for (;;) {
        // A return of 0 is end of file; any error other than EINTR also ends the reading, keeping
        // what was read.
        const ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
        if (got > 0) {
            output.append(chunk, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        break;
    }
    close(pipeEnds[0]);
    int status = 0;
    // Waits until the child is reaped, retrying when a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    exitCode = exitCodeOf(status);
    return true;
}

// When starting fails, pid and outputEnd are both -1, so started() is false and the destructor
// does nothing.
RunningProgram::RunningProgram(const std::vector<std::string>& argv) {
    pid = spawnWithOutput(argv, outputEnd, O_NONBLOCK);
}

// Once finished() has answered true, pid is -1, so only a program that is still running gets
// SIGTERM; the wait that follows blocks until it is reaped.
RunningProgram::~RunningProgram() {
    if (outputEnd >= 0) close(outputEnd);
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
}

// Reads until the pipe would block or reaches end of file; end of file closes the pipe and sets
// -1, so later calls return at once.
void RunningProgram::drain() {
    char chunk[4096];
    while (outputEnd >= 0) {
        const ssize_t got = read(outputEnd, chunk, sizeof chunk);
        if (got > 0) {
            collected.append(chunk, static_cast<size_t>(got));
        } else if (got == 0) {
            close(outputEnd);
            outputEnd = -1;
        } else if (errno != EINTR) {
            return;  // the pipe is empty until the program writes again
        }
    }
}

// After it has answered true once, pid is -1 and every later call answers false.
bool RunningProgram::finished(std::string& output, int& exitCode) {
    if (pid <= 0) return false;
    // The output first: a program that writes more than the pipe holds ends only once it is read.
    drain();
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    // 0 means the program is still running; an interrupted wait is tried again on the next call.
    // Any other waitpid error falls through and reports exit status -1.
    if (ended == 0 || (ended < 0 && errno == EINTR)) return false;
    pid = -1;
    // What it wrote before it ended is in the pipe now; a process it left behind holding the pipe
    // adds nothing more.
    drain();
    // The second drain may stop at an empty pipe that another process still holds open; closing
    // here drops anything written later.
    if (outputEnd >= 0) close(outputEnd);
    outputEnd = -1;
    output = std::move(collected);
    exitCode = ended < 0 ? -1 : exitCodeOf(status);
    return true;
}

// Folders are tried in PATH order and the first executable match wins; empty PATH entries are
// skipped.
std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty()) return {};
    std::string folders = path;
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace tapestrine::gui::posix
