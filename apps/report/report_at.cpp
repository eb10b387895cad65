/*
 * Writes the exact line at the distances a caller asks for, as text, CSV rows or a JSON list. Each
 * formatter passes a distance through line_point and prints the fields of the LinePoint it gets
 * back, so the output keeps the order and the duplicates of the list. Two results have no number
 * to print: an infinite impedance, and a point without a reading toward the generator. Text puts
 * these in words, CSV writes inf or none, and JSON writes null or leaves the member out.
 */
#include "apps/report/report_at.h"

#include "figures/number_text.h"
#include "model/line_point.h"

#include <cmath>
#include <complex>

namespace vantorel {

namespace {

// A part of an impedance that is rounding noise next to the whole is zero.
double tidy_part(double part, std::complex<double> whole) {
    // The limit scales with the whole: beside 50 ohms a part under 5e-12 is dropped. For a whole
    // of zero the limit is zero too, and the part is returned as it is.
    return std::fabs(part) < std::abs(whole) * 1e-13 ? 0.0 : part;
}

std::string impedance_text(const LinePoint& point) {
    if (point.impedance_infinite) {
        return "infinite";
    }
    const std::complex<double> z = point.impedance;
    // Tidied before its sign is read, so a reactance of -1e-15 beside 50 ohms takes the plus sign.
    // The digits come from fabs because the sign is written apart.
    const double reactance = tidy_part(z.imag(), z);
    return number_text(tidy_part(z.real(), z)) + (reactance < 0.0 ? " - j" : " + j") +
           number_text(std::fabs(reactance)) + " ohms";
}

} // namespace

// Each block opens with a newline, which sets it off from the text before it. An empty list gives
// an empty string, so format_text can append the result without a test.
std::string format_at_text(const ExactLine& line, const std::vector<double>& at) {
    std::string out;
    for (const double d : at) {
        const LinePoint point = line_point(line, d);
        out += "\nAt " + number_text(d) +
               " wavelengths from the load, exact (V and I against the incident wave there)\n";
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

std::string format_at_csv(const ExactLine& line, const std::vector<double>& at) {
    std::string out = "at_wavelengths_from_load,v_total_magnitude,v_total_angle_deg,"
                      "i_total_magnitude,i_total_angle_deg,zin_r_ohms,zin_x_ohms,"
                      "gamma_magnitude,gamma_angle_deg,wavelengths_toward_generator\n";
    for (const double d : at) {
        const LinePoint point = line_point(line, d);
        const std::complex<double> z = point.impedance;
        out += csv_number(d) + "," + csv_number(point.voltage_magnitude) + "," +
               csv_number(point.voltage_angle) + "," + csv_number(point.current_magnitude) + "," +
               csv_number(point.current_angle) + ",";
        // Both branches fill two cells. "inf," is the resistance and an empty reactance, and the
        // next statement supplies the comma before gamma, so the row keeps its ten cells.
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

std::string format_at_json(const ExactLine& line, const std::vector<double>& at) {
    std::string out = "[";
    for (std::size_t i = 0; i < at.size(); ++i) {
        const LinePoint point = line_point(line, at[i]);
        const std::complex<double> z = point.impedance;
        out += i == 0 ? "\n" : ",\n";
        out += "    {\"wavelengths_from_load\": " + json_number(at[i]) +
               ", \"v_total\": {\"magnitude\": " + json_number(point.voltage_magnitude) +
               ", \"angle_degrees\": " + json_number(point.voltage_angle) +
               "}, \"i_total\": {\"magnitude\": " + json_number(point.current_magnitude) +
               ", \"angle_degrees\": " + json_number(point.current_angle) + "}, \"zin_ohms\": ";
        // An infinite impedance replaces the whole object with null, so a reader has to test
        // zin_ohms before looking for r and x.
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
    // An empty list closes on the same line as "[]"; otherwise the bracket goes on a line of its
    // own.
    return out + (at.empty() ? "]" : "\n  ]");
}

} // namespace vantorel
