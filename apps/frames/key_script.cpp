/*
 * Turns the text of a key script into a list of steps, each holding the keys to hand over at one
 * wait and the pause before them. parse_key_script walks the text once, using escaped for
 * backslash pairs and braced_key for what stands in braces. The keys gather in a pending step
 * until a lone key or a closing bracket completes it. A pause adds to that same pending step, so
 * it must stand before the keys it delays. The first mistake ends the parse with its position.
 */
#include "apps/frames/key_script.h"

#include "platform/keymap.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace vantorel {

const char* const KEY_SCRIPT_HELP =
    "Key script: every character is typed as itself, one keystroke, handed over\n"
    "the moment the program begins to wait for a key. Literal line breaks and\n"
    "tabs are ignored, so a script may be laid out on lines. Escapes:\n"
    "  \\b Backspace (8)   \\r or \\n Enter (13)   \\e Escape (27)   \\t Tab (9)\n"
    "  \\s Space (32)      \\\\ \\{ \\} \\[ \\]  the character itself\n"
    "  {N}          the plain value N, 1 to 255\n"
    "  {0 N}        a two-part key: 0, then N ({0 121} is Alt+2)\n"
    "  {NAME}       up down left right home end pgup pgdn ins del f1 ... f12,\n"
    "               alt+C or ctrl+C with C a letter or digit ({alt+2}, {ctrl+c})\n"
    "  {pause MS}   the next keystroke comes MS ms of program time after the wait\n"
    "               began; animations run on meanwhile. At the end of the script\n"
    "               the program waits MS ms more and one more frame is taken\n"
    "  [ ... ]      the keystrokes inside are handed over together, at one wait\n";

namespace {

struct Named {
    const char* name;
    HostKey key;
};

// Matched whole and case-sensitively, so {UP} is unknown. The key values are not kept here but
// come from translate_key.
constexpr Named NAMED[] = {
    {"up", HostKey::Up},       {"down", HostKey::Down},     {"left", HostKey::Left},
    {"right", HostKey::Right}, {"home", HostKey::Home},     {"end", HostKey::End},
    {"pgup", HostKey::PageUp}, {"pgdn", HostKey::PageDown}, {"ins", HostKey::Insert},
    {"del", HostKey::Delete},  {"f1", HostKey::F1},         {"f2", HostKey::F2},
    {"f3", HostKey::F3},       {"f4", HostKey::F4},         {"f5", HostKey::F5},
    {"f6", HostKey::F6},       {"f7", HostKey::F7},         {"f8", HostKey::F8},
    {"f9", HostKey::F9},       {"f10", HostKey::F10},       {"f11", HostKey::F11},
    {"f12", HostKey::F12},
};

// Takes digits only: a sign or a space is refused, while leading zeros pass, so "007" gives 7.
// *value is written even when the range test then fails, so look at the result first.
bool whole_number(const std::string& s, long low, long high, long* value) {
    // Nine digits, at most 999999999, fit a 32-bit long, so strtol cannot overflow.
    if (s.empty() || s.size() > 9)
        return false;
    for (char c : s) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0)
            return false;
    }
    *value = std::strtol(s.c_str(), nullptr, 10);
    return *value >= low && *value <= high;
}

// The keystroke a {...} names; false when it names none.
bool braced_key(const std::string& inside, ScriptStep::Key* key) {
    long n = 0;
    // Numbers come before names, so {5} is the plain value 5, not the character '5', which is 53.
    if (whole_number(inside, 1, 255, &n)) {
        *key = {static_cast<int>(n), 0};
        return true;
    }
    // {0} alone matches neither form: a plain value starts at 1, and a two-part key needs its
    // second number.
    if (inside.size() > 2 && inside[0] == '0' && inside[1] == ' ' &&
        whole_number(inside.substr(2), 0, 255, &n)) {
        *key = {0, static_cast<int>(n)};
        return true;
    }
    for (const Named& named : NAMED) {
        if (inside == named.name) {
            KeyPress press;
            press.key = named.key;
            PcKey pc = translate_key(press);
            *key = {pc.code, pc.scan};
            // A negative code means the keymap has no value for the key; the caller then reports
            // it as unknown.
            return pc.code >= 0;
        }
    }
    bool alt = inside.rfind("alt+", 0) == 0;
    bool ctrl = inside.rfind("ctrl+", 0) == 0;
    // {alt+ctrl+c} leaves "ctrl+c" here, longer than one character, so the two modifiers cannot be
    // combined.
    std::string rest = inside.substr(alt ? 4 : ctrl ? 5 : 0);
    if ((alt || ctrl) && rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        KeyPress press;
        press.key = HostKey::Character;
        press.character = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0])));
        press.alt = alt;
        press.ctrl = ctrl;
        PcKey pc = translate_key(press);
        *key = {pc.code, pc.scan};
        return pc.code >= 0;
    }
    return false;
}

int escaped(char c) {
    switch (c) {
    case 'b':
        return 8;
    case 'r':
    case 'n':
        return 13;
    case 'e':
        return 27;
    case 't':
        return 9;
    case 's':
        return ' ';
    case '\\':
    case '{':
    case '}':
    case '[':
    case ']':
        return static_cast<unsigned char>(c);
    default:
        return -1;
    }
}

} // namespace

// After a failure steps may still hold what was parsed before the mistake, so use it only on true.
// An empty script is valid and gives no steps.
bool parse_key_script(const std::string& text, std::vector<ScriptStep>* steps, std::string* error) {
    steps->clear();
    ScriptStep step;
    bool in_group = false;
    auto fail = [&](std::size_t at, const std::string& what) {
        *error = "at character " + std::to_string(at + 1) + ": " + what;
        return false;
    };
    auto add = [&](ScriptStep::Key key) {
        step.keys.push_back(key);
        // Outside brackets each key completes its step, taking along the pause gathered so far;
        // the fresh step starts again from 0 ms.
        if (!in_group) {
            steps->push_back(step);
            step = ScriptStep{};
        }
    };
    for (std::size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (c == '\n' || c == '\r' || c == '\t')
            continue;
        if (c == '\\') {
            int v = i + 1 < text.size() ? escaped(text[i + 1]) : -1;
            if (v < 0)
                return fail(i, "unknown escape");
            add({v, 0});
            i++;
        } else if (c == '{') {
            // The nearest '}' closes the name, and the text between is taken as it stands: a line
            // break inside braces is not skipped.
            std::size_t close = text.find('}', i);
            if (close == std::string::npos)
                return fail(i, "'{' without '}'");
            std::string inside = text.substr(i + 1, close - i - 1);
            long ms = 0;
            ScriptStep::Key key{};
            if (inside.rfind("pause ", 0) == 0) {
                if (in_group)
                    return fail(i, "a pause inside [ ]");
                if (!whole_number(inside.substr(6), 0, 3600000, &ms))
                    return fail(i, "a pause takes milliseconds, 0 to 3600000");
                // Pauses in a row add up: {pause 100}{pause 50}x delays x by 150 ms.
                step.pause_ms += ms;
            } else if (braced_key(inside, &key)) {
                add(key);
            } else {
                return fail(i, "unknown key {" + inside + "}");
            }
            i = close;
        } else if (c == '[') {
            if (in_group)
                return fail(i, "'[' inside [ ]");
            in_group = true;
        } else if (c == ']') {
            if (!in_group)
                return fail(i, "']' without '['");
            in_group = false;
            // Empty brackets make no step, and a pause before them stays pending for the next key.
            if (!step.keys.empty()) {
                steps->push_back(step);
                step = ScriptStep{};
            }
        } else if (c == '}') {
            return fail(i, "'}' without '{'");
        } else if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
            return fail(i, "only printable ASCII characters are typed as themselves");
        } else {
            add({static_cast<unsigned char>(c), 0});
        }
    }
    if (in_group)
        return fail(text.size() - 1, "'[' without ']'");
    // A pause with no key after it becomes a last step without keys. {pause 0} there adds nothing.
    if (step.pause_ms > 0)
        steps->push_back(step);
    return true;
}

} // namespace vantorel
