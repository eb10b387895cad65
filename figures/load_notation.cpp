/*
 * Turns typed load text into a Load and a Load back into text. Parsing trims and lowercases the
 * text, tries the words open and short, then reads at most two signed terms into a resistance and
 * a reactance. Syntax is judged before range, and range before smallness, so the first of these
 * that fails chooses the error message. Formatting writes the reactance with its j in front,
 * whichever side it was typed on.
 */
#include "figures/load_notation.h"

#include "figures/number_text.h"

#include <cmath>
#include <cstdlib>

namespace vantorel {

// The range is typed out here and in two messages of parse_load, so a change of LOAD_OHMS_LIMIT
// must be made in all three.
const char* const LOAD_ALLOWED =
    "open, short, or R+jX with R from 0 to 32767 and X from -32767 to 32767 ohms "
    "(e.g. 100+j50, 30.5-j40, 100-50j, j50, 1e3)";

namespace {

// Smallest part other than zero a load may have, in ohms.
constexpr double LOAD_OHMS_SMALLEST = 1e-30;

// Changes A to Z only, whatever the locale.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void skip_spaces(std::string_view text, std::size_t* pos) {
    while (*pos < text.size() && text[*pos] == ' ') {
        ++*pos;
    }
}

// A run of spaces with no + or - on either side ("50 50", "j 50").
bool stray_space(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') {
            continue;
        }
        std::size_t after = i;
        while (after < text.size() && text[after] == ' ') {
            ++after;
        }
        const bool sign_before = text[i - 1] == '+' || text[i - 1] == '-';
        const bool sign_after = after < text.size() && (text[after] == '+' || text[after] == '-');
        if (!sign_before && !sign_after) {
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

std::string not_a_load(const char* why = "") {
    return std::string("is not a load") + why + "; use " + LOAD_ALLOWED;
}

} // namespace

ParsedLoad parse_load(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    skip_spaces(text, &begin);
    while (end > begin && text[end - 1] == ' ') {
        --end;
    }
    const std::string_view body = text.substr(begin, end - begin);
    std::string word;
    for (const char c : body) {
        word.push_back(lower(c));
    }
    ParsedLoad parsed;
    parsed.ok = true;
    if (word == "open" || word == "short") {
        parsed.load.kind = word == "open" ? LOAD_OPEN : LOAD_SHORT;
        return parsed;
    }

    // Built before the terms are read, so that every syntax error below can return it.
    const std::string malformed =
        not_a_load(stray_space(word) ? ": a space may stand only beside a sign" : "");
    double parts[2] = {0.0, 0.0}; // resistance, reactance
    bool seen[2] = {false, false};
    bool too_small = false;
    std::size_t pos = 0;
    // One pass per term. "100-50j" gives 100 to parts[0], then the sign, 50 and the trailing j
    // give -50 to parts[1].
    for (int term = 0; term < 2 && pos < word.size(); ++term) {
        double sign = 1.0;
        if (word[pos] == '+' || word[pos] == '-') {
            sign = word[pos] == '-' ? -1.0 : 1.0;
            ++pos;
            skip_spaces(word, &pos);
        } else if (term > 0) {
            return refused(malformed);
        }
        bool imaginary = pos < word.size() && word[pos] == 'j';
        pos += imaginary ? 1 : 0;
        double number = 0.0;
        switch (read_number(word, &pos, &number)) {
        case NumberRead::NONE:
            return refused(malformed);
        case NumberRead::TOO_SMALL:
            // Only noted here, so that a syntax or range error found later is reported first.
            too_small = true;
            break;
        case NumberRead::TOO_LARGE: // HUGE_VAL: out of range below
        case NumberRead::OK:
            break;
        }
        // A j is taken on one side only: in "j50j" the last j is left over and fails as an
        // unsigned second term.
        if (!imaginary && pos < word.size() && word[pos] == 'j') {
            imaginary = true;
            ++pos;
        }
        // The bool is the index: false for resistance, true for reactance. Two terms of one sort,
        // as in "5+6", are refused.
        if (seen[imaginary]) {
            return refused(malformed);
        }
        seen[imaginary] = true;
        parts[imaginary] = sign * number;
        skip_spaces(word, &pos);
    }
    // Catches a third term, and empty text, for which the loop never ran.
    if (pos != word.size() || !(seen[0] || seen[1])) {
        return refused(malformed);
    }
    // Written as a negated test so that a NaN would be refused too.
    if (!(parts[0] >= 0.0 && parts[0] <= LOAD_OHMS_LIMIT)) {
        return refused("has resistance out of range; R must be from 0 to 32767 ohms");
    }
    if (!(parts[1] >= -LOAD_OHMS_LIMIT && parts[1] <= LOAD_OHMS_LIMIT)) {
        return refused("has reactance out of range; X must be from -32767 to 32767 ohms");
    }
    for (const double part : parts) {
        too_small = too_small || (part != 0.0 && std::fabs(part) < LOAD_OHMS_SMALLEST);
    }
    if (too_small) {
        return refused("is too small; a part other than 0 must be at least 1e-30 ohm");
    }
    if (parts[0] == 0.0 && parts[1] == 0.0) {
        parsed.load.kind = LOAD_SHORT; // zero ohms is a short circuit
        return parsed;
    }
    parsed.load.kind = LOAD_USER;
    parsed.load.resistance = parts[0] + 0.0; // "-0" is 0
    parsed.load.reactance = parts[1] + 0.0;
    return parsed;
}

std::string format_load(const Load& load) {
    if (load.kind == LOAD_OPEN) {
        return "open";
    }
    if (load.kind == LOAD_SHORT) {
        return "short";
    }
    // The sign goes before the j and the magnitude after it, so a reactance of -40 ends in "-j40".
    return number_text(load.resistance) + (load.reactance < 0.0 ? "-j" : "+j") +
           number_text(std::fabs(load.reactance));
}

} // namespace vantorel
