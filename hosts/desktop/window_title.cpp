#include "hosts/desktop/window_title.h"

#include "platform/narration.h"

#include <cstdio>

namespace vantorel {

// The closing screen only ever follows the result screens.
void window_title(int stage, const char* line, char* out, int size) {
    auto room = static_cast<std::size_t>(size);
    if (stage != STAGE_RESULT && stage != STAGE_CLOSING) {
        std::snprintf(out, room, "Vantorel");
        return;
    }
    std::snprintf(out, room, "Vantorel: %s", line);
}

} // namespace vantorel
