// The editor tests' Windows host: window, DLL, callback, message loop, posted input, screen pixels.
#include "editor_session.h"

#include <mutex>

namespace wineditor {

namespace {

// Registered once per process by registerHostClass; makeHostWindow creates each host window of
// this class.
constexpr wchar_t kHostClass[] = L"TapestrineTestHost";
// Timer ids on the host window. hostProcedure tells the two timed actions apart by these ids, so
// the two values must differ.
constexpr UINT_PTR kCloseEditorTimer = 7;
constexpr UINT_PTR kKeysTimer = 8;
// Spacing of effEditIdle in pump. There is at most one idle per 20 ms of tick count, however often
// the loop wakes.
constexpr DWORD kIdleMs = 20;
// The editor's client size. makeHostWindow grows the outer frame around it so that the client area
// comes out exactly this big.
constexpr int kEditorWidth = 870;
constexpr int kEditorHeight = 583;

// Frames per silent block. resume sizes the left and right buffers to it and gives the effect the
// same block size.
constexpr VstInt32 kBlockFrames = 512;

// What audioMasterGetTime answers; no flags: no time info.
VstTimeInfo& hostTime() {
    // Zero-initialized, so flags start at 0 and hostCallback answers no time info until
    // setHostTempo sets a flag. As a function-local static, it is one value for every session.
    static VstTimeInfo time{};
    return time;
}

// Handed to VSTPluginMain as the host callback. It answers the version and time queries and
// records the three edit opcodes, whose value arrives in opt. Every other opcode gets 0.
VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
    switch (opcode) {
        case audioMasterVersion:
            return 2400;
        case audioMasterGetTime:
            // A pointer into the static time info is returned only while some flag is set;
            // otherwise the answer is 0, which tells the effect there is no time info.
            return hostTime().flags ? reinterpret_cast<VstIntPtr>(&hostTime()) : 0;
        case audioMasterAutomate:
        case audioMasterBeginEdit:
        case audioMasterEndEdit: {
            // Learned controllers automate from the audio thread.
            static std::mutex recording;
            // Both vectors are pushed under this one lock, so calls from an audio thread and from
            // the editor's thread cannot interleave inside a push_back.
            const std::lock_guard<std::mutex> lock(recording);
            hostCalls().push_back({opcode, index, opt});
            // An index outside 0..numParams-1, or a null effect, is recorded a second time in the
            // stray list. For example, index 40 on an effect with 40 parameters lands in both
            // lists.
            if (!effect || index < 0 || index >= effect->numParams) strayEditCalls().push_back({opcode, index, opt});
            return 1;
        }
        default:
            return 0;
    }
}

// The class keeps DefWindowProcW as its procedure. makeHostWindow swaps in hostProcedure per
// window only after storing the session pointer. The static flag skips registration on every later
// call.
void registerHostClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = DefWindowProcW;
    description.hInstance = GetModuleHandleW(nullptr);
    // The black brush fills whatever part of the client area the editor does not cover.
    description.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    description.lpszClassName = kHostClass;
    RegisterClassExW(&description);
    registered = true;
}

// Packs window coordinates for mouse messages, with x in the low word and y in the high word; each
// is cut to 16 bits.
LPARAM at(int x, int y) {
    return MAKELPARAM(x, y);
}

// Finds the visible pop-up menu window (#32768) and gets its menu handle with MN_GETHMENU, then
// reads each item by position. Returns empty when no such window is visible or it yields no
// handle.
std::vector<MenuItem> openMenuItems() {
    std::vector<MenuItem> items;
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (!popup || !IsWindowVisible(popup)) return items;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    const int count = menu ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        // GetMenuStringW cuts texts at 255 characters. An item it writes nothing for, such as a
        // separator, keeps the zeroed buffer and gives an empty text.
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        items.push_back({text, (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0});
    }
    return items;
}

}  // namespace

// One list for the whole process, shared by every session; nothing in this file clears it.
std::vector<HostCall>& hostCalls() {
    static std::vector<HostCall> calls;
    return calls;
}

// Also process-wide and never cleared here, so it accumulates over every session of the run.
std::vector<HostCall>& strayEditCalls() {
    static std::vector<HostCall> calls;
    return calls;
}

EditorSession::EditorSession() = default;

// unload runs first because it closes the editor, a child of the host window, before that window
// is destroyed.
EditorSession::~EditorSession() {
    unload();
    destroyHostWindow();
}

std::string EditorSession::load() {
    // The DLL is looked up by a fixed name in the folder that moduleFolder returns. On failure,
    // the library's own error text is reported.
    if (!library.load(tapestrine::os::moduleFolder() + "VEK 417 Tapestrine.dll"))
        return "cannot load the plug-in: " + library.error();
    using Entry = AEffect* (*)(audioMasterCallback);
    auto entry = reinterpret_cast<Entry>(library.symbol("VSTPluginMain"));
    if (!entry) return "no VSTPluginMain";
    // The effect gets hostCallback here, before effOpen, so any calls it makes while opening
    // already reach the recorder.
    plugin = entry(hostCallback);
    if (!plugin) return "VSTPluginMain answered null";
    plugin->dispatcher(plugin, effOpen, 0, 0, nullptr, 0.0f);
    return {};
}

void EditorSession::unload() {
    if (plugin) {
        // The order matters: close the editor, then suspend with effMainsChanged 0 if resume ran,
        // then send effClose, all while the effect still exists.
        if (open) closeEditor();
        if (resumed) plugin->dispatcher(plugin, effMainsChanged, 0, 0, nullptr, 0.0f);
        resumed = false;
        plugin->dispatcher(plugin, effClose, 0, 0, nullptr, 0.0f);
        // Clearing plugin makes a later unload, such as the destructor's after an explicit call,
        // skip every effect call.
        plugin = nullptr;
    }
    library.unload();
}

bool EditorSession::makeHostWindow() {
    registerHostClass();
    RECT frame{0, 0, kEditorWidth, kEditorHeight};
    // WS_CLIPCHILDREN keeps the host's own background painting off the editor's child window.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // Grows the client rectangle by the caption and borders of this style, so the created window's
    // client area is 870 by 583.
    AdjustWindowRect(&frame, style, FALSE);
    host = CreateWindowExW(0, kHostClass, L"Tapestrine test host", style, 0, 0, frame.right - frame.left,
                           frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!host) return false;
    // The session pointer is stored before the procedure is swapped, so hostProcedure finds its
    // session from its first message on.
    SetWindowLongPtrW(host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditorSession::hostProcedure));
    // The pointer away from the window, as on the Linux picture's headless frame: no control
    // under it shows its readout.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    ShowWindow(host, SW_SHOW);
    UpdateWindow(host);
    // Lets the show and first paint messages be dispatched before any editor opens.
    pump(50);
    return true;
}

void EditorSession::destroyHostWindow() {
    // Destroying the host also destroys any editor window still parented to it.
    if (host) DestroyWindow(host);
    host = nullptr;
}

HWND EditorSession::openEditor() {
    // editor is reset first, so a failed open leaves editorWindow() null.
    editor = nullptr;
    if (!plugin || !host) return nullptr;
    // Only an answer of 1 counts as opened. On any other answer, open stays false and closeEditor
    // sends no effEditClose.
    if (plugin->dispatcher(plugin, effEditOpen, 0, 0, host, 0.0f) != 1) return nullptr;
    open = true;
    // The host's topmost child window is taken as the editor's window.
    editor = GetWindow(host, GW_CHILD);
    // Restarts the idle clock, so pump's first effEditIdle comes 20 ms after the open.
    lastIdle = GetTickCount();
    return editor;
}

void EditorSession::closeEditor() {
    if (!plugin || !open) return;
    // open drops before effEditClose. A loop run during the close, and the timed close in
    // hostProcedure, then find the editor closed and skip a second close.
    open = false;
    plugin->dispatcher(plugin, effEditClose, 0, 0, nullptr, 0.0f);
    editor = nullptr;
}

// Each turn dispatches what waits, idles the editor if 20 ms have passed since the last idle, then
// sleeps. Unsigned tick differences stay right across the 32-bit wrap. With lastIdle long past,
// pump(50) idles at about 0, 20 and 40 ms.
void EditorSession::pump(int ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        drainMessages();
        const DWORD now = GetTickCount();
        if (open && plugin && now - lastIdle >= kIdleMs) {
            lastIdle = now;
            plugin->dispatcher(plugin, effEditIdle, 0, 0, nullptr, 0.0f);
        }
        // The deadline is checked after one drain, so pump(0) still dispatches pending messages
        // and may idle once.
        if (now - start >= static_cast<DWORD>(ms)) return;
        // With no handles, this returns on any new input to the queue or after 2 ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    }
}

void EditorSession::drainMessages() {
    MSG message;
    // No window filter, so every message of this thread is taken, including those posted to the
    // editor.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Draining before and after each idle gives fixed turns with no timing. Resetting lastIdle at the
// end stops a following pump from idling at once.
void EditorSession::idlePasses(int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        drainMessages();
        if (open && plugin) plugin->dispatcher(plugin, effEditIdle, 0, 0, nullptr, 0.0f);
        drainMessages();
    }
    lastIdle = GetTickCount();
}

void EditorSession::waitForMessages(int ms) {
    // Returns early on new input or at the timeout; drainMessages runs in either case.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ms), QS_ALLINPUT);
    drainMessages();
}

void EditorSession::press(int x, int y, WPARAM flags, bool right) {
    // Posted, not sent, so the editor sees it only when a loop drains the queue. The pressed
    // button's MK_ bit is added to flags, as a held button is reported.
    PostMessageW(editor, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, flags | (right ? MK_RBUTTON : MK_LBUTTON), at(x, y));
}

void EditorSession::release(int x, int y, WPARAM flags, bool right) {
    // The release carries only the given flags, since its button is no longer down.
    PostMessageW(editor, right ? WM_RBUTTONUP : WM_LBUTTONUP, flags, at(x, y));
}

void EditorSession::move(int x, int y, WPARAM flags) {
    PostMessageW(editor, WM_MOUSEMOVE, flags, at(x, y));
}

void EditorSession::doubleClick(int x, int y) {
    // As the window system reports one: press, release, double click, release.
    press(x, y);
    release(x, y);
    PostMessageW(editor, WM_LBUTTONDBLCLK, MK_LBUTTON, at(x, y));
    release(x, y);
}

// WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages, hence ClientToScreen.
// The delta sits in the high word: 1 notch gives 120, and -2 gives -240, stored as 0xFF10.
void EditorSession::wheel(int x, int y, int notches) {
    POINT screen{x, y};
    ClientToScreen(editor, &screen);
    PostMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(notches * WHEEL_DELTA))),
                 MAKELPARAM(screen.x, screen.y));
}

void EditorSession::key(WPARAM virtualKey) {
    // lParam 1 is a repeat count of 1. The key-up's 0xC0000001 also sets the previous-state and
    // transition bits, as WM_KEYUP reports them.
    PostMessageW(editor, WM_KEYDOWN, virtualKey, 1);
    PostMessageW(editor, WM_KEYUP, virtualKey, 0xC0000001);
}

uint32_t EditorSession::screenPixel(int x, int y) {
    HDC screen = GetDC(editor);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(editor, screen);
    // GetPixel answers 0x00BBGGRR, and the shifts reorder it to 0x00RRGGBB. For example, pure red
    // 0x000000FF becomes 0x00FF0000.
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

std::vector<uint32_t> EditorSession::capture(int& width, int& height) {
    RECT client{};
    GetClientRect(editor, &client);
    // The client rectangle starts at 0,0, so right and bottom are the width and height.
    width = client.right;
    height = client.bottom;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // A zero-sized window returns the empty vector before any GDI object is made.
    if (pixels.empty()) return pixels;
    HDC screen = GetDC(editor);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so rows come out in screen order without flipping.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // Makes the batched BitBlt finish before the bits are read through the pointer.
    GdiFlush();
    const auto* rows = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = rows[i] & 0x00FFFFFF;
    // The old bitmap is selected back first, so the DIB section is no longer selected into the DC
    // when it is deleted.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(editor, screen);
    return pixels;
}

void EditorSession::closeEditorAfter(int ms) {
    // Clears the report of any earlier timed close, so it names only the windows open at this one.
    openAtClose.clear();
    // A timer without a callback arrives as WM_TIMER at hostProcedure, from whichever loop
    // dispatches it, a menu's or dialog's modal loop included.
    SetTimer(host, kCloseEditorTimer, static_cast<UINT>(ms), nullptr);
}

void EditorSession::sendKeysLater(std::vector<WPARAM> keys, int ms) {
    // Replaces any keys still waiting; calling again before the tick resets the same timer id.
    pendingKeys = std::move(keys);
    SetTimer(host, kKeysTimer, static_cast<UINT>(ms), nullptr);
}

float EditorSession::parameter(VstInt32 index) const {
    // Gives 0.0 when no effect is loaded.
    return plugin ? plugin->getParameter(plugin, index) : 0.0f;
}

std::string EditorSession::programName() const {
    // The buffer is zeroed, so the name is empty when there is no effect or the effect writes
    // nothing.
    char name[64] = {};
    if (plugin) plugin->dispatcher(plugin, effGetProgramName, 0, 0, name, 0.0f);
    return name;
}

void EditorSession::setHostTempo(double bpm) {
    VstTimeInfo& time = hostTime();
    time.sampleRate = 44100.0;
    time.tempo = bpm;
    // Only this flag makes hostCallback hand out the time info; the other fields keep their
    // values.
    time.flags = kVstTempoValid;
}

void EditorSession::forgetHostTempo() {
    // Zeroing the whole struct clears flags, so hostCallback answers 0 again.
    hostTime() = VstTimeInfo{};
}

void EditorSession::resume() {
    // Guarded by resumed, so only the first call sets the rate and block size. The buffers are
    // sized before effMainsChanged, so a block can run right after.
    if (!plugin || resumed) return;
    plugin->dispatcher(plugin, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    // The block size travels in the dispatcher's value argument.
    plugin->dispatcher(plugin, effSetBlockSize, 0, kBlockFrames, nullptr, 0.0f);
    left.assign(kBlockFrames, 0.0f);
    right.assign(kBlockFrames, 0.0f);
    // effMainsChanged with value 1 resumes the effect; unload sends 0 to suspend it.
    plugin->dispatcher(plugin, effMainsChanged, 0, 1, nullptr, 0.0f);
    resumed = true;
}

void EditorSession::processBlock() {
    // The same two buffers serve as inputs and outputs, so what one block writes feeds the next.
    // Both start silent.
    float* io[2] = {left.data(), right.data()};
    plugin->processReplacing(plugin, io, io, kBlockFrames);
}

void EditorSession::runBlocks(int blocks) {
    if (!plugin) return;
    resume();
    for (int b = 0; b < blocks; ++b) processBlock();
}

std::vector<uint8_t> EditorSession::chunk(bool program) {
    void* data = nullptr;
    // Index 1 asks for the current program's chunk, 0 for the whole bank. The effect keeps its
    // memory, and the bytes are copied out here.
    const VstIntPtr size = plugin ? plugin->dispatcher(plugin, effGetChunk, program ? 1 : 0, 0, &data, 0.0f) : 0;
    // A non-positive size or a null pointer gives an empty vector.
    if (size <= 0 || !data) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

VstIntPtr EditorSession::setChunk(const std::vector<uint8_t>& data, bool program) {
    // -1 without an effect, the same answer the header names as a refusal.
    if (!plugin) return -1;
    // The host's own buffer, which the effect only reads during the call.
    std::vector<uint8_t> copy = data;
    return plugin->dispatcher(plugin, effSetChunk, program ? 1 : 0, static_cast<VstIntPtr>(copy.size()), copy.data(),
                              0.0f);
}

void EditorSession::controlChange(int controller, int value) {
    if (!plugin) return;
    VstMidiEvent event{};
    event.type = kVstMidiType;
    event.byteSize = sizeof event;
    // Status byte 0xB0 is a control change on channel 1. The 0x7F masks keep the controller and
    // value in 0..127; for example, 200 becomes 72.
    event.midiData[0] = static_cast<char>(0xB0);
    event.midiData[1] = static_cast<char>(controller & 0x7F);
    event.midiData[2] = static_cast<char>(value & 0x7F);
    VstEvents events{};
    events.numEvents = 1;
    // Only the first slot is filled, matching numEvents 1. It points at the local event, which
    // lives until the dispatcher returns.
    events.events[0] = reinterpret_cast<VstEvent*>(&event);
    plugin->dispatcher(plugin, effProcessEvents, 0, 0, &events, 0.0f);
}

LRESULT CALLBACK EditorSession::hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until makeHostWindow stores the session; without a session, every message goes to
    // DefWindowProcW.
    auto* session = reinterpret_cast<EditorSession*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (session && message == WM_TIMER && wParam == kCloseEditorTimer) {
        // The timer is killed first because a SetTimer timer repeats, and the close must run once.
        KillTimer(window, kCloseEditorTimer);
        // Each class that has a visible window is appended, so a dialog and a menu both open give
        // "#32770#32768".
        for (const wchar_t* modal : {L"#32770", L"#32768"}) {
            HWND found = FindWindowW(modal, nullptr);
            if (found && IsWindowVisible(found)) session->openAtClose += modal;
        }
        session->closeEditor();
        return 0;
    }
    if (session && message == WM_TIMER && wParam == kKeysTimer) {
        KillTimer(window, kKeysTimer);
        // The menu is read before the keys are posted, so menuAtKeys holds its items as they were
        // while it was still up.
        session->menuItems = openMenuItems();
        // Keys go to the focus window, or to the host when this thread has no focus. A menu's own
        // loop then takes them from the thread's queue.
        HWND target = GetFocus() ? GetFocus() : window;
        for (WPARAM key : session->pendingKeys) {
            PostMessageW(target, WM_KEYDOWN, key, 1);
            PostMessageW(target, WM_KEYUP, key, 0xC0000001);
        }
        session->pendingKeys.clear();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace wineditor
