// GuiThreadScope (see gui_thread.h).
#include "editor/gui_thread.h"

namespace tapestrine::editor {
namespace {

// In the static TLS block where the format has one: a dynamic TLS variable of a library the host
// loads at run time is allocated on each thread's first touch, which could be the audio thread's.
#if defined(__ELF__)
#define TAPESTRINE_EDITOR_STATIC_TLS __attribute__((tls_model("initial-exec")))
#else
#define TAPESTRINE_EDITOR_STATIC_TLS
#endif

TAPESTRINE_EDITOR_STATIC_TLS thread_local int guiScopeDepth = 0;

}  // namespace

GuiThreadScope::GuiThreadScope() noexcept {
    ++guiScopeDepth;
}

GuiThreadScope::~GuiThreadScope() {
    --guiScopeDepth;
}

bool onGuiThread() noexcept {
    return guiScopeDepth > 0;
}

}  // namespace tapestrine::editor
