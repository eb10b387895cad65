/*
 * Makes any bytes fit to show on one line. shown_text walks the text with next_character, which
 * decodes one UTF-8 character at a time, and asks shows_as_itself whether it can be seen; whatever
 * fails either test is written as \xNN, byte by byte.
 */
#include "figures/shown_text.h"

#include <cstdio>

namespace vantorel {

// *pos must be inside the text. On failure it moves on by one byte and *character is left alone,
// so a caller's loop still advances and picks up again at the next byte.
bool next_character(std::string_view text, std::size_t* pos, char32_t* character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const std::size_t at = *pos;
    const unsigned lead = byte(at);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        *character = lead;
        *pos = at + 1;
        return true;
    }
    // The lead bytes 0xc0, 0xc1 and those above 0xf4 are left out, as no valid character starts
    // with them; length stays 0 and they are refused.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, value = lead & 0x1f, smallest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, value = lead & 0x0f, smallest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    }
    if (length == 0 || at + length > text.size()) {
        *pos = at + 1;
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) {
            *pos = at + 1;
            return false;
        }
        // Each further byte adds six bits: e2 82 ac goes 0x2, 0x82, 0x20ac, which is €.
        value = (value << 6) | (byte(at + i) & 0x3f);
    }
    // Refuses a character written in more bytes than it needs, such as e0 80 af for "/", along
    // with surrogates and values past the end of Unicode.
    if (value < smallest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
        *pos = at + 1;
        return false;
    }
    *character = value;
    *pos = at + length;
    return true;
}

// Excludes control characters, the soft hyphen, zero-width and direction marks, line separators
// and the byte order mark, which are invisible or disturb the text around them.
bool shows_as_itself(char32_t c) {
    return c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0) && c != 0xad &&
           !(c >= 0x200b && c <= 0x200f) && !(c >= 0x2028 && c <= 0x202e) &&
           !(c >= 0x2060 && c <= 0x206f) && c != 0xfeff && !(c >= 0xfff9 && c <= 0xfffb);
}

std::string shown_text(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t columns = 0; pos < text.size();) {
        const std::size_t start = pos;
        char32_t c = 0;
        const bool ok = next_character(text, &pos, &c);
        // A backslash is escaped as \x5c, so a \x in the result always comes from an escape.
        const bool itself = ok && c != '\\' && shows_as_itself(c);
        columns += itself ? 1 : 4 * (pos - start); // \xNN a byte
        // The cut falls between characters, never inside an escape: with a limit of 5, "abc" and a
        // newline would need 3 + 4 columns, so the result is "abc...". The dots are not counted in
        // the limit.
        if (columns > limit) {
            pos = start;
            break;
        }
        if (itself) {
            out.append(text.substr(start, pos - start));
            continue;
        }
        for (std::size_t i = start; i < pos; ++i) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(text[i]));
            out += escape;
        }
    }
    if (pos < text.size()) {
        out += "...";
    }
    return out;
}

} // namespace vantorel
