/*
 * Each narrate function packs its arguments into one Narration and passes it to the host first,
 * then to the program.
 */
#include "platform/narration.h"

#include "platform/host.h"

#include <cstring>

namespace vantorel {

namespace {

// Longer than any line of the dialogue and any number field.
constexpr int TEXT_SIZE = 128;

void tell(const Narration& what) {
    host_narrate(what);
    program_narrate(what);
}

} // namespace

__attribute__((weak)) void program_narrate(const Narration&) {}

void narrate_stage(int stage, int screen, const char* line) {
    tell({NARRATE_STAGE, stage, screen, stage == STAGE_RESULT ? line : ""});
}

void narrate_line(const char* text) {
    tell({NARRATE_LINE, 0, 0, text});
}

void narrate_typed(const char* chars, int count) {
    char text[TEXT_SIZE];
    if (count < 0)
        count = 0;
    // Longer input is cut to 127 characters to leave room for the terminator. Negative counts
    // became 0 above, since the cast would turn them into huge sizes.
    if (count > TEXT_SIZE - 1)
        count = TEXT_SIZE - 1;
    std::memcpy(text, chars, static_cast<std::size_t>(count));
    text[count] = '\0';
    tell({NARRATE_TYPED, 0, 0, text});
}

} // namespace vantorel
