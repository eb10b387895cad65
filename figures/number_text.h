// How the report writes a number, in every format: at most 12 significant
// digits, exponent form once a value is too large for them, never NaN, and
// an infinite value spelt out by the format's own rule. Every block of the
// report and the figures' captions use these, so that all agree.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantorel {

// A finite value in as few digits as it needs, up to 12 ("50", "30.5",
// "0.1", "1.5e+20", "1e-30"); -0 is "0". Not finite: "inf", "-inf", and
// "nan" for what must never happen.
std::string number_text(double value);

// A value with `decimals` decimals (text tables): fewer decimals where the
// whole part would take the digits past 12, and as number_text once the
// whole part alone passes them (1e12 and above). -0 is written 0.
std::string fixed_text(double value, int decimals);

// The exact figures as the report's text writes them, for its tables and the
// figures' captions alike:
// |Gamma| to four decimals, or nine when it is nearly 1 but not 1 (0.999960001);
std::string gamma_magnitude_text(double magnitude);
// an angle to two decimals in (-180, 180] (-179.999 is 180.00);
std::string angle_text(double degrees);
// a VSWR to four decimals as fixed_text writes it, or "infinite".
std::string vswr_text(double vswr);

// JSON: number_text, or null where the value is infinite (or not a number).
std::string json_number(double value);

// CSV: number_text, with "inf" and "-inf" for infinite values. A cell that
// does not apply is empty and one where there is nothing is "none"; those
// are the caller's to write.
std::string csv_number(double value);

// A distance along the line in wavelengths, brought into [0, 0.5) as written
// to `resolution` (1e-4 for four decimals): a value that would be written as
// 0.5 is 0.
double half_wave_distance(double wavelengths, double resolution);

enum class NumberRead { NONE, OK, TOO_SMALL, TOO_LARGE };

// An unsigned number at *pos: digits with an optional point and fraction
// ("30.5", ".5", "30."), an optional exponent ("1e3", "2.5E-1"); no sign,
// space, inf, nan or hex. On OK *pos is past it and *value holds it; a
// number beyond double precision is TOO_SMALL or TOO_LARGE (past it too),
// one that is not there NONE.
NumberRead read_number(std::string_view text, std::size_t* pos, double* value);

// The same with an optional sign before it, taking the whole of text.
NumberRead read_whole_number(std::string_view text, double* value);

} // namespace vantorel
