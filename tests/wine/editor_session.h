// A Windows host for the plug-in's editor, as the editor tests under Wine use it: a top-level
// window of the editor's size, the plug-in DLL loaded from the program's folder, a host callback
// that records the edit gestures (begin, automate, end), the host's message loop with effEditIdle
// every 20 ms, input posted to the editor's window as the window system would deliver it, and the
// window's pixels read back from the screen (the loop also runs as counted idle passes); on request
// a host tempo in the time info, blocks of audio between idles or on another thread, chunks and
// MIDI control changes.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/library.h"
#include "platform/vst/aeffect.h"

namespace wineditor {

// An item of a pop-up menu as the window system holds it.
struct MenuItem {
    std::wstring text;  // GetMenuStringW: "&" marks of access keys included
    bool checked;
};

struct HostCall {
    VstInt32 opcode;
    VstInt32 index;
    float value;
};

// The calls the plug-in made since the last clear: only the three edit opcodes are kept.
std::vector<HostCall>& hostCalls();
// The edit calls of the whole run whose index is no parameter of the effect; never cleared.
std::vector<HostCall>& strayEditCalls();

class EditorSession {
public:
    EditorSession();
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // Loads the DLL and creates and opens the effect; the problem, or empty.
    std::string load();
    // Closes the effect (and its editor) and unloads the DLL.
    void unload();
    AEffect* effect() const { return plugin; }

    // Makes the host's top-level window at the editor's size (a new one each time).
    bool makeHostWindow();
    HWND hostWindow() const { return host; }
    void destroyHostWindow();

    // effEditOpen into the host's window; the editor's window, or null.
    HWND openEditor();
    void closeEditor();
    HWND editorWindow() const { return editor; }
    bool editorOpen() const { return open; }

    // Runs the host's message loop for ms milliseconds with effEditIdle every 20 ms.
    void pump(int ms);
    // Counted turns of the host's loop, without waiting: the messages that wait (paints too), then
    // effEditIdle when the editor is open, then the messages it caused; `passes` times.
    void idlePasses(int passes);
    // Hands out the messages that wait, without an idle.
    void drainMessages();
    // Waits for one message (a timer's tick) at most ms milliseconds, then hands out what waits;
    // no idle.
    void waitForMessages(int ms);
    // Runs the loop until done() holds or ms milliseconds have passed; whether it held.
    template <typename Done>
    bool pumpUntil(Done done, int ms) {
        for (int waited = 0; waited < ms; waited += 10) {
            if (done()) return true;
            pump(10);
        }
        return done();
    }

    // Input posted to the editor's window at window pixel (x, y); flags are MK_ bits.
    void press(int x, int y, WPARAM flags = 0, bool right = false);
    void release(int x, int y, WPARAM flags = 0, bool right = false);
    void move(int x, int y, WPARAM flags);
    void doubleClick(int x, int y);
    void wheel(int x, int y, int notches);
    void key(WPARAM virtualKey);

    // The window's pixel as shown on the screen (0x00RRGGBB).
    uint32_t screenPixel(int x, int y);
    // The window's whole picture from the screen, rows top to bottom, 0x00RRGGBB.
    std::vector<uint32_t> capture(int& width, int& height);

    // The host's window calls effEditClose when this timer fires (from any message loop, also a
    // nested one), ms milliseconds from now.
    void closeEditorAfter(int ms);
    // The window classes of the dialogs (#32770) and pop-up menus (#32768) that were open when
    // that timer closed the editor, or empty.
    const std::wstring& openAtTimedClose() const { return openAtClose; }
    // Posts key presses (virtual keys) to the thread's focus ms milliseconds from now, from a timer,
    // so that they reach a menu's own message loop.
    void sendKeysLater(std::vector<WPARAM> keys, int ms);
    // The items of the pop-up menu that was open when those keys were posted, or none.
    const std::vector<MenuItem>& menuAtKeys() const { return menuItems; }

    // The recorded parameter value of the effect.
    float parameter(VstInt32 index) const;
    // The current program's name (effGetProgramName).
    std::string programName() const;

    // From now on audioMasterGetTime answers this tempo (with the tempo flag), as a host's
    // transport does; without a call, or after forgetHostTempo, it answers no time info. The
    // answer is the host's, shared by every session of the program.
    void setHostTempo(double bpm);
    void forgetHostTempo();
    // Silent blocks of 512 frames through processReplacing on this thread, as a host's audio thread
    // sends them; the first call resumes the effect at 44.1 kHz.
    void runBlocks(int blocks);
    // The resume that the first block needs, on the host's thread (once).
    void resume();
    // One silent block, on whichever thread stands for the host's audio thread; after resume.
    void processBlock();
    // Whether the effect is resumed (blocks may run).
    bool running() const { return resumed; }

    // effGetChunk: a copy of the chunk (the bank, or the program when `program`); empty when none.
    std::vector<uint8_t> chunk(bool program);
    // effSetChunk with a copy of data; the effect's answer (0 taken, -1 refused).
    VstIntPtr setChunk(const std::vector<uint8_t>& data, bool program);
    // One MIDI control change on channel 1 through effProcessEvents, as a host sends it before a
    // block.
    void controlChange(int controller, int value);

private:
    static LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    tapestrine::os::Library library;
    AEffect* plugin = nullptr;
    HWND host = nullptr;
    HWND editor = nullptr;
    bool open = false;
    bool resumed = false;
    std::vector<float> left, right;
    DWORD lastIdle = 0;
    std::vector<WPARAM> pendingKeys;
    std::vector<MenuItem> menuItems;
    std::wstring openAtClose;
};

}  // namespace wineditor
