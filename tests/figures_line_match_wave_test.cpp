// The matched line in motion: the load's standing wave up to the stub or the
// section, unchanged; beyond it a wave that only travels, its envelope flat
// at the height that carries the load's power (28 sqrt(1 - |Gamma|^2)); the
// voltage (shunt) or current (series) going on across the stub, both across
// the section's ends; the stub or section drawn where it stands.
#include "figures/line_animation.h"
#include "model/line_match.h"
#include "model/line_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

namespace vantorel {
namespace {

struct LineCase {
    double z0, r, x;
};

const LineCase LOADS[] = {{50, 60, -80}, {50, 100, 80}, {75, 30.5, -40},    {50, 200, 0},
                          {50, 10, 0},   {50, 25, -25}, {600, 3.5, 1200.25}};

constexpr MatchKind KINDS[] = {MatchKind::SHUNT_STUB, MatchKind::SERIES_STUB,
                               MatchKind::QUARTER_WAVE};

double position_of(double from_load) {
    return 8.0 - 8.0 * from_load;
}

TEST(LineMatchWaveTest, StandingWaveToTheMatchTravellingWaveBeyond) {
    for (const LineCase& load : LOADS) {
        for (const MatchKind kind : KINDS) {
            const LineMatch match = line_match(kind, load.z0, Load{LOAD_USER, load.r, load.x});
            for (int s = 0; s < MATCH_SOLUTIONS; ++s) {
                SCOPED_TRACE(testing::Message() << match_kind_name(kind) << " " << load.r << " + j"
                                                << load.x << " solution " << s + 1);
                const LineWaveMatch wave = line_wave_match(match, s);
                const double d = wave.distance;
                const double end = kind == MatchKind::QUARTER_WAVE ? d + 0.25 : d;
                const double flat = LINE_WAVE_INCIDENT * std::sqrt(1.0 - std::norm(match.gamma));
                for (int n = 0; n <= 400; ++n) {
                    const double p = n / 50.0;
                    const double from_load = (8.0 - p) / 8.0;
                    const LineWaveSample plain = line_wave(match.gamma, p, 0.3);
                    const LineWaveSample seen = line_wave(match.gamma, wave, p, 0.3);
                    if (from_load <= d) {
                        EXPECT_EQ(seen.v_total, plain.v_total);
                        EXPECT_EQ(seen.i_envelope, plain.i_envelope);
                    } else if (from_load > end) {
                        EXPECT_NEAR(seen.v_envelope, flat, 1e-9) << "at " << p;
                        EXPECT_NEAR(seen.i_envelope, flat, 1e-9) << "at " << p;
                        EXPECT_EQ(seen.v_reflected, 0.0);
                        EXPECT_NEAR(seen.i_total, seen.v_total, 1e-9);
                    }
                }
                // What goes on across the stub, and across both ends of a section.
                const double before = position_of(d);
                const double after = position_of(d + 1e-12);
                const LineWaveSample a = line_wave(match.gamma, wave, before, 0.1);
                const LineWaveSample b = line_wave(match.gamma, wave, after, 0.1);
                if (kind != MatchKind::SERIES_STUB) {
                    EXPECT_NEAR(a.v_total, b.v_total, 1e-6);
                }
                if (kind != MatchKind::SHUNT_STUB) {
                    EXPECT_NEAR(a.i_total, b.i_total, 1e-6);
                }
                if (kind == MatchKind::QUARTER_WAVE) {
                    const LineWaveSample c = line_wave(match.gamma, wave, position_of(end), 0.1);
                    const LineWaveSample e =
                        line_wave(match.gamma, wave, position_of(end + 1e-12), 0.1);
                    EXPECT_NEAR(c.v_total, e.v_total, 1e-6);
                    EXPECT_NEAR(c.i_total, e.i_total, 1e-6);
                }
            }
        }
    }
}

TEST(LineMatchWaveTest, TheStubOrSectionIsDrawnWhereItStands) {
    for (const MatchKind kind : KINDS) {
        SCOPED_TRACE(match_kind_name(kind));
        const LineMatch match = line_match(kind, 50, Load{LOAD_USER, 60, -80});
        LineAnimationLayout layout;
        layout.match = line_wave_match(match, 1);
        const FigureMarks still = line_animation_still_marks(match.gamma, layout);
        const char* id = kind == MatchKind::QUARTER_WAVE ? "section-load-end" : "stub";
        int found = 0;
        for (const FigureMark& m : still) {
            if (m.id == id) {
                ++found;
                EXPECT_DOUBLE_EQ(m.points[0], line_animation_x(position_of(layout.match.distance)));
            }
        }
        EXPECT_GE(found, 1); // in pieces, clear of the rows of text across it
        // Nothing of the kind without a match, or where none is possible.
        LineAnimationLayout none;
        none.match = line_wave_match(line_match(kind, 50, Load{LOAD_OPEN, 0, 0}), 0);
        EXPECT_EQ(none.match.kind, LineWaveMatch::Kind::NONE);
        for (const FigureMark& m : line_animation_still_marks(1.0, none)) {
            EXPECT_EQ(m.id.rfind("stub", 0), std::string::npos);
            EXPECT_EQ(m.id.rfind("section", 0), std::string::npos);
        }
    }
}

} // namespace
} // namespace vantorel
