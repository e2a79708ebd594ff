// Which thread may touch the editor's window and views: the thread inside one of the editor's own
// GUI entry points (open, close, idle and the controls' listener calls).
//
// The effect calls its editor from the thread of each change (the host's automation thread, the
// GUI thread, the audio thread for learned MIDI controllers). The editor's refresh operations act
// at once when they find themselves inside a GuiThreadScope, and otherwise post the call to the
// mailbox that the next idle empties inside one. Nesting is allowed (idle runs from a control's
// mouse handling inside another idle). Any thread; nothing here allocates or locks.
#pragma once

namespace tapestrine::editor {

class GuiThreadScope {
public:
    GuiThreadScope() noexcept;
    ~GuiThreadScope();
    GuiThreadScope(const GuiThreadScope&) = delete;
    GuiThreadScope& operator=(const GuiThreadScope&) = delete;
};

// True while the calling thread is inside a GuiThreadScope.
bool onGuiThread() noexcept;

}  // namespace tapestrine::editor
