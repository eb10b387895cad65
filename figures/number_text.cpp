/*
 * Writes doubles as decimal text for the report and reads unsigned or signed numbers back. The
 * writers end in printed; fixed_text falls back on number_text when fixed decimals would need more
 * than 12 digits. read_number scans the characters itself and reports size problems as a
 * NumberRead, and read_whole_number adds a sign and the demand that nothing follows.
 * half_wave_distance prepares a length so that its rounded form stays below 0.5.
 */
#include "figures/number_text.h"

#include "figures/decimal_value.h"

#include <cmath>
#include <cstdio>

namespace vantorel {

namespace {

// Significant digits a written number carries at most.
constexpr int NUMBER_DIGITS = 12;

constexpr double WHOLE_DIGITS_LIMIT = 1e12; // from here the whole part alone has 13 digits

// Adding 0.0 turns -0.0 into 0.0, so a zero never shows a minus. The format must take its
// precision through '*', and the text must fit the buffer, because snprintf returns the full
// length even when it cuts.
std::string printed(const char* format, int precision, double value) {
    char buffer[64]; // "%.12g" or "%.12f" below 1e12: far shorter
    const int length = std::snprintf(buffer, sizeof buffer, format, precision, value + 0.0);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

constexpr long EXPONENT_CLAMP = 100000; // beyond any double, far from overflow

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// The value is worked out by decimal_value (strtod) from the digits alone,
// the point moved into the exponent, so that no locale can change it.
NumberRead read_number(std::string_view text, std::size_t* pos, double* value) {
    // The scan works on a copy of *pos, so NONE leaves both *pos and *value as they were.
    std::size_t i = *pos;
    std::string digits;
    long exponent = 0;
    std::size_t count = 0;
    while (i < text.size() && is_digit(text[i])) {
        digits.push_back(text[i++]);
        ++count;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) {
            digits.push_back(text[i++]);
            ++count;
            // Each fraction digit joins the others and lowers the exponent by one: "30.5" becomes
            // the digits 305 with exponent -1.
            --exponent;
        }
    }
    if (count == 0) {
        return NumberRead::NONE;
    }
    if (i < text.size() && lower(text[i]) == 'e') {
        std::size_t e = i + 1;
        long sign = 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
            sign = text[e] == '-' ? -1 : 1;
            ++e;
        }
        // An e without digits refuses the whole number: "1e" is NONE, not 1 with an e left over.
        if (e >= text.size() || !is_digit(text[e])) {
            return NumberRead::NONE;
        }
        long written = 0;
        while (e < text.size() && is_digit(text[e])) {
            // Digits past the clamp are consumed but no longer added, so a very long exponent
            // cannot overflow the long.
            written = written > EXPONENT_CLAMP ? written : written * 10 + (text[e] - '0');
            ++e;
        }
        exponent += sign * written;
        i = e;
    }
    *pos = i;
    // Zero is settled here whatever its exponent, so "0e999" is 0 and not too large.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        *value = 0.0;
        return NumberRead::OK;
    }
    // The order of magnitude decides before strtod could underflow or overflow.
    const long order = static_cast<long>(digits.size() - first) - 1 + exponent;
    if (order < -400) {
        *value = 0.0;
        return NumberRead::TOO_SMALL;
    }
    if (order > 400) {
        *value = HUGE_VAL;
        return NumberRead::TOO_LARGE;
    }
    const std::string normal = digits.substr(first) + "e" + std::to_string(exponent);
    *value = decimal_value(normal.c_str());
    if (*value == 0.0 || *value < 2.3e-308) {
        return NumberRead::TOO_SMALL; // below the smallest normal double
    }
    if (std::isinf(*value)) {
        return NumberRead::TOO_LARGE;
    }
    return NumberRead::OK;
}

NumberRead read_whole_number(std::string_view text, double* value) {
    std::size_t pos = 0;
    double sign = 1.0;
    // read_number accepts no sign of its own, so a second one, as in "--5", gives NONE.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        sign = text[pos] == '-' ? -1.0 : 1.0;
        ++pos;
    }
    const NumberRead read = read_number(text, &pos, value);
    if (read == NumberRead::OK && pos != text.size()) {
        return NumberRead::NONE;
    }
    *value *= sign;
    return read;
}

std::string number_text(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    // Twelve digits hide binary rounding noise: 0.1 + 0.2 is written "0.3".
    return printed("%.*g", NUMBER_DIGITS, value);
}

std::string fixed_text(double value, int decimals) {
    if (!std::isfinite(value) || std::fabs(value) >= WHOLE_DIGITS_LIMIT) {
        return number_text(value);
    }
    int whole_digits = 0;
    // Counts the digits before the point: 1234.5 gives 4, and a value below 1 gives 0. With
    // 123456789.5 there are 9, so at most 3 decimals remain.
    for (double whole = std::floor(std::fabs(value)); whole >= 1.0; whole /= 10.0) {
        ++whole_digits;
    }
    if (decimals > NUMBER_DIGITS - whole_digits) {
        decimals = NUMBER_DIGITS - whole_digits;
    }
    const std::string out = printed("%.*f", decimals, value);
    // Rounding may carry into a thirteenth digit (999999999999.7).
    int digits = 0;
    for (const char c : out) {
        digits += c >= '0' && c <= '9' ? 1 : 0;
    }
    // 999999999999.7 prints as "1000000000000" and is written "1e+12" instead. Below 1 the extra
    // digit is only the leading zero, which is not significant, so such a value keeps its
    // decimals.
    if (digits > NUMBER_DIGITS && whole_digits > 0) {
        return number_text(value);
    }
    // A small negative value can round to zero and keep its sign: -0.00001 at four decimals prints
    // "-0.0000" and is returned as "0.0000".
    return out == "-" + printed("%.*f", decimals, 0.0) ? out.substr(1) : out;
}

std::string gamma_magnitude_text(double magnitude) {
    // From 0.99995 four decimals would round to 1.0000 and look like total reflection; nine keep
    // the difference visible.
    const bool nearly_one = magnitude < 1.0 && magnitude >= 0.99995;
    return printed("%.*f", nearly_one ? 9 : 4, magnitude);
}

std::string angle_text(double degrees) {
    // Rounding must come before the wrap: -179.999 is above -180 and would pass the test, then
    // print as -180.00.
    double rounded = std::round(degrees * 100.0) / 100.0;
    rounded = rounded <= -180.0 ? rounded + 360.0 : rounded;
    return printed("%.*f", 2, std::fabs(rounded) < 0.005 ? 0.0 : rounded);
}

std::string vswr_text(double vswr) {
    return std::isinf(vswr) ? "infinite" : fixed_text(vswr, 4);
}

std::string json_number(double value) {
    return std::isfinite(value) ? number_text(value) : "null";
}

std::string csv_number(double value) {
    return number_text(value);
}

double half_wave_distance(double wavelengths, double resolution) {
    // fmod keeps the sign, so -0.1 stays -0.1 and becomes 0.4, while 0.7 becomes 0.2. The rounding
    // below only decides whether to return 0; otherwise d goes back unrounded.
    double d = std::fmod(wavelengths, 0.5);
    if (d < 0.0) {
        d += 0.5;
    }
    return std::round(d / resolution) * resolution >= 0.5 ? 0.0 : d;
}

} // namespace vantorel
