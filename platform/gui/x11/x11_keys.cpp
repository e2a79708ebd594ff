// X11 keys, buttons and modifiers translated to the toolkit's codes.
#include "platform/gui/x11/x11_keys.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace tapestrine::gui::x11 {

namespace {
// VirtualKey pairs an X key symbol with the plug-in interface's virtual key code, one entry of
// kVirtualKeys.
struct VirtualKey {
    KeySym sym;
    unsigned char virt;
};

// Several symbols share a code: Tab and ISO_Left_Tab both give VKEY_TAB, and the keypad arrows
// give the plain arrows. A symbol missing here leaves virt at 0.
constexpr VirtualKey kVirtualKeys[] = {
    {XK_BackSpace, VKEY_BACK}, {XK_Tab, VKEY_TAB},      {XK_ISO_Left_Tab, VKEY_TAB}, {XK_Clear, VKEY_CLEAR},
    {XK_Return, VKEY_RETURN},  {XK_Pause, VKEY_PAUSE},  {XK_Escape, VKEY_ESCAPE},    {XK_space, VKEY_SPACE},
    {XK_End, VKEY_END},        {XK_Home, VKEY_HOME},    {XK_Left, VKEY_LEFT},        {XK_Up, VKEY_UP},
    {XK_Right, VKEY_RIGHT},    {XK_Down, VKEY_DOWN},    {XK_Page_Up, VKEY_PAGEUP},   {XK_Page_Down, VKEY_PAGEDOWN},
    {XK_Select, VKEY_SELECT},  {XK_Print, VKEY_PRINT},  {XK_KP_Enter, VKEY_ENTER},   {XK_Insert, VKEY_INSERT},
    {XK_Delete, VKEY_DELETE},  {XK_Help, VKEY_HELP},    {XK_KP_Left, VKEY_LEFT},     {XK_KP_Up, VKEY_UP},
    {XK_KP_Right, VKEY_RIGHT}, {XK_KP_Down, VKEY_DOWN},
};

// Latin-1 key symbols are their own code points; others carry the code point behind 0x01000000.
VstInt32 characterOf(KeySym sym) {
    // 0x7F is skipped inside the Latin-1 range; XK_a (0x61) gives 0x61.
    if (sym >= 0x20 && sym <= 0xFF && sym != 0x7F) return static_cast<VstInt32>(sym);
    // For example 0x010020AC gives 0x20AC.
    if ((sym & 0xFF000000) == 0x01000000) return static_cast<VstInt32>(sym & 0x00FFFFFF);
    // Function keys, modifiers and any other symbol carry no character.
    return 0;
}
}  // namespace

// Only Shift, Control and Mod1 (taken as Alt) count; Lock and the other ModN bits are dropped.
int32_t modifiersOf(unsigned int state) {
    int32_t bits = 0;
    if (state & ShiftMask) bits |= kShift;
    if (state & ControlMask) bits |= kControl;
    if (state & Mod1Mask) bits |= kAlt;
    return bits;
}

int32_t buttonsOf(unsigned int state) {
    // Button bits are added to the modifier bits, so one value carries both.
    int32_t bits = modifiersOf(state);
    if (state & Button1Mask) bits |= kLButton;
    if (state & Button2Mask) bits |= kMButton;
    if (state & Button3Mask) bits |= kRButton;
    return bits;
}

VstKeyCode keyCodeOf(XKeyEvent& event) {
    char text[8] = {};
    KeySym sym = NoSymbol;
    // XLookupString applies Shift and Lock when choosing the symbol, so Shift+a yields XK_A; the
    // text it writes is not used.
    XLookupString(&event, text, sizeof text, &sym, nullptr);
    VstKeyCode key{0, 0, 0};
    for (const VirtualKey& known : kVirtualKeys) {
        if (known.sym == sym) key.virt = known.virt;
    }
    // Space keeps both VKEY_SPACE and its character; other keys with a virtual code get character
    // 0.
    if (key.virt == 0 || key.virt == VKEY_SPACE) key.character = characterOf(sym);
    // The modifiers come from the event's state mask, so a shifted key reports both its shifted
    // symbol and MODIFIER_SHIFT.
    if (event.state & ShiftMask) key.modifier |= MODIFIER_SHIFT;
    if (event.state & ControlMask) key.modifier |= MODIFIER_CONTROL;
    if (event.state & Mod1Mask) key.modifier |= MODIFIER_ALTERNATE;
    return key;
}

}  // namespace tapestrine::gui::x11
