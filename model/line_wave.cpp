#include "model/line_wave.h"

#include <cmath>

namespace vantorel {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEGREE = PI / 180.0;

// The load's incident and reflected waves at a position. Incident:
// 90 - 45 p degrees; reflected: gamma times the incident wave at the load
// (90 - 360 degrees), turned back 45 degrees per eighth from the load:
// 90 + 45 p degrees in all.
struct LoadWaves {
    std::complex<double> incident;
    std::complex<double> reflected;
};

LoadWaves load_waves(std::complex<double> gamma, double position) {
    return {std::polar(LINE_WAVE_INCIDENT, (90.0 - 45.0 * position) * DEGREE),
            gamma * std::polar(LINE_WAVE_INCIDENT, (90.0 + 45.0 * position) * DEGREE)};
}

// The waves at time t (in periods), with Z0 I the total current where the
// waves run on a line of ratio times Z0.
LineWaveSample wave_sample(std::complex<double> incident, std::complex<double> reflected,
                           std::complex<double> current, double ratio, double t) {
    const std::complex<double> now = std::polar(1.0, 2.0 * PI * t);
    LineWaveSample s{};
    s.v_phasor = incident + reflected;
    s.v_incident = (incident * now).real();
    s.v_reflected = (reflected * now).real();
    s.v_total = (s.v_phasor * now).real();
    s.i_incident = s.v_incident / ratio;
    s.i_reflected = s.v_reflected / ratio;
    s.i_total = (current * now).real();
    s.v_envelope = std::abs(s.v_phasor);
    s.i_envelope = std::abs(current);
    return s;
}

} // namespace

LineWaveSample line_wave(std::complex<double> gamma, double position, double t) {
    const LoadWaves w = load_waves(gamma, position);
    return wave_sample(w.incident, w.reflected, w.incident - w.reflected, 1.0, t);
}

LineWaveSample line_wave(std::complex<double> gamma, const LineWaveMatch& match, double position,
                         double t) {
    const double from_load = (8.0 - position) / 8.0; // wavelengths
    const bool quarter = match.kind == LineWaveMatch::Kind::QUARTER_WAVE;
    if (match.kind == LineWaveMatch::Kind::NONE || from_load <= match.distance) {
        return line_wave(gamma, position, t);
    }
    // The load's wave where the match stands: V (= V+ + V-) and Z0 I (= V+ - V-).
    const double at = 8.0 - 8.0 * match.distance;
    const LoadWaves waves_at = load_waves(gamma, at);
    const std::complex<double> v_at = waves_at.incident + waves_at.reflected;
    const std::complex<double> i_at = waves_at.incident - waves_at.reflected;
    const std::complex<double> j{0.0, 1.0};
    std::complex<double> incident;
    std::complex<double> reflected = 0.0;
    std::complex<double> current;
    double ratio = 1.0; // Z1 / Z0 where the waves run, for their currents
    if (quarter && from_load <= match.distance + 0.25) {
        // Inside the section of Z1 = r Z0: V = V(d) c + j r Z0 I(d) s and
        // Z0 I = Z0 I(d) c + j V(d) s / r; its own incident and reflected
        // waves are (V +- Z1 I) / 2.
        const double beta = 2.0 * PI * (from_load - match.distance);
        const double r = match.section_ratio;
        const std::complex<double> v = v_at * std::cos(beta) + j * r * i_at * std::sin(beta);
        current = i_at * std::cos(beta) + j * v_at * std::sin(beta) / r;
        incident = (v + r * current) / 2.0;
        reflected = (v - r * current) / 2.0;
        ratio = r;
    } else {
        // Beyond the match the wave only travels: the voltage (across the
        // line, or after a section, where Z = Z0) or the current (in series)
        // it starts from, turned on by beta per wavelength.
        const double start = quarter ? match.distance + 0.25 : match.distance;
        std::complex<double> from = match.kind == LineWaveMatch::Kind::SERIES_STUB ? i_at : v_at;
        if (quarter) {
            from = j * match.section_ratio * i_at; // the section's far end: beta = 90 degrees
        }
        incident = from * std::polar(1.0, 2.0 * PI * (from_load - start));
        current = incident;
    }
    return wave_sample(incident, reflected, current, ratio, t);
}

LineWaveMatch line_wave_match(const LineMatch& match, int solution) {
    LineWaveMatch wave;
    if (match.outcome != MatchOutcome::SOLVED || solution < 0 || solution >= MATCH_SOLUTIONS) {
        return wave;
    }
    switch (match.kind) {
    case MatchKind::SHUNT_STUB:
    case MatchKind::SERIES_STUB:
        wave.kind = match.kind == MatchKind::SHUNT_STUB ? LineWaveMatch::Kind::SHUNT_STUB
                                                        : LineWaveMatch::Kind::SERIES_STUB;
        wave.distance = match.stubs[solution].distance;
        break;
    case MatchKind::QUARTER_WAVE:
        wave.kind = LineWaveMatch::Kind::QUARTER_WAVE;
        wave.distance = match.sections[solution].distance;
        wave.section_ratio = match.sections[solution].section_impedance / match.z0;
        break;
    }
    return wave;
}

} // namespace vantorel
