/*
 * Appends printf-style text to a string, using a stack buffer for short results and a second
 * formatting pass for long ones, and quotes strings for JSON with its help.
 */
#include "figures/text_append.h"

#include <cstdarg>
#include <cstdio>

namespace vantorel {

void append_format(std::string& out, const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs a copy taken beforehand.
    va_copy(again, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(length));
    } else if (length > 0) {
        // Longer than the buffer: formatted again straight into the string.
        const std::size_t at = out.size();
        // One byte extra for the terminating zero vsnprintf writes; the resize after it drops that
        // byte again.
        out.resize(at + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(out.data() + at, static_cast<std::size_t>(length) + 1, format, again);
        out.resize(at + static_cast<std::size_t>(length));
    }
    va_end(again);
}

std::string json_quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and pass
        // the test for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20) {
            append_format(out, "\\u%04x", byte);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace vantorel
