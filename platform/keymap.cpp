/*
 * Maps one key press to a code and scan pair without keeping any state. Named keys are answered
 * straight from the switch; only characters go on to the Alt, Ctrl and plain tests, in that order.
 * A press that matches nothing gives code -1.
 */
#include "platform/keymap.h"

namespace vantorel {

namespace {

// Scan codes of Alt+letter, in alphabetical order.
constexpr int ALT_LETTER_SCAN[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, // A to M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, // N to Z
};

int lower(int c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

} // namespace

PcKey translate_key(const KeyPress& press) {
    constexpr PcKey none{-1, 0};
    switch (press.key) {
    case HostKey::None:
        return none;
    case HostKey::Backspace:
        return {8, 0};
    case HostKey::Tab:
        return {9, 0};
    case HostKey::Enter:
    case HostKey::KeypadEnter:
        return {13, 0};
    case HostKey::Escape:
        return {27, 0};
    case HostKey::Home:
        return {0, 71};
    case HostKey::Up:
        return {0, 72};
    case HostKey::PageUp:
        return {0, 73};
    case HostKey::Left:
        return {0, 75};
    case HostKey::Right:
        return {0, 77};
    case HostKey::End:
        return {0, 79};
    case HostKey::Down:
        return {0, 80};
    case HostKey::PageDown:
        return {0, 81};
    case HostKey::Insert:
        return {0, 82};
    case HostKey::Delete:
        return {0, 83};
    case HostKey::F11:
        return {0, 133};
    case HostKey::F12:
        return {0, 134};
    case HostKey::Character:
        break;
    default: // F1 to F10
        // Relies on F1 to F10 being consecutive in HostKey: F1 gives 59 and F10 gives 68. F11 and
        // F12 do not continue that run, so they have cases of their own.
        return {0, 59 + (static_cast<int>(press.key) - static_cast<int>(HostKey::F1))};
    }
    int c = static_cast<unsigned char>(press.character);
    // Tested before Ctrl, so a press with both held counts as Alt. Digits run from 120 for 1 to
    // 128 for 9, with 0 after them at 129.
    if (press.alt) {
        int l = lower(c);
        if (l >= 'a' && l <= 'z')
            return {0, ALT_LETTER_SCAN[l - 'a']};
        if (c >= '1' && c <= '9')
            return {0, 120 + (c - '1')};
        if (c == '0')
            return {0, 129};
        return none;
    }
    if (press.ctrl) {
        int l = lower(c);
        // The letter's place in the alphabet, whatever its case: Ctrl+C gives 3.
        if (l >= 'a' && l <= 'z')
            return {l - 'a' + 1, 0};
        return none;
    }
    if (c < 32 || c > 126)
        return none;
    return {c, 0};
}

} // namespace vantorel
