// Opens a document or web address with the user's default program ("open" verb).
//
// Windows: ShellExecuteW(owner, "open", target, no parameters, no folder, SW_SHOW).
// Linux: starts "xdg-open target" through posix_spawnp with an argument vector (no shell, so the
// target is never interpreted); a helper thread reaps the child so no zombie stays behind.
// Callers: GUI thread. May allocate.
#pragma once

#include <cstdint>
#include <string_view>

namespace tapestrine::os {

// Results follow ShellExecute: above 32 means started.
constexpr intptr_t kShellOpenOk = 42;
constexpr intptr_t kShellOpenOutOfResources = 0;
constexpr intptr_t kShellOpenFileNotFound = 2;    // ERROR_FILE_NOT_FOUND
constexpr intptr_t kShellOpenNoAssociation = 31;  // SE_ERR_NOASSOC: no program to open it with

// On Linux a target without "://" is a file that must exist (else kShellOpenFileNotFound), and a
// missing xdg-open answers kShellOpenNoAssociation.
intptr_t shellOpen(void* owner, std::u16string_view target);

// Test seam: receives every request instead of the platform.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    virtual intptr_t open(void* owner, std::u16string_view target) = 0;
};

// nullptr restores the platform's opener. The caller keeps ownership.
void setShellOpenerForTesting(ShellOpener* opener);

}  // namespace tapestrine::os
