#include "figures/load_notation.h"

#include "figures/number_text.h"
#include "figures/shown_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <numbers>

namespace vantorel {

const char* const LOAD_ALLOWED =
    "open, short, or R+jX with R from 0 to 32767 and X from -32767 to 32767 ohms "
    "(100+j50, 30.5-j40, 100-50j, j50, 1e3), or |Z|@degrees (111.8@26.57)";

namespace {

// Smallest part other than zero a load may have, in ohms.
constexpr double LOAD_OHMS_SMALLEST = 1e-30;

// Changes A to Z only, whatever the locale.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

void skip_spaces(std::string_view text, std::size_t* pos) {
    while (*pos < text.size() && text[*pos] == ' ') {
        ++*pos;
    }
}

std::string_view trimmed(std::string_view text) {
    std::size_t begin = 0;
    skip_spaces(text, &begin);
    std::size_t end = text.size();
    while (end > begin && text[end - 1] == ' ') {
        --end;
    }
    return text.substr(begin, end - begin);
}

// text without a trailing unit (one of `units`) and the spaces before it.
std::string_view without_unit(std::string_view text,
                              std::initializer_list<std::string_view> units) {
    text = trimmed(text);
    for (const std::string_view unit : units) {
        if (text.size() > unit.size() && text.ends_with(unit)) {
            return trimmed(text.substr(0, text.size() - unit.size()));
        }
    }
    return text;
}

// A run of spaces with no +, - or j on either side ("50 50").
bool stray_space(std::string_view text) {
    const auto joins = [](char c) { return c == '+' || c == '-' || c == 'j'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') {
            continue;
        }
        std::size_t after = i;
        while (after < text.size() && text[after] == ' ') {
            ++after;
        }
        if (!joins(text[i - 1]) && !(after < text.size() && joins(text[after]))) {
            return true;
        }
        i = after;
    }
    return false;
}

ParsedLoad refused(std::string error) {
    ParsedLoad parsed;
    parsed.error = std::move(error);
    return parsed;
}

std::string not_a_load(const std::string& why = "") {
    return "is not a load" + why + "; use " + LOAD_ALLOWED;
}

// The character a load cannot hold, named for the message: as itself where
// it shows, else by its code point alone.
std::string named_character(std::string_view utf8, bool valid, char32_t c) {
    if (!valid) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(utf8[0]));
        return std::string("a byte that is not UTF-8 (") + byte + ")";
    }
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    if (c == '\t') {
        return std::string("a tab (") + code + ")";
    }
    if (!shows_as_itself(c)) {
        return std::string(c < 0x20 || (c >= 0x7f && c < 0xa0) ? "a control character ("
                                                               : "an invisible character (") +
               code + ")";
    }
    return "\"" + std::string(utf8) + "\" (" + code + ")";
}

// Superscript digits and signs (10³, 10⁻³), or 0 for another character.
char superscript(char32_t c) {
    switch (c) {
    case 0x2070:
        return '0';
    case 0x00b9:
        return '1';
    case 0x00b2:
        return '2';
    case 0x00b3:
        return '3';
    case 0x207a:
        return '+';
    case 0x207b:
        return '-';
    default:
        return c >= 0x2074 && c <= 0x2079 ? static_cast<char>('4' + (c - 0x2074)) : 0;
    }
}

// The load as plain lower-case ASCII, with what documents write in its
// place read as the notation's own: the minus sign and the en dash as -,
// no-break and thin spaces as spaces, Ω as ohm, ∠ as @, ° as deg, and
// "× 10^3" or "×10³" as an exponent, e3. A character the notation has no
// use for refuses the load, named in *error.
bool plain_load(std::string_view text, std::string* out, std::string* error,
                std::string* refused_character) {
    std::size_t pos = 0;
    bool in_superscript = false;
    while (pos < text.size()) {
        const std::size_t start = pos;
        char32_t c = 0;
        const bool valid = next_character(text, &pos, &c);
        const char raised = valid ? superscript(c) : 0;
        if (raised != 0) {
            *out += in_superscript ? std::string(1, raised) : std::string("^") + raised;
            in_superscript = true;
            continue;
        }
        in_superscript = false;
        const std::string_view written = text.substr(start, pos - start);
        if (valid && c < 0x80) {
            const char a = lower(static_cast<char>(c));
            const bool letter = a >= 'a' && a <= 'z';
            if (letter || is_digit(a) || a == ' ' || a == '.' || a == '+' || a == '-' || a == '@' ||
                a == '^') {
                out->push_back(a);
                continue;
            }
        }
        switch (valid ? c : 0) {
        case 0x2212: // minus sign
        case 0x2013: // en dash
            out->push_back('-');
            continue;
        case 0x00a0: // no-break space
        case 0x2009: // thin space
        case 0x202f: // narrow no-break space
            out->push_back(' ');
            continue;
        case 0x03a9: // Greek capital omega
        case 0x2126: // ohm sign
            *out += "ohm";
            continue;
        case 0x2220: // angle
            out->push_back('@');
            continue;
        case 0x00b0: // degree sign
            *out += "deg";
            continue;
        case 0x00d7: // multiplication sign
            out->push_back('x');
            continue;
        default:
            *refused_character = named_character(written, valid, c);
            *error = not_a_load(": it holds " + *refused_character +
                                (c == ',' ? ", where a decimal point is written ." : ""));
            return false;
        }
    }
    return true;
}

// "1.5 x 10^3" as "1.5e3": an x between a number and 10^ is a power of ten.
std::string with_exponents(std::string text) {
    for (std::size_t x = text.find('x'); x != std::string::npos; x = text.find('x', x + 1)) {
        std::size_t before = x;
        while (before > 0 && text[before - 1] == ' ') {
            --before;
        }
        std::size_t after = x + 1;
        skip_spaces(text, &after);
        if (before > 0 && (is_digit(text[before - 1]) || text[before - 1] == '.') &&
            text.compare(after, 3, "10^") == 0) {
            text.replace(before, after + 3 - before, "e");
            x = before;
        }
    }
    return text;
}

// cos and sin of an angle in degrees, exact at every quarter turn.
void turn(double degrees, double* c, double* s) {
    double reduced = std::fmod(degrees, 360.0); // exact
    if (reduced < 0.0) {
        reduced += 360.0;
    }
    if (std::fmod(reduced, 90.0) == 0.0) {
        static constexpr double COS[] = {1, 0, -1, 0};
        static constexpr double SIN[] = {0, 1, 0, -1};
        const int quarter = static_cast<int>(reduced / 90.0) % 4;
        *c = COS[quarter];
        *s = SIN[quarter];
        return;
    }
    const double radians = reduced * (std::numbers::pi / 180.0);
    *c = std::cos(radians);
    *s = std::sin(radians);
}

// A checked load from its two parts in ohms.
ParsedLoad from_parts(double resistance, double reactance, bool too_small) {
    if (!(resistance >= 0.0 && resistance <= LOAD_OHMS_LIMIT)) {
        return refused("has resistance out of range; R must be from 0 to 32767 ohms");
    }
    if (!(reactance >= -LOAD_OHMS_LIMIT && reactance <= LOAD_OHMS_LIMIT)) {
        return refused("has reactance out of range; X must be from -32767 to 32767 ohms");
    }
    for (const double part : {resistance, reactance}) {
        too_small = too_small || (part != 0.0 && std::fabs(part) < LOAD_OHMS_SMALLEST);
    }
    if (too_small) {
        return refused("is too small; a part other than 0 must be at least 1e-30 ohm");
    }
    ParsedLoad parsed;
    parsed.ok = true;
    if (resistance == 0.0 && reactance == 0.0) {
        parsed.load.kind = LOAD_SHORT; // zero ohms is a short circuit
        return parsed;
    }
    parsed.load.kind = LOAD_USER;
    parsed.load.resistance = resistance + 0.0; // "-0" is 0
    parsed.load.reactance = reactance + 0.0;
    return parsed;
}

// MAG@DEG: a magnitude in ohms at an angle in degrees.
ParsedLoad polar_load(std::string_view word) {
    const std::size_t at = word.find('@');
    const std::string_view magnitude_text = without_unit(word.substr(0, at), {"ohms", "ohm"});
    const std::string_view angle_text =
        without_unit(word.substr(at + 1), {"degrees", "degree", "deg"});
    double magnitude = 0.0;
    double angle = 0.0;
    std::size_t pos = 0;
    const NumberRead read_magnitude = read_number(magnitude_text, &pos, &magnitude);
    if (read_magnitude == NumberRead::NONE || pos != magnitude_text.size() ||
        read_whole_number(angle_text, &angle) == NumberRead::NONE || !std::isfinite(angle)) {
        return refused(not_a_load(": a load in polar form is |Z|@degrees, such as 111.8@26.57"));
    }
    double c = 0.0;
    double s = 0.0;
    turn(angle, &c, &s);
    // A part a rounding error away from zero, next to the whole, is zero.
    const auto part = [&](double unit) { return std::fabs(unit) < 1e-15 ? 0.0 : magnitude * unit; };
    return from_parts(part(c), part(s), read_magnitude == NumberRead::TOO_SMALL);
}

ParsedLoad rectangular_load(std::string_view word) {
    const std::string malformed =
        not_a_load(stray_space(word) ? ": a space may stand only beside a sign or j" : "");
    double parts[2] = {0.0, 0.0}; // resistance, reactance
    bool seen[2] = {false, false};
    bool too_small = false;
    std::size_t pos = 0;
    for (int term = 0; term < 2 && pos < word.size(); ++term) {
        double sign = 1.0;
        if (word[pos] == '+' || word[pos] == '-') {
            sign = word[pos] == '-' ? -1.0 : 1.0;
            ++pos;
            skip_spaces(word, &pos);
        } else if (term > 0) {
            const bool spaced = word[pos - 1] == ' ' && !stray_space(word);
            return refused(spaced ? not_a_load(": the two parts need a + or - between them")
                                  : malformed);
        }
        bool imaginary = pos < word.size() && word[pos] == 'j';
        if (imaginary) {
            ++pos;
            skip_spaces(word, &pos);
        }
        double number = 0.0;
        switch (read_number(word, &pos, &number)) {
        case NumberRead::NONE:
            return refused(malformed);
        case NumberRead::TOO_SMALL:
            too_small = true;
            break;
        case NumberRead::TOO_LARGE: // HUGE_VAL: out of range below
        case NumberRead::OK:
            break;
        }
        // A j after the number ("50j", "50 j - 10"), when a sign or the end follows it.
        std::size_t after = pos;
        skip_spaces(word, &after);
        if (!imaginary && after < word.size() && word[after] == 'j') {
            std::size_t next = after + 1;
            skip_spaces(word, &next);
            if (next == word.size() || word[next] == '+' || word[next] == '-') {
                imaginary = true;
                pos = after + 1;
            }
        }
        if (seen[imaginary]) {
            return refused(malformed);
        }
        seen[imaginary] = true;
        parts[imaginary] = sign * number;
        skip_spaces(word, &pos);
    }
    if (pos != word.size() || !(seen[0] || seen[1])) {
        return refused(malformed);
    }
    return from_parts(parts[0], parts[1], too_small);
}

} // namespace

ParsedLoad parse_load(std::string_view text) {
    std::string plain;
    std::string error;
    std::string character;
    if (!plain_load(text, &plain, &error, &character)) {
        ParsedLoad parsed = refused(error);
        parsed.refused_character = character;
        return parsed;
    }
    const std::string word(without_unit(with_exponents(plain), {"ohms", "ohm"}));
    if (word == load_kind_name(LOAD_OPEN) || word == load_kind_name(LOAD_SHORT)) {
        ParsedLoad parsed;
        parsed.ok = true;
        parsed.load.kind = word == load_kind_name(LOAD_OPEN) ? LOAD_OPEN : LOAD_SHORT;
        return parsed;
    }
    if (word.find('^') != std::string::npos) {
        return refused(not_a_load(": a power of ten is written 1.5e3 or 1.5 x 10^3"));
    }
    if (word.find('@') != std::string::npos && word.find('@') == word.rfind('@')) {
        return polar_load(word);
    }
    return rectangular_load(word);
}

std::string format_load(const Load& load) {
    if (load.kind == LOAD_OPEN || load.kind == LOAD_SHORT) {
        return load_kind_name(load.kind);
    }
    return number_text(load.resistance) + (load.reactance < 0.0 ? "-j" : "+j") +
           number_text(std::fabs(load.reactance));
}

} // namespace vantorel
