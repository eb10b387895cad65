// Key scripts for driving the program from the command line: characters as
// typed, with escapes for the keys that have no character of their own.
#pragma once

#include <string>
#include <vector>

namespace vantorel {

// One step of a script: keystrokes handed over together when the program
// waits for a key, after an optional pause of the program's time.
struct ScriptStep {
    struct Key {
        int code; // the character, or 0 for a two-part key
        int scan; // second value of a two-part key
    };
    std::vector<Key> keys; // empty: a pause at the end of the script
    long pause_ms = 0;     // how long the wait lasts before the keys come
};

// The syntax, as --help shows it.
extern const char* const KEY_SCRIPT_HELP;

// Parses a script into steps. On a mistake returns false and says where.
bool parse_key_script(const std::string& text, std::vector<ScriptStep>* steps, std::string* error);

} // namespace vantorel
