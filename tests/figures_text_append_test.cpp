// append_format appends the whole text, however long the piece.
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

} // namespace
} // namespace vantorel
