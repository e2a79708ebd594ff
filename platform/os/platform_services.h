// Internal to platform/os: the platform's own implementation behind each seam. Exactly one of the
// *_posix.cpp / *_win32.cpp files defines each function, chosen by CMake.
#pragma once

#include "platform/os/library.h"
#include "platform/os/message_box.h"
#include "platform/os/registry.h"

#include <cstdint>
#include <string_view>

namespace tapestrine::os::platform {

RegistryStore& registryStore();
void showMessageBox(void* owner, std::u16string_view text, std::u16string_view caption, MessageBoxIcon icon);
void showMessageBoxA(void* owner, std::string_view text, std::string_view caption, MessageBoxIcon icon);
intptr_t shellOpen(void* owner, std::u16string_view target);
uint32_t tickCountMs() noexcept;
uint32_t coarseTickCountMs() noexcept;
void sleepMs(uint32_t ms);
void* alignedAlloc(std::size_t bytes) noexcept;
void alignedFree(void* block) noexcept;
LibraryLoader& libraryLoader();
std::string moduleFolder();

}  // namespace tapestrine::os::platform
