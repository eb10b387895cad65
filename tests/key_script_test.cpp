// The key scripts of vantorel-frames: what each piece of syntax types.
#include "apps/frames/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorel {
namespace {

// A script's steps written back as "code:scan" keys, "+" joining the keys of
// one step and "MSms/" before them for a step's pause.
std::string steps_of(const std::string& script) {
    std::vector<ScriptStep> steps;
    std::string error;
    // A refused script comes back as text too, so a row that should have parsed fails its
    // comparison with the parser's own message on show.
    if (!parse_key_script(script, &steps, &error))
        return "error " + error;
    std::string out;
    for (const ScriptStep& step : steps) {
        if (!out.empty())
            out += " ";
        if (step.pause_ms > 0)
            out += std::to_string(step.pause_ms) + "ms/";
        for (std::size_t i = 0; i < step.keys.size(); i++) {
            out += (i > 0 ? "+" : "") + std::to_string(step.keys[i].code);
            // The scan is written only for code 0, where it alone tells keys apart: {alt+2} gives
            // 0:121 but {ctrl+c} just 3. A scan beside any other code goes unchecked.
            if (step.keys[i].code == 0)
                out += ":" + std::to_string(step.keys[i].scan);
        }
    }
    return out;
}

// A raw newline or tab in a script types nothing, while the escapes \n and \t type 13 and 9.
// Pauses in a row add up on the next step, 5 and 5 giving 10ms, and a pause at the end becomes a
// step without keys.
TEST(KeyScriptTest, EachPieceOfSyntaxTypesItsKeys) {
    struct Case {
        const char* script;
        const char* steps;
    } cases[] = {
        {"yN 7-", "121 78 32 55 45"},
        {"\\b\\r\\n\\e\\t\\s", "8 13 13 27 9 32"},
        {"\\\\\\{\\}\\[\\]", "92 123 125 91 93"},
        {"ab\ncd\t", "97 98 99 100"},
        {"{13}{255}{0 121}{0 0}", "13 255 0:121 0:0"},
        {"{alt+2}{alt+Q}{ctrl+c}{up}{del}{f1}{f12}", "0:121 0:16 3 0:72 0:83 0:59 0:134"},
        {"[yy\\s]n", "121+121+32 110"},
        {"{pause 900}x{pause 5}{pause 5}[ab]", "900ms/120 10ms/97+98"},
        {"x{pause 9000}", "120 9000ms/"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(steps_of(c.script), c.steps) << c.script;
}

// A lone {0} is refused because code 0 needs a scan after it, and both numbers stop at 255. A [ ]
// group takes neither a pause nor another group.
TEST(KeyScriptTest, MistakesSayWhere) {
    const char* bad[] = {"\\q",          "{0}",   "{256}",       "{0 256}",  "{alt+?}",
                         "{pause x}",    "{up",   "ab}",         "[ab",      "ab]",
                         "[a{pause 1}]", "[[a]]", "caf\xc3\xa9", "{shift+a}"};
    for (const char* script : bad) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(parse_key_script(script, &steps, &error)) << script;
        // Only the presence of a position is checked, not its number.
        EXPECT_NE(error.find("at character "), std::string::npos) << script << ": " << error;
    }
}

} // namespace
} // namespace vantorel
