// Windows virtual keys, modifier state and mouse flags translated to the toolkit's codes.
#include "platform/gui/win32/win32_keys.h"

namespace tapestrine::gui::win32 {

namespace {
// Pairs a Windows virtual key with the plug-in interface's VKEY code.
struct VirtualKey {
    WPARAM key;
    unsigned char virt;
};

// keyCodeOf scans this table in order. A key absent from it keeps virt 0 and is sent as a
// character instead.
constexpr VirtualKey kVirtualKeys[] = {
    {VK_BACK, VKEY_BACK},    {VK_TAB, VKEY_TAB},           {VK_CLEAR, VKEY_CLEAR},   {VK_RETURN, VKEY_RETURN},
    {VK_PAUSE, VKEY_PAUSE},  {VK_ESCAPE, VKEY_ESCAPE},     {VK_SPACE, VKEY_SPACE},   {VK_NEXT, VKEY_PAGEDOWN},
    {VK_PRIOR, VKEY_PAGEUP}, {VK_END, VKEY_END},           {VK_HOME, VKEY_HOME},     {VK_LEFT, VKEY_LEFT},
    {VK_UP, VKEY_UP},        {VK_RIGHT, VKEY_RIGHT},       {VK_DOWN, VKEY_DOWN},     {VK_SELECT, VKEY_SELECT},
    {VK_PRINT, VKEY_PRINT},  {VK_SNAPSHOT, VKEY_SNAPSHOT}, {VK_INSERT, VKEY_INSERT}, {VK_DELETE, VKEY_DELETE},
    {VK_HELP, VKEY_HELP},
};
}  // namespace

// GetKeyState is negative while the key is down. It reflects the state as of the message being
// processed, not the physical key at this instant. VK_MENU is Alt.
int32_t heldModifiers() {
    int32_t bits = 0;
    if (GetKeyState(VK_SHIFT) < 0) bits |= kShift;
    if (GetKeyState(VK_CONTROL) < 0) bits |= kControl;
    if (GetKeyState(VK_MENU) < 0) bits |= kAlt;
    return bits;
}

int32_t buttonsOf(WPARAM flags) {
    int32_t bits = 0;
    if (flags & MK_LBUTTON) bits |= kLButton;
    if (flags & MK_MBUTTON) bits |= kMButton;
    if (flags & MK_RBUTTON) bits |= kRButton;
    return bits;
}

// Mouse messages carry no Alt flag, so Alt comes from the key state.
int32_t mouseModifiersOf(WPARAM flags) {
    int32_t bits = 0;
    if (flags & MK_SHIFT) bits |= kShift;
    if (flags & MK_CONTROL) bits |= kControl;
    if (GetKeyState(VK_MENU) < 0) bits |= kAlt;
    return bits;
}

VstKeyCode keyCodeOf(WPARAM virtualKey) {
    VstKeyCode key{0, 0, 0};
    for (const VirtualKey& known : kVirtualKeys) {
        if (known.key == virtualKey) key.virt = known.virt;
    }
    const int32_t modifiers = heldModifiers();
    // Space is sent with both its VKEY code and its character.
    if (key.virt == 0 || key.virt == VKEY_SPACE) {
        // The character the key types unshifted; letters come as capitals from the table.
        UINT character = MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_CHAR) & 0x7FFF;
        // For example, the A key maps to 'A' (65). Without Shift held it becomes 'a' (97).
        if (character >= 'A' && character <= 'Z' && !(modifiers & kShift)) character += 'a' - 'A';
        key.character = static_cast<VstInt32>(character);
    }
    // The toolkit's modifier bits are turned into the interface's modifier flags.
    if (modifiers & kShift) key.modifier |= MODIFIER_SHIFT;
    if (modifiers & kControl) key.modifier |= MODIFIER_CONTROL;
    if (modifiers & kAlt) key.modifier |= MODIFIER_ALTERNATE;
    return key;
}

}  // namespace tapestrine::gui::win32
