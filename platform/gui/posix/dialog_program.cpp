// Command lines for zenity and kdialog, and running them without a shell.
#include "platform/gui/posix/dialog_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace tapestrine::gui::posix {

namespace {
// The folder (with a trailing '/') and, for a save, the suggested name behind it.
std::string startPath(const FileDialogRequest& request) {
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
        argv = {"zenity", "--file-selection", "--title=" + request.title};
        if (request.save) {
            argv.push_back("--save");
            argv.push_back("--confirm-overwrite");
        }
        if (request.allowMultiple && !request.save) {
            argv.push_back("--multiple");
            argv.push_back("--separator=\n");
        }
        if (!start.empty()) argv.push_back("--filename=" + start);
        for (const FileType& type : request.types)
            argv.push_back("--file-filter=" + type.description + " (*." + type.extension + ") | *." + type.extension);
        return argv;
    }
    argv = {"kdialog", "--title", request.title, request.save ? "--getsavefilename" : "--getopenfilename",
            start.empty() ? "." : start};
    std::string filter;
    for (const FileType& type : request.types) {
        if (!filter.empty()) filter += '\n';
        filter += "*." + type.extension + "|" + type.description;
    }
    if (!filter.empty()) argv.push_back(filter);
    if (request.allowMultiple && !request.save) {
        argv.push_back("--multiple");
        argv.push_back("--separate-output");
    }
    return argv;
}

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

bool runProgram(const std::vector<std::string>& argv, std::string& output, int& exitCode) {
    if (argv.empty()) return false;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    std::vector<char*> args;
    std::vector<std::string> copies = argv;
    for (std::string& arg : copies) args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (error != 0) {
        close(pipeEnds[0]);
        return false;
    }
    char chunk[4096];
    for (;;) {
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
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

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
