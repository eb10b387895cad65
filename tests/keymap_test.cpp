// Host key presses become the values the PC keyboard routine delivered.
#include "platform/keymap.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

// One press and the key expected from it. A code above 0 is the character's value, 0 means the key
// is told by its scan, and -1 means the press gives no key.
struct Case {
    const char* name;
    KeyPress press;
    int code;
    int scan;
};

// The two flags that end a KeyPress are ctrl and then alt, so these helpers keep the rows below
// from mixing them up.
KeyPress ch(char c) {
    return {HostKey::Character, c, false, false};
}
KeyPress ctrl(char c) {
    return {HostKey::Character, c, true, false};
}
KeyPress alt(char c) {
    return {HostKey::Character, c, false, true};
}
// A key that is not a character carries 0 in the character's place.
KeyPress key(HostKey k) {
    return {k, 0, false, false};
}

// Ctrl with a letter gives its place in the alphabet whatever its case, so Z gives 26. Alt with a
// letter gives code 0 and a scan that follows the keyboard's rows, not the alphabet: q is 16 and a
// is 30. Alt with digits runs from 120 for 1 to 129 for 0.
TEST(KeymapTest, TranslatesLikeThePcKeyboard) {
    const Case cases[] = {
        {"lower case", ch('y'), 'y', 0},
        {"upper case", ch('Y'), 'Y', 0},
        {"digit", ch('7'), '7', 0},
        {"minus", ch('-'), 45, 0},
        {"space", ch(' '), 32, 0},
        {"tilde", ch('~'), '~', 0},
        {"backspace", key(HostKey::Backspace), 8, 0},
        {"tab", key(HostKey::Tab), 9, 0},
        {"enter", key(HostKey::Enter), 13, 0},
        {"keypad enter", key(HostKey::KeypadEnter), 13, 0},
        {"escape", key(HostKey::Escape), 27, 0},
        {"up", key(HostKey::Up), 0, 72},
        {"down", key(HostKey::Down), 0, 80},
        {"left", key(HostKey::Left), 0, 75},
        {"right", key(HostKey::Right), 0, 77},
        {"home", key(HostKey::Home), 0, 71},
        {"end", key(HostKey::End), 0, 79},
        {"page up", key(HostKey::PageUp), 0, 73},
        {"page down", key(HostKey::PageDown), 0, 81},
        {"insert", key(HostKey::Insert), 0, 82},
        {"delete", key(HostKey::Delete), 0, 83},
        {"F1", key(HostKey::F1), 0, 59},
        {"F10", key(HostKey::F10), 0, 68},
        {"F11", key(HostKey::F11), 0, 133},
        {"F12", key(HostKey::F12), 0, 134},
        {"ctrl+a", ctrl('a'), 1, 0},
        {"ctrl+Z", ctrl('Z'), 26, 0},
        {"ctrl+c", ctrl('c'), 3, 0},
        {"alt+q", alt('q'), 0, 16},
        {"alt+p", alt('p'), 0, 25},
        {"alt+a", alt('a'), 0, 30},
        {"alt+D is the scan code of Space's value", alt('D'), 0, 32},
        {"alt+l", alt('l'), 0, 38},
        {"alt+z", alt('z'), 0, 44},
        {"alt+m", alt('m'), 0, 50},
        {"alt+1", alt('1'), 0, 120},
        {"alt+9", alt('9'), 0, 128},
        {"alt+0", alt('0'), 0, 129},
        {"alt+punctuation", alt(';'), -1, 0},
        {"ctrl+digit", ctrl('5'), -1, 0},
        {"non-ascii", ch(static_cast<char>(0xE9)), -1, 0},
        {"control character", ch('\x01'), -1, 0},
        {"modifier alone", key(HostKey::None), -1, 0},
    };
    for (const Case& c : cases) {
        PcKey got = translate_key(c.press);
        EXPECT_EQ(got.code, c.code) << c.name;
        // The scan has meaning only beside code 0. For other rows the 0 in the scan column is
        // filler, and translate_key may return anything there.
        if (c.code == 0) {
            EXPECT_EQ(got.scan, c.scan) << c.name;
        }
    }
}

} // namespace
} // namespace vantorel
