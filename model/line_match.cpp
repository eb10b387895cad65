#include "model/line_match.h"

#include "model/line_state.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <numbers>

namespace vantorel {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double INFINITY_D = std::numeric_limits<double>::infinity();

LineMatch refused(const char* why) {
    LineMatch out{};
    out.ok = false;
    out.error = why;
    return out;
}

// Wavelengths brought into [0, 0.5): where the chart's angle repeats.
double half_wave(double wavelengths) {
    double d = std::fmod(wavelengths, 0.5);
    if (d < 0.0) {
        d += 0.5;
    }
    return d >= 0.5 ? 0.0 : d;
}

// A length of line whose electrical angle beta l is `radians`.
double wavelengths_of(double radians) {
    return half_wave(radians / (2.0 * PI));
}

// Stub lengths for a normalised susceptance (or reactance) to cancel, v:
// the stub must give -jv. A stub whose input is -j cot(beta l) does that at
// beta l = atan2(1, v), in (0, pi); one whose input is j tan(beta l) a quarter
// wave further on.
double cot_stub(double v) {
    return wavelengths_of(std::atan2(1.0, v));
}
double tan_stub(double v) {
    return wavelengths_of(std::atan2(1.0, v) + PI / 2.0);
}

// The impedance (or admittance, given admittances) a length d of line of
// characteristic value w0 shows when it ends in `end`, in the form with sin
// and cos that stays finite a quarter wave from the end.
std::complex<double> through_line(double w0, std::complex<double> end, double d) {
    const std::complex<double> j{0.0, 1.0};
    const double c = std::cos(2.0 * PI * d);
    const double s = std::sin(2.0 * PI * d);
    return w0 * (end * c + j * w0 * s) / (w0 * c + j * end * s);
}

void set_stubs(LineMatch& match, double theta, double rho, double transmitted) {
    // On the g = 1 circle (shunt) Gamma = (1 - y) / (1 + y) = -jb / (2 + jb),
    // so cos(angle) = -|Gamma|; on the r = 1 circle (series) Gamma = jx / (2 + jx),
    // cos(angle) = |Gamma|. sin = sqrt(1 - |Gamma|^2) = sqrt(transmitted) keeps
    // its digits near total reflection, and |b| = |x| = 2 |Gamma| / sin.
    const double sine = std::sqrt(transmitted);
    const double alpha = std::atan2(sine, rho);
    const bool shunt = match.kind == MatchKind::SHUNT_STUB;
    const double angle = shunt ? PI - alpha : alpha;
    const double size = 2.0 * rho / sine;
    for (int side = 0; side < MATCH_SOLUTIONS; ++side) {
        // The upper half of the chart gives b < 0 for a shunt stub, x > 0 for
        // a series one.
        const double at = side == 0 ? angle : -angle;
        StubSolution& stub = match.stubs[side];
        stub.distance = half_wave((theta - at) / (4.0 * PI));
        stub.gamma = std::polar(rho, at);
        stub.reactive_part = (side == 0) == shunt ? -size : size;
        stub.line_value = {1.0, stub.reactive_part};
        stub.short_length = shunt ? cot_stub(stub.reactive_part) : tan_stub(stub.reactive_part);
        stub.open_length = shunt ? tan_stub(stub.reactive_part) : cot_stub(stub.reactive_part);
    }
    if (match.stubs[1].distance < match.stubs[0].distance) {
        std::swap(match.stubs[0], match.stubs[1]);
    }
}

void set_sections(LineMatch& match, double theta, double rho, double transmitted) {
    const double sum = 1.0 + rho;
    for (int side = 0; side < MATCH_SOLUTIONS; ++side) {
        QuarterWaveSolution& section = match.sections[side];
        section.at_maximum = side == 0;
        // Gamma(d) is real and positive at a voltage maximum, negative at a minimum.
        section.distance = half_wave((theta - (side == 0 ? 0.0 : PI)) / (4.0 * PI));
        section.gamma = side == 0 ? rho : -rho;
        // Z0 S and Z0 / S, S = (1 + |Gamma|)^2 / (1 - |Gamma|^2).
        section.resistance = side == 0 ? match.z0 * (sum * sum / transmitted)
                                       : match.z0 * (transmitted / (sum * sum));
        section.section_impedance = std::sqrt(match.z0 * section.resistance);
    }
    if (match.sections[1].distance < match.sections[0].distance) {
        std::swap(match.sections[0], match.sections[1]);
    }
}

} // namespace

LineMatch line_match(MatchKind kind, double z0, const Load& load) {
    std::int16_t load_kind = load.kind;
    const double load_r = load.resistance;
    const double load_x = load.reactance;
    if (!(z0 > 0.0) || !std::isfinite(z0)) {
        return refused("the characteristic impedance must be a positive number of ohms");
    }
    if (load_kind != LOAD_USER && load_kind != LOAD_OPEN && load_kind != LOAD_SHORT) {
        return refused("the load must be open, short or R + jX");
    }
    if (load_kind == LOAD_USER && (!(load_r >= 0.0) || !std::isfinite(load_r))) {
        return refused("the load's resistance must be a number of ohms, 0 or more");
    }
    if (load_kind == LOAD_USER && !std::isfinite(load_x)) {
        return refused("the load's reactance must be a finite number of ohms");
    }
    if (load_kind == LOAD_USER && load_r == 0.0 && load_x == 0.0) {
        load_kind = LOAD_SHORT;
    }

    LineMatch match{};
    match.ok = true;
    match.error = "";
    match.kind = kind;
    match.z0 = z0;
    match.load_kind = load_kind;
    if (load_kind != LOAD_USER) {
        match.outcome = MatchOutcome::CANNOT_MATCH;
        match.gamma = load_kind == LOAD_OPEN ? 1.0 : -1.0;
        match.gamma_magnitude = 1.0;
        match.gamma_angle = load_kind == LOAD_OPEN ? 0.0 : 180.0;
        match.vswr = INFINITY_D;
        return match;
    }

    match.load = {load_r + 0.0, load_x + 0.0};
    match.z_load = match.load / z0;
    match.y_load = 1.0 / match.z_load;
    const std::complex<double> numerator = match.load - z0;
    const std::complex<double> denominator = match.load + z0;
    // Magnitude and angle from the parts, so that a reactive load gives
    // exactly 1; 1 - |Gamma|^2 = 4 R Z0 / |ZL + Z0|^2 without cancelling.
    const double rho = std::abs(numerator) / std::abs(denominator);
    const double theta = rho == 0.0 ? 0.0 : std::arg(numerator) - std::arg(denominator);
    const double transmitted = 4.0 * load_r * z0 / std::norm(denominator);
    match.gamma_magnitude = rho;
    match.gamma = std::polar(rho, theta);
    double degrees = std::remainder(theta * 180.0 / PI, 360.0);
    match.gamma_angle = degrees <= -180.0 ? degrees + 360.0 : degrees;
    const double sum = 1.0 + rho;
    match.vswr = transmitted == 0.0 ? INFINITY_D : sum * sum / transmitted;

    if (rho == 0.0) {
        match.outcome = MatchOutcome::ALREADY_MATCHED;
        return match;
    }
    if (transmitted == 0.0 || rho >= 1.0) {
        match.outcome = MatchOutcome::CANNOT_MATCH;
        return match;
    }
    match.outcome = MatchOutcome::SOLVED;
    if (kind == MatchKind::QUARTER_WAVE) {
        set_sections(match, theta, rho, transmitted);
    } else {
        set_stubs(match, theta, rho, transmitted);
    }
    // Near total reflection the line's value at d changes so fast with d that
    // a distance rounded to double precision no longer gives Z0: a match is
    // solved only when every solution's own check holds.
    for (int s = 0; s < MATCH_SOLUTIONS; ++s) {
        for (const bool open : {false, true}) {
            const std::complex<double> seen = matched_input_impedance(match, s, open);
            if (!(std::abs(seen - z0) <= MATCH_CHECK_TOLERANCE * z0)) {
                match.outcome = MatchOutcome::TOO_NEAR_TOTAL_REFLECTION;
            }
        }
    }
    return match;
}

std::complex<double> matched_input_impedance(const LineMatch& match, int solution, bool open_stub) {
    const std::complex<double> j{0.0, 1.0};
    const double z0 = match.z0;
    if (match.kind == MatchKind::QUARTER_WAVE) {
        const QuarterWaveSolution& section = match.sections[solution];
        const std::complex<double> at = through_line(z0, match.load, section.distance);
        const double z1 = section.section_impedance;
        return z1 * z1 / at; // a quarter wave of Z1 inverts about Z1
    }
    const StubSolution& stub = match.stubs[solution];
    const double length = open_stub ? stub.open_length : stub.short_length;
    const double c = std::cos(2.0 * PI * length);
    const double s = std::sin(2.0 * PI * length);
    if (match.kind == MatchKind::SHUNT_STUB) {
        const double y0 = 1.0 / z0;
        const std::complex<double> line = through_line(y0, 1.0 / match.load, stub.distance);
        // An open stub's admittance is j Y0 tan(beta l), a shorted one's -j Y0 cot(beta l).
        const std::complex<double> stub_y = open_stub ? j * y0 * s / c : -j * y0 * c / s;
        return 1.0 / (line + stub_y);
    }
    const std::complex<double> line = through_line(z0, match.load, stub.distance);
    // A shorted stub's impedance is j Z0 tan(beta l), an open one's -j Z0 cot(beta l).
    const std::complex<double> stub_z = open_stub ? -j * z0 * c / s : j * z0 * s / c;
    return line + stub_z;
}

const char* match_outcome_name(MatchOutcome outcome) {
    for (const MatchOutcomeName& o : MATCH_OUTCOME_NAMES) {
        if (o.outcome == outcome) {
            return o.name;
        }
    }
    return MATCH_OUTCOME_NAMES[0].name;
}

bool match_kind_from_name(const char* name, MatchKind* kind) {
    for (const MatchKindName& k : MATCH_KIND_NAMES) {
        if (std::strcmp(name, k.name) == 0) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

const char* match_kind_name(MatchKind kind) {
    for (const MatchKindName& k : MATCH_KIND_NAMES) {
        if (k.kind == kind) {
            return k.name;
        }
    }
    return MATCH_KIND_NAMES[0].name;
}

std::string match_kinds_text() {
    std::string text;
    const std::size_t count = std::size(MATCH_KIND_NAMES);
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? "" : i + 1 == count ? " or " : ", ";
        text += MATCH_KIND_NAMES[i].name;
    }
    return text;
}

} // namespace vantorel
