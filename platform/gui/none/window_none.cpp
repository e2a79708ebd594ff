// Builds without a window system: no frame window; frames stay headless.
#include "platform/gui/platform_window.h"

namespace tapestrine::gui {

std::unique_ptr<PlatformWindow> createPlatformWindow(void*, int, int) {
    return nullptr;
}

}  // namespace tapestrine::gui
