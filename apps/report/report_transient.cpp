/*
 * Follows a source switched onto the line and writes what happens as text, CSV or JSON. Each
 * writer starts the same way: it builds the line from the options, takes the time to follow it
 * from that line, then lists the bounces and the samples up to that time, and for a sine the
 * phasors after each round trip. Nothing is kept between calls, so equal options give the same
 * figures in the three formats. Computed figures pass through tidy on their way out.
 */
#include "apps/report/report_transient.h"

#include "figures/number_text.h"
#include "figures/text_append.h"
#include "figures/transient_figures.h"
#include "model/line_state.h"
#include "model/load.h"

#include <cmath>
#include <complex>
#include <vector>

namespace vantorel {

namespace {

// Rounding noise of a unit source's figures is zero.
double tidy(double value) {
    // The limit is absolute, which suits figures scaled to one volt of source: 3e-17 and -3e-17
    // both become a plain 0, with no minus sign.
    return std::fabs(value) < 1e-13 ? 0.0 : value + 0.0;
}

std::string num(double value) {
    return number_text(tidy(value));
}

std::string json_num(double value) {
    return json_number(tidy(value));
}

int sample_count(double until) {
    // Counts both ends, t = 0 and the last whole step. The 1e-9 makes up for a quotient that
    // rounds just below a whole number: 79.9999999999 counts as 80 steps and gives 81 samples.
    return static_cast<int>(std::floor(until / TRANSIENT_SAMPLE_STEP + 1e-9)) + 1;
}

double sample_time(int s) {
    // Dividing by the steps per delay avoids the rounding of a step that binary cannot hold. With
    // a step of 0.05, 3 / 20 gives 0.15, while 3 * 0.05 gives 0.15000000000000002.
    return s / (1.0 / TRANSIENT_SAMPLE_STEP);
}

int round_trips(double until) {
    // A round trip takes two line delays and only whole ones count: 4.7 T holds 2. A time shorter
    // than one trip still gives 1, so the phasor tables have at least one row.
    return std::max(1, static_cast<int>(std::floor(until / 2.0 + 1e-9)));
}

const char* source_name(TransientSource source) {
    switch (source) {
    case TransientSource::STEP:
        return "unit step";
    case TransientSource::PULSE:
        return "unit pulse";
    case TransientSource::SINE:
        // The sine leaves the switch for the return below it, so the function ends in a return
        // whatever the value.
        break;
    }
    return "unit sine of period T";
}

// An open is named alone, whatever the element, since nothing in series with it carries current. A
// short with an element is written as 0 ohms in series with that element, and only a bare short
// gets its own name.
std::string load_description(const TransientSetup& setup) {
    if (setup.load.kind == LOAD_OPEN) {
        return load_kind_name(LOAD_OPEN);
    }
    const double r = setup.load.kind == LOAD_USER ? setup.load.resistance : 0.0;
    std::string out = setup.load.kind == LOAD_SHORT && setup.element == LoadElement::NONE
                          ? std::string(load_kind_name(LOAD_SHORT))
                          : number_text(r) + " ohms";
    if (setup.element == LoadElement::CAPACITOR) {
        out += " in series with C, Z0 C = " + number_text(setup.tau) + " T";
    } else if (setup.element == LoadElement::INDUCTOR) {
        out += " in series with L, L / Z0 = " + number_text(setup.tau) + " T";
    }
    return out;
}

// Voltage and current at one instant, indexed by point from the generator to the load.
struct Sample {
    double v[LINE_POSITIONS];
    double i[LINE_POSITIONS];
};

std::vector<Sample> samples_of(const TransientLine& line, double until) {
    std::vector<Sample> out(static_cast<std::size_t>(sample_count(until)));
    for (std::size_t s = 0; s < out.size(); ++s) {
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            // The position is a fraction of the line's length: point 0 is the generator, point 2 a
            // quarter of the way along and point 8 the load. The divisor has to stay one less than
            // LINE_POSITIONS for the last point to fall on the load.
            const TransientPoint p = transient_at(line, k / 8.0, sample_time(static_cast<int>(s)));
            out[s].v[k] = p.v;
            out[s].i[k] = p.i;
        }
    }
    return out;
}

std::string polar_text(std::complex<double> value) {
    std::string out;
    const double size = std::abs(value);
    // A value that is only noise has a meaningless angle, so it is written as 0. Adding 0.0 turns
    // an angle of -0.0 into 0.0, which would otherwise print with a minus sign. The value j gives
    // a size of 1.0000 and an angle of 90.00 degrees.
    append_format(out, "%.4f @ %7.2f", tidy(size),
                  size < 1e-13 ? 0.0 : std::arg(value) * 180.0 / 3.14159265358979323846 + 0.0);
    return out;
}

std::string json_complex(std::complex<double> value) {
    return "{\"re\": " + json_num(value.real()) + ", \"im\": " + json_num(value.imag()) + "}";
}

} // namespace

TransientLine report_transient_line(const ReportOptions& options) {
    return transient_line(report_transient_setup(options));
}

// A time of zero or less in the options means none was given, and the line's own settling time is
// used instead. The writers rely on this one rule to cover the same span.
double report_transient_until(const ReportOptions& options, const TransientLine& line) {
    return options.until > 0.0 ? options.until : line.settle_time;
}

std::string format_transient_text(const ReportOptions& options) {
    const TransientLine line = report_transient_line(options);
    const double until = report_transient_until(options, line);
    const TransientSetup& setup = line.setup;
    std::string out = "\nThe line switched on, exactly\n";
    append_format(out, "Source                  %s", source_name(setup.source));
    if (setup.source == TransientSource::PULSE) {
        append_format(out, " %s T wide", number_text(setup.width).c_str());
    }
    append_format(out, " from t = 0, through Rg %s ohms\n", number_text(setup.rg).c_str());
    append_format(out, "Load                    %s\n", load_description(setup).c_str());
    out += "Times are in line delays T, voltages per volt of source, currents in amperes\n"
           "per volt, + toward the load.\n";
    append_format(out, "Launched                %s of the source\n", num(line.launch).c_str());
    append_format(out, "Gamma at the generator  %s\n", num(line.gamma_source).c_str());
    // A reactive load has no single reflection coefficient: it starts at one value and moves to
    // its DC value as the element charges, so both are printed with the rate.
    if (line.reactive) {
        append_format(out,
                      "Gamma at the load       %s at first, %s at DC, the load charging at %s "
                      "per T\n",
                      num(line.gamma_load).c_str(), num(line.gamma_load_dc).c_str(),
                      num(line.load_rate).c_str());
    } else {
        append_format(out, "Gamma at the load       %s\n", num(line.gamma_load).c_str());
    }
    // Only a step has a constant value to settle to; a pulse ends and a sine keeps swinging, so
    // they get no such line.
    if (setup.source == TransientSource::STEP) {
        if (line.settles) {
            append_format(out, "Final value             %s V, %s A\n",
                          num(line.final_voltage).c_str(), num(line.final_current).c_str());
        } else {
            out += "Final value             none: the echoes never die away\n";
        }
    }
    // The remark explains a time the line chose for itself, so it is left out when the options set
    // the time.
    append_format(out, "Followed until          %s T%s\n", number_text(until).c_str(),
                  options.until > 0.0 ? ""
                  : line.settles      ? " (the echoes stay below 1e-3 of the first wave after)"
                                      : " (the echoes never die away)");

    out += "\nBounces";
    if (line.reactive) {
        out += " (from the load, the wave's front: the rest follows the load's charge)";
    }
    out += "\nwave      t  toward         voltage              current\n";
    // With a reactive load a wave sent back from it changes after its front, and the row shows the
    // front alone, as the heading says.
    for (const TransientWave& w : transient_bounces(line, until)) {
        append_format(out, "%4d %6s  %-9s %12s %18s A\n", w.index, number_text(w.start).c_str(),
                      w.toward_load ? "load" : "generator", transient_wave_label(w.voltage).c_str(),
                      num(w.current).c_str());
    }

    out += "\nSamples: the voltage at points 0 (the generator) to 8 (the load), then the current\n";
    out += "     t";
    // The headings are as wide as the cells below: 6 characters for the time, 10 for each voltage
    // and 12 for each current. A change to one of the formats needs the same change in the other.
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        append_format(out, "        v%d", k);
    }
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        append_format(out, "          i%d", k);
    }
    out += "\n";
    const std::vector<Sample> samples = samples_of(line, until);
    for (std::size_t s = 0; s < samples.size(); ++s) {
        append_format(out, "%6.2f", sample_time(static_cast<int>(s)));
        for (const double v : samples[s].v) {
            // Tidied before formatting, above all for the currents below: their exponent format
            // would show noise such as 1e-17 as a figure.
            append_format(out, " %9.6f", tidy(v));
        }
        for (const double i : samples[s].i) {
            append_format(out, " %11.4e", tidy(i));
        }
        out += "\n";
    }

    if (setup.source == TransientSource::SINE) {
        out += "\nThe sine's phasors (v = Im{V exp(j 2 pi t)}) after each round trip, points 0 "
               "to 8\n";
        // Rows count completed round trips from 1, so with the line followed for 6 T there are
        // three rows before the steady one.
        for (int r = 1; r <= round_trips(until); ++r) {
            append_format(out, "%4d ", r);
            for (int k = 0; k < LINE_POSITIONS; ++k) {
                out += "  " + polar_text(transient_phasor(line, k, r));
            }
            out += "\n";
        }
        // The echoes add up like a geometric series whose ratio is the product of the two
        // coefficients, and the sum is finite only when its size is below 1. With 0.5 and 0.8 each
        // round trip leaves 0.4 of the one before; with 1 and -1 nothing fades and there is no
        // steady state.
        if (line.settles && std::abs(line.gamma_source * line.gamma_sine) < 1.0) {
            out += "  ss ";
            for (int k = 0; k < LINE_POSITIONS; ++k) {
                out += "  " + polar_text(transient_steady_phasor(line, k));
            }
            out += "\n";
        } else {
            out += "  ss   none: the echoes never die away\n";
        }
    }
    return out;
}

// Writes separate tables one below another, each after a blank line and with its own header and
// number of columns, so a reader has to split them at the blank lines. The third table is there
// for a sine only.
std::string format_transient_csv(const ReportOptions& options) {
    const TransientLine line = report_transient_line(options);
    const double until = report_transient_until(options, line);
    std::string out = "\nwave,t,toward,voltage,current\n";
    for (const TransientWave& w : transient_bounces(line, until)) {
        out += std::to_string(w.index) + "," + number_text(w.start) + "," +
               (w.toward_load ? "load" : "generator") + "," + num(w.voltage) + "," +
               num(w.current) + "\n";
    }
    out += "\nt";
    // All the voltages come before all the currents, the order in which the two loops below fill
    // each row.
    for (const char* name : {"v", "i"}) {
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            append_format(out, ",%s%d", name, k);
        }
    }
    out += "\n";
    const std::vector<Sample> samples = samples_of(line, until);
    for (std::size_t s = 0; s < samples.size(); ++s) {
        out += number_text(sample_time(static_cast<int>(s)));
        for (const double v : samples[s].v) {
            out += "," + num(v);
        }
        for (const double i : samples[s].i) {
            out += "," + num(i);
        }
        out += "\n";
    }
    if (line.setup.source == TransientSource::SINE) {
        out += "\nround_trips";
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            append_format(out, ",v%d_re,v%d_im", k, k);
        }
        out += "\n";
        for (int r = 1; r <= round_trips(until); ++r) {
            out += std::to_string(r);
            for (int k = 0; k < LINE_POSITIONS; ++k) {
                // Phasors are split into real and imaginary cells here, where the text shows size
                // and angle.
                const std::complex<double> v = transient_phasor(line, k, r);
                out += "," + num(v.real()) + "," + num(v.imag());
            }
            out += "\n";
        }
        out += "steady";
        const bool steady = line.settles && std::abs(line.gamma_source * line.gamma_sine) < 1.0;
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            const std::complex<double> v = transient_steady_phasor(line, k);
            // Without a steady state both cells of each point hold the word none, which keeps the
            // row as wide as the header.
            out += steady ? "," + num(v.real()) + "," + num(v.imag()) : ",none,none";
        }
        out += "\n";
    }
    return out;
}

// Returns a bare object with no key before it and no comma or line end after it. The indents suit
// a member's value one level down in a larger object, and the caller supplies the rest.
std::string format_transient_json(const ReportOptions& options) {
    const TransientLine line = report_transient_line(options);
    const double until = report_transient_until(options, line);
    std::string out = "{\n    \"rg_ohms\": " + json_num(line.setup.rg) + ",\n";
    out += "    \"gamma_source\": " + json_num(line.gamma_source) + ",\n";
    // Null stands for a coefficient that changes with time, as a reactive load's does.
    out += "    \"gamma_load\": " + (line.reactive ? "null" : json_num(line.gamma_load)) + ",\n";
    // For other sources the member is absent, while null means a step whose echoes never settle,
    // so a reader must tell the two apart.
    if (line.setup.source == TransientSource::STEP) {
        out += "    \"final_voltage\": " +
               (line.settles ? json_num(line.final_voltage) : std::string("null")) + ",\n";
    }
    out += "    \"bounces\": [";
    bool first = true;
    for (const TransientWave& w : transient_bounces(line, until)) {
        // The separator goes before each element, so no comma is left after the last one, which
        // JSON forbids.
        out += std::string(first ? "\n" : ",\n") + "      {\"t\": " + json_num(w.start) +
               ", \"toward\": \"" + (w.toward_load ? "load" : "generator") +
               "\", \"voltage\": " + json_num(w.voltage) + ", \"current\": " + json_num(w.current) +
               "}";
        first = false;
    }
    out += "\n    ],\n    \"samples\": [";
    const std::vector<Sample> samples = samples_of(line, until);
    for (std::size_t s = 0; s < samples.size(); ++s) {
        out += std::string(s == 0 ? "\n" : ",\n") +
               "      {\"t\": " + json_num(sample_time(static_cast<int>(s))) + ", \"v\": [";
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            out += (k == 0 ? "" : ", ") + json_num(samples[s].v[k]);
        }
        out += "], \"i\": [";
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            out += (k == 0 ? "" : ", ") + json_num(samples[s].i[k]);
        }
        out += "]}";
    }
    out += "\n    ]";
    if (line.setup.source == TransientSource::SINE) {
        // One inner list per round trip, the first entry being trip 1, with a complex value for
        // each point from the generator to the load.
        out += ",\n    \"phasors\": [";
        for (int r = 1; r <= round_trips(until); ++r) {
            out += std::string(r == 1 ? "\n" : ",\n") + "      [";
            for (int k = 0; k < LINE_POSITIONS; ++k) {
                out += (k == 0 ? "" : ", ") + json_complex(transient_phasor(line, k, r));
            }
            out += "]";
        }
        out += "\n    ],\n    \"steady_state\": ";
        // The same test as in the text and the CSV; the three have to change together or the
        // formats would disagree on whether a steady state exists.
        if (line.settles && std::abs(line.gamma_source * line.gamma_sine) < 1.0) {
            out += "[";
            for (int k = 0; k < LINE_POSITIONS; ++k) {
                out += (k == 0 ? "" : ", ") + json_complex(transient_steady_phasor(line, k));
            }
            out += "]";
        } else {
            out += "null";
        }
    }
    out += "\n  }";
    return out;
}

} // namespace vantorel
