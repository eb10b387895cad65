// append_format appends the whole text, however long the piece; json_quoted
// writes any text as a JSON string that reads back as that text.
#include "figures/text_append.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorel {
namespace {

TEST(TextAppendTest, AppendsEveryPieceWhole) {
    for (const std::size_t length : {0UL, 1UL, 511UL, 512UL, 513UL, 5000UL}) {
        const std::string piece(length, 'x');
        std::string out = "<";
        append_format(out, "%s>%d", piece.c_str(), 7);
        EXPECT_EQ(out, "<" + piece + ">7") << length;
    }
}

TEST(TextAppendTest, JsonQuotedEscapesWhatJsonMust) {
    const struct {
        std::string text;
        const char* json;
    } cases[] = {
        {"", "\"\""},
        {"100+j50", "\"100+j50\""},
        {"say \"open\"", "\"say \\\"open\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"one\ntwo", "\"one\\ntwo\""},
        {"tab\there", "\"tab\\u0009here\""},
        {std::string("nul\0", 4), "\"nul\\u0000\""},
        {"\x1f", "\"\\u001f\""},
        {"Γ = 0.45∠26.6°", "\"Γ = 0.45∠26.6°\""}, // UTF-8 as it is
        {"\x7f", "\"\x7f\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(json_quoted(c.text), c.json) << c.text;
    }
}

} // namespace
} // namespace vantorel
