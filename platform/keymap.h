// Translation of host key presses into the values the PC keyboard routine
// delivered. Shared by every host with a real keyboard, so that a key means
// the same in a window and in a browser.
#pragma once

namespace vantorel {

enum class HostKey {
    None,      // a key with no PC value (shift alone, media keys, ...)
    Character, // a printable character: see KeyPress::character
    Backspace,
    Tab,
    Enter,
    KeypadEnter,
    Escape,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

struct KeyPress {
    HostKey key = HostKey::None;
    // For Character: the character as typed (case and layout applied), or for
    // a letter or digit held with Ctrl or Alt, that letter or digit.
    char character = 0;
    bool ctrl = false;
    bool alt = false;
};

struct PcKey {
    int code; // -1: the press gives no value
    int scan; // second value when code is 0
};

PcKey translate_key(const KeyPress& press);

} // namespace vantorel
