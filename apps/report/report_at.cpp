/*
 * Reads a distance along the line from decimal text without losing digits, and writes the exact
 * line's figures at such distances as text, CSV or JSON. The reader keeps the value as a digit
 * string and a power of ten, so the reduction modulo half a wavelength is done in decimal and only
 * the remainder becomes a double. The three writers pass that remainder to line_point and print
 * the distance's own text beside the results. They share two rules: a real or imaginary part that
 * is rounding noise is written as zero, and an infinite impedance has no reactance.
 */
#include "apps/report/report_at.h"

#include "figures/number_text.h"
#include "model/line_point.h"

#include <cmath>
#include <complex>
#include <cstdlib>

namespace vantorel {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Below this a distance reads as 0, in wavelengths, as a power of ten.
constexpr long SMALLEST_DISTANCE_EXPONENT = -30;
// An exponent past this is not read further: the distance is huge (refused)
// or tiny (0).
constexpr long EXPONENT_CLAMP = 1000000000L;

// The digits of 2 x digits (decimal, most significant first).
std::string doubled(const std::string& digits) {
    // One place more than the input leaves room for the last carry, so the result may start with a
    // zero: "25" gives "050" and "75" gives "150". The caller counts places from the right, where
    // that zero does no harm.
    std::string out(digits.size() + 1, '0');
    int carry = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        // The carry is at most 1, since 2 x 9 + 1 = 19, so one digit and one carry hold the sum.
        const int d = 2 * (digits[i] - '0') + carry;
        out[i + 1] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    out[0] = static_cast<char>('0' + carry);
    return out;
}

// The distance's digits written out: plain while the whole part has at most
// LINE_DISTANCE_DIGITS digits, in exponent form (1e+400) past that.
std::string written_distance(const std::string& digits, long exponent) {
    const long whole = static_cast<long>(digits.size()) + exponent; // digits before the point
    // In exponent form the point goes after the first digit, so the power is whole - 1: digits
    // "12" with exponent 40 have 42 whole digits and become "1.2e+41".
    if (whole > LINE_DISTANCE_DIGITS) {
        std::string out = digits.substr(0, 1);
        if (digits.size() > 1) {
            out += "." + digits.substr(1);
        }
        return out + "e+" + std::to_string(whole - 1);
    }
    if (exponent >= 0) {
        return digits + std::string(static_cast<std::size_t>(exponent), '0');
    }
    if (whole > 0) {
        return digits.substr(0, static_cast<std::size_t>(whole)) + "." +
               digits.substr(static_cast<std::size_t>(whole));
    }
    // Here whole is zero or negative, and -whole zeros stand between the point and the digits:
    // "25" with exponent -4 gives whole = -2 and "0.0025".
    return "0." + std::string(static_cast<std::size_t>(-whole), '0') + digits;
}

// A part of an impedance that is rounding noise next to the whole is zero.
double tidy_part(double part, std::complex<double> whole) {
    // The comparison is strict, so a whole of exactly zero leaves the part as it is.
    return std::fabs(part) < std::abs(whole) * 1e-13 ? 0.0 : part;
}

std::string impedance_text(const LinePoint& point) {
    if (point.impedance_infinite) {
        return "infinite";
    }
    const std::complex<double> z = point.impedance;
    // The sign is taken from the tidied reactance, so noise such as -1e-16 beside 50 ohms prints
    // as "+ j0" and not with a minus.
    const double reactance = tidy_part(z.imag(), z);
    return number_text(tidy_part(z.real(), z)) + (reactance < 0.0 ? " - j" : " + j") +
           number_text(std::fabs(reactance)) + " ohms";
}

} // namespace

// The checks run in a fixed order: syntax, then zero, then sign, then size. Zero comes before sign
// so that "-0" reads as the load itself. *distance is written only when the result is OK.
DistanceRead read_line_distance(std::string_view text, LineDistance* distance) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string digits;
    long exponent = 0;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while "." and "+" are
    // not.
    std::size_t count = 0;
    for (; i < text.size() && is_digit(text[i]); ++i, ++count) {
        digits.push_back(text[i]);
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && is_digit(text[i]); ++i, ++count) {
            digits.push_back(text[i]);
            // The point is dropped and remembered in the exponent: "0.25" becomes digits "025"
            // with exponent -2.
            --exponent;
        }
    }
    if (count == 0) {
        return DistanceRead::NOT_A_NUMBER;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        long sign = 1;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            sign = text[i] == '-' ? -1 : 1;
            ++i;
        }
        if (i >= text.size() || !is_digit(text[i])) {
            return DistanceRead::NOT_A_NUMBER;
        }
        long written = 0;
        for (; i < text.size() && is_digit(text[i]); ++i) {
            // Past the clamp the digits are still stepped over, so that the end-of-text check
            // below sees what follows the exponent.
            written = written > EXPONENT_CLAMP ? written : written * 10 + (text[i] - '0');
        }
        exponent += sign * written;
    }
    if (i != text.size()) {
        return DistanceRead::NOT_A_NUMBER;
    }
    // Significant digits only: value = digits x 10^exponent.
    const std::size_t first = digits.find_first_not_of('0');
    // Leading zeros go without touching the exponent, while each trailing zero removed below
    // raises it by one: "0.250" goes from "0250" and -3 to "25" and -2. Text with only zeros
    // leaves no digits.
    digits = first == std::string::npos ? "" : digits.substr(first);
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    // The sum is the power of ten of the first digit: 1e-30 gives -30 and is kept, 9.99e-31 gives
    // 3 - 33 - 1 = -31 and reads as 0.
    if (digits.empty() ||
        static_cast<long>(digits.size()) + exponent - 1 < SMALLEST_DISTANCE_EXPONENT) {
        *distance = {"0", 0.0}; // the load, or too near it to tell
        return DistanceRead::OK;
    }
    if (negative) {
        return DistanceRead::NEGATIVE;
    }
    // Zeros at either end are already gone, so a 1 followed by fifty zeros counts as one digit.
    if (digits.size() > static_cast<std::size_t>(LINE_DISTANCE_DIGITS)) {
        return DistanceRead::TOO_MANY_DIGITS;
    }
    if (exponent > EXPONENT_CLAMP) {
        return DistanceRead::TOO_LARGE; // its exponent was not read whole
    }
    distance->text = written_distance(digits, exponent);
    // d mod 1/2 = frac(2 d) / 2, and frac(2 d) is the last -exponent digits
    // of 2 x digits behind the point: exact, with one rounding at the end.
    distance->reduced = 0.0;
    // Without digits behind the point the distance is a whole number of wavelengths, and reduced
    // stays 0.
    if (exponent < 0) {
        const std::string twice = doubled(digits);
        const auto places = static_cast<std::size_t>(-exponent);
        // For 1.75 the digits 175 double to "0350" and the last two places give 0.50, so reduced
        // is 0.25. For 0.001 the doubled "02" is shorter than the three places and is padded to
        // "002".
        const std::string fraction = twice.size() >= places
                                         ? twice.substr(twice.size() - places)
                                         : std::string(places - twice.size(), '0') + twice;
        const double half_turns = std::strtod(("0." + fraction).c_str(), nullptr) / 2.0;
        distance->reduced = half_turns < 0.5 ? half_turns : 0.0; // 0.5 rounds to a whole turn
    }
    return DistanceRead::OK;
}

std::string format_at_text(const ExactLine& line, const std::vector<LineDistance>& at) {
    std::string out;
    for (const LineDistance& d : at) {
        const LinePoint point = line_point(line, d.reduced);
        // The reader writes "1", "1.0" and "10e-1" all as "1", so comparing the text is enough to
        // choose the singular.
        out += "\nAt " + d.text + (d.text == "1" ? " wavelength" : " wavelengths") +
               " from the load, exact (V and I against the incident wave there)\n";
        out += "  V total                 " + number_text(point.voltage_magnitude) + " at " +
               number_text(point.voltage_angle) + " degrees\n";
        out += "  I total                 " + number_text(point.current_magnitude) + " at " +
               number_text(point.current_angle) + " degrees\n";
        out += "  Impedance               " + impedance_text(point) + "\n";
        out += "  Reflection coefficient  " + number_text(point.gamma_magnitude) + " at " +
               number_text(point.gamma_angle) + " degrees\n";
        out += "  Toward generator        " +
               (point.has_toward_generator
                    ? number_text(point.toward_generator) + " wavelengths on the Smith chart\n"
                    : std::string("none: a matched line sits at the chart's centre\n"));
    }
    return out;
}

std::string format_at_csv(const ExactLine& line, const std::vector<LineDistance>& at) {
    std::string out = "at_wavelengths_from_load,v_total_magnitude,v_total_angle_deg,"
                      "i_total_magnitude,i_total_angle_deg,zin_r_ohms,zin_x_ohms,"
                      "gamma_magnitude,gamma_angle_deg,wavelengths_toward_generator\n";
    for (const LineDistance& d : at) {
        const LinePoint point = line_point(line, d.reduced);
        const std::complex<double> z = point.impedance;
        out += d.text + "," + csv_number(point.voltage_magnitude) + "," +
               csv_number(point.voltage_angle) + "," + csv_number(point.current_magnitude) + "," +
               csv_number(point.current_angle) + ",";
        // Both branches fill two cells, the infinite one with an empty second cell, so the columns
        // after them keep their places.
        out += point.impedance_infinite
                   ? std::string("inf,") // no reactance to give
                   : csv_number(tidy_part(z.real(), z)) + "," + csv_number(tidy_part(z.imag(), z));
        out += "," + csv_number(point.gamma_magnitude) + "," + csv_number(point.gamma_angle) + "," +
               (point.has_toward_generator ? csv_number(point.toward_generator)
                                           : std::string("none")) +
               "\n";
    }
    return out;
}

std::string format_at_json(const ExactLine& line, const std::vector<LineDistance>& at) {
    std::string out = "[";
    for (std::size_t i = 0; i < at.size(); ++i) {
        const LinePoint point = line_point(line, at[i].reduced);
        const std::complex<double> z = point.impedance;
        out += i == 0 ? "\n" : ",\n";
        // The distance goes in unquoted, as a JSON number: its text has a digit before any point
        // and no leading plus.
        out += "    {\"wavelengths_from_load\": " + at[i].text +
               ", \"v_total\": {\"magnitude\": " + json_number(point.voltage_magnitude) +
               ", \"angle_degrees\": " + json_number(point.voltage_angle) +
               "}, \"i_total\": {\"magnitude\": " + json_number(point.current_magnitude) +
               ", \"angle_degrees\": " + json_number(point.current_angle) + "}, \"zin_ohms\": ";
        out += point.impedance_infinite
                   ? std::string("null")
                   : "{\"r\": " + json_number(tidy_part(z.real(), z)) +
                         ", \"x\": " + json_number(tidy_part(z.imag(), z)) + "}";
        out += ", \"gamma\": {\"magnitude\": " + json_number(point.gamma_magnitude) +
               ", \"angle_degrees\": " + json_number(point.gamma_angle) + "}";
        // A matched line sits at the chart's centre, which has no reading.
        if (point.has_toward_generator) {
            out += ", \"wavelengths_toward_generator\": " + json_number(point.toward_generator);
        }
        out += "}";
    }
    return out + (at.empty() ? "]" : "\n  ]");
}

} // namespace vantorel
