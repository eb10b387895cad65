#include "platform/narration.h"

#include "platform/host.h"

#include <cstring>

namespace vantorel {

namespace {

// Longer than any line of the dialogue and any number field.
constexpr int TEXT_SIZE = 128;

} // namespace

void narrate_stage(int stage, int screen) {
    host_narrate({NARRATE_STAGE, stage, screen, ""});
}

void narrate_line(const char* text) {
    host_narrate({NARRATE_LINE, 0, 0, text});
}

void narrate_typed(const char* chars, int count) {
    char text[TEXT_SIZE];
    if (count < 0)
        count = 0;
    if (count > TEXT_SIZE - 1)
        count = TEXT_SIZE - 1;
    std::memcpy(text, chars, static_cast<std::size_t>(count));
    text[count] = '\0';
    host_narrate({NARRATE_TYPED, 0, 0, text});
}

} // namespace vantorel
