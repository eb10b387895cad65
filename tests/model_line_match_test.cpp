// Matching the line: both places for a shunt and a series stub, their stub
// lengths and both quarter-wave sections, against figures worked out
// independently (the textbook closed form for tan(beta d), the stub's own
// tan and cot, and a numerical search for where the impedance is real); the
// matched line checked from the generator side; the loads that cannot be
// matched or need nothing; refused values.
#include "model/line_match.h"
#include "model/line_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <numbers>

namespace vantorel {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double PI = std::numbers::pi;

struct StubFigures {
    double distance, reactive_part, short_length, open_length;
};
struct SectionFigures {
    double distance, resistance, section_impedance;
};
struct MatchCase {
    double z0, r, x;
    StubFigures shunt[2];
    StubFigures series[2];
    SectionFigures sections[2];
};

// Worked out by a separate program: d from the textbook's
// tan(beta d) = (X +- sqrt(R ((Z0 - R)^2 + X^2) / Z0)) / (R - Z0) and B at
// that t (for the series stub the same on admittances), the stub lengths
// from tan(beta l) = -b and cot(beta l) = b, and the quarter-wave places by
// bisection on Im Zin(d) = 0. Nearest the load first.
const MatchCase CASES[] = {
    // the classic shunt-stub example
    {50,
     60,
     -80,
     {{0.11042321863830025, 1.4719601443879735, 0.094974621635891501, 0.34497462163589154},
      {0.2594445306228258, -1.4719601443879746, 0.40502537836410851, 0.15502537836410854}},
     {{0.00944453062282582, -1.4719601443879742, 0.15502537836410854, 0.40502537836410851},
      {0.36042321863830029, 1.4719601443879744, 0.34497462163589143, 0.094974621635891474}},
     {{0.1849338746305631, 12.784532502244547, 25.282931497597886},
      {0.4349338746305631, 195.54880083108878, 98.88093871699661}}},
    // the classic series-stub example
    {50,
     100,
     80,
     {{0.21337321760116421, 1.3341664064126333, 0.10236866985856286, 0.35236866985856286},
      {0.36974380977679011, -1.3341664064126335, 0.39763133014143714, 0.14763133014143717}},
     {{0.11974380977679012, -1.3341664064126337, 0.1476313301414372, 0.39763133014143714},
      {0.46337321760116418, 1.3341664064126337, 0.3523686698585628, 0.10236866985856283}},
     {{0.041558513688977144, 174.68883962248114, 93.45823656117237},
      {0.29155851368897712, 14.311160377518867, 26.749916240540706}}},
    // above Z0, inductive
    {50,
     100,
     50,
     {{0.19879180882521663, 1, 0.125, 0.375}, {0.375, -1, 0.375, 0.125}},
     {{0.125, -1.0000000000000002, 0.12500000000000003, 0.375},
      {0.44879180882521663, 1, 0.375, 0.125}},
     {{0.036895904412608316, 130.90169943749473, 80.901699437494742},
      {0.28689590441260837, 19.098300562505258, 30.901699437494742}}},
    // below Z0, capacitive
    {75,
     30.5,
     -40,
     {{0.0065872066935146406, 1.2510542002734566, 0.10732291433396565, 0.35732291433396562},
      {0.16762305292030627, -1.2510542002734564, 0.39267708566603432, 0.14267708566603435}},
     {{0.25658720669351465, 1.2510542002734566, 0.35732291433396562, 0.10732291433396565},
      {0.41762305292030627, -1.2510542002734568, 0.14267708566603438, 0.39267708566603438}},
     {{0.087105129806910486, 23.01869905060714, 41.549999143147232},
      {0.33710512980691043, 244.36654685103227, 135.37906416365649}}},
    // next to the centre
    {50,
     49.999000000000002,
     0.001,
     {{0.062498078810584765, -2.8284554094389101e-05, 0.25000450162659604, 4.5016265960716748e-06},
      {0.31250032962388324, 2.8284554094350198e-05, 0.24999549837340396, 0.49999549837340396}},
     {{0.062500329623821627, 2.8284554094351082e-05, 0.49999549837340396, 0.24999549837340396},
      {0.31249807881052316, -2.8284554094395111e-05, 4.5016265960726311e-06, 0.25000450162659604}},
     {{0.18749920421714628, 50.001414247705263, 50.000707118852461},
      {0.43749920421700694, 49.998585792295536, 49.999292891147739}}},
    // real, above Z0
    {50,
     200,
     0,
     {{0.17620819117478337, 1.5, 0.093583520905499401, 0.34358352090549937},
      {0.32379180882521663, -1.5, 0.40641647909450063, 0.1564164790945006}},
     {{0.073791808825216632, -1.5, 0.1564164790945006, 0.40641647909450063},
      {0.42620819117478337, 1.5, 0.34358352090549937, 0.093583520905499401}},
     {{0, 200, 100}, {0.25, 12.499999999999998, 24.999999999999996}}},
    // real, below Z0
    {50,
     10,
     0,
     {{0.066930118200307517, -1.7888543819998315, 0.41887241042389045, 0.16887241042389051},
      {0.43306988179969252, 1.7888543819998315, 0.081127589576109521, 0.33112758957610949}},
     {{0.18306988179969252, 1.7888543819998322, 0.33112758957610944, 0.08112758957610948},
      {0.31693011820030748, -1.7888543819998322, 0.16887241042389053, 0.41887241042389051}},
     {{0, 10, 22.360679774997898}, {0.25, 249.99999999999997, 111.80339887498948}}},
    // on the g = 1 circle: a shunt stub at the load
    {50,
     25,
     -25,
     {{0, 1, 0.125, 0.375}, {0.17620819117478337, -1, 0.375, 0.125}},
     {{0.25, 1, 0.375, 0.125}, {0.42620819117478337, -1, 0.125, 0.375}},
     {{0.088104095587391684, 19.098300562505262, 30.901699437494745},
      {0.33810409558739174, 130.90169943749476, 80.901699437494742}}},
    // on the r = 1 circle: a series stub at the load
    {50,
     50,
     50,
     {{0.25, 1, 0.125, 0.375}, {0.42620819117478337, -1, 0.375, 0.125}},
     {{0, 0.99999999999999989, 0.375, 0.12500000000000003},
      {0.17620819117478337, -0.99999999999999978, 0.12499999999999999, 0.375}},
     {{0.088104095587391684, 130.90169943749476, 80.901699437494742},
      {0.33810409558739174, 19.098300562505255, 30.901699437494742}}},
    // nearly reactive
    {50,
     0.01,
     50,
     {{0.37340850203395337, 99.990000500050172, 0.0015916555294378778, 0.25159165552943785},
      {0.37659149478294773, -99.990000500049788, 0.49840834447056209, 0.24840834447056212}},
     {{0.1234085020339534, 99.990000500050527, 0.25159165552943785, 0.0015916555294378722},
      {0.12659149478294773, -99.990000500050428, 0.24840834447056212, 0.49840834447056215}},
     {{0.12499999840845058, 500000.005, 5000.0000250000003},
      {0.37499999840845066, 0.0049999999499999994, 0.49999999749999996}}},
    // extreme: the largest reactance on the smallest line
    {1,
     1,
     32767,
     {{0.25, 32767, 4.8571716373938459e-06, 0.2500048571716374},
      {0.25000971434326574, -32767, 0.4999951428283626, 0.2499951428283626}},
     {{0, 32767, 0.2500048571716374, 4.8571716373938459e-06},
      {9.7143432657399519e-06, -32767, 0.2499951428283626, 0.4999951428283626}},
     {{4.857171632869976e-06, 1073676291, 32767.000030518509},
      {0.2500048571716329, 9.3137941890159518e-10, 3.0518509447572881e-05}}},
    // extreme: the largest line
    {32767,
     32767,
     -32767,
     {{0.073791808825216632, 1, 0.125, 0.375}, {0.25, -1, 0.375, 0.125}},
     {{0, -1, 0.125, 0.375}, {0.32379180882521663, 1, 0.375, 0.125}},
     {{0.16189590441260832, 12515.880290632196, 20251.119709367806},
      {0.41189590441260826, 85785.119709367806, 53018.119709367806}}},
    // nearly a short
    {300,
     0.001,
     0,
     {{0.00029057551870487316, -547.72073176330787, 0.49970942351270897, 0.249709423512709},
      {0.49970942448129507, 547.72073176330787, 0.00029057648729101165, 0.25029057648729103}},
     {{0.24970942448129513, 547.72073176330775, 0.25029057648729103, 0.0002905764872910117},
      {0.25029057551870487, -547.72073176330775, 0.249709423512709, 0.49970942351270897}},
     {{0, 0.001, 0.54772255750516607}, {0.25, 89999999.999999985, 164316.76725154981}}},
    // small resistance, large reactance
    {600,
     3.5,
     1200.25,
     {{0.31834497105527465, 29.247810764633453, 0.005439482997050789, 0.25543948299705077},
      {0.32921125908193799, -29.247810764633478, 0.49456051700294923, 0.2445605170029492}},
     {{0.068344971055274636, 29.247810764633428, 0.25543948299705077, 0.0054394829970507933},
      {0.079211259081938018, -29.247810764633435, 0.2445605170029492, 0.49456051700294923}},
     {{0.073778115068606348, 514459.96095137444, 17569.176889394239},
      {0.32377811506860632, 0.69976291125603518, 20.490430614157944}}},
};

// Distances and lengths repeat every half wavelength: 0.4999999999 is next to 0.
double half_wave_apart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 0.5);
    return std::min(d, 0.5 - d);
}

// The line's impedance a distance d from the load, straight from the formula.
std::complex<double> line_impedance(double z0, std::complex<double> load, double d) {
    const std::complex<double> j{0.0, 1.0};
    const double t = std::tan(2.0 * PI * d);
    return z0 * (load + j * z0 * t) / (z0 + j * load * t);
}

TEST(LineMatchTest, StubsMatchIndependentFigures) {
    for (const MatchCase& c : CASES) {
        SCOPED_TRACE(testing::Message() << "Z0 " << c.z0 << " load " << c.r << " + j" << c.x);
        for (const MatchKind kind : {MatchKind::SHUNT_STUB, MatchKind::SERIES_STUB}) {
            const LineMatch match = line_match(kind, c.z0, Load{LOAD_USER, c.r, c.x});
            ASSERT_TRUE(match.ok) << match.error;
            ASSERT_EQ(match.outcome, MatchOutcome::SOLVED);
            const StubFigures* expected = kind == MatchKind::SHUNT_STUB ? c.shunt : c.series;
            for (int s = 0; s < MATCH_SOLUTIONS; ++s) {
                SCOPED_TRACE(testing::Message() << match_kind_name(kind) << " solution " << s + 1);
                const StubSolution& stub = match.stubs[s];
                EXPECT_GE(stub.distance, 0.0);
                EXPECT_LT(stub.distance, 0.5);
                EXPECT_LT(half_wave_apart(stub.distance, expected[s].distance), 1e-9)
                    << stub.distance;
                EXPECT_NEAR(stub.reactive_part, expected[s].reactive_part,
                            1e-9 * std::fabs(expected[s].reactive_part));
                EXPECT_EQ(stub.line_value, std::complex<double>(1.0, stub.reactive_part));
                for (const double length : {stub.short_length, stub.open_length}) {
                    EXPECT_GE(length, 0.0);
                    EXPECT_LT(length, 0.5);
                }
                EXPECT_LT(half_wave_apart(stub.short_length, expected[s].short_length), 1e-9)
                    << stub.short_length;
                EXPECT_LT(half_wave_apart(stub.open_length, expected[s].open_length), 1e-9)
                    << stub.open_length;
                EXPECT_NEAR(std::abs(stub.gamma), match.gamma_magnitude, 1e-15);
            }
            EXPECT_LE(match.stubs[0].distance, match.stubs[1].distance);
        }
    }
}

// Each solution's line value at d plus its stub's is 1 (Y0, or Z0 for the
// series stub), worked out again from d and l alone; so is what the
// generator sees. Near total reflection |b| is large and a rounding of d
// moves y(d) by about 2 pi b^2 per wavelength, so the bound grows with b^2.
TEST(LineMatchTest, EverySolutionMatchesTheLine) {
    const std::complex<double> j{0.0, 1.0};
    for (const MatchCase& c : CASES) {
        SCOPED_TRACE(testing::Message() << "Z0 " << c.z0 << " load " << c.r << " + j" << c.x);
        const std::complex<double> load(c.r, c.x);
        for (const MatchKind kind : {MatchKind::SHUNT_STUB, MatchKind::SERIES_STUB}) {
            const LineMatch match = line_match(kind, c.z0, Load{LOAD_USER, c.r, c.x});
            for (int s = 0; s < MATCH_SOLUTIONS; ++s) {
                SCOPED_TRACE(testing::Message() << match_kind_name(kind) << " solution " << s + 1);
                const StubSolution& stub = match.stubs[s];
                const double b = stub.reactive_part;
                const double tolerance = 1e-12 * (1.0 + b * b);
                const std::complex<double> z = line_impedance(c.z0, load, stub.distance) / c.z0;
                const double tan_short = std::tan(2.0 * PI * stub.short_length);
                const double tan_open = std::tan(2.0 * PI * stub.open_length);
                if (kind == MatchKind::SHUNT_STUB) {
                    // A shorted stub's admittance is -j cot(beta l), an open one's j tan(beta l).
                    EXPECT_LT(std::abs(1.0 / z - j / tan_short - 1.0), tolerance);
                    EXPECT_LT(std::abs(1.0 / z + j * tan_open - 1.0), tolerance);
                } else {
                    EXPECT_LT(std::abs(z + j * tan_short - 1.0), tolerance);
                    EXPECT_LT(std::abs(z - j / tan_open - 1.0), tolerance);
                }
                for (const bool open : {false, true}) {
                    const std::complex<double> seen = matched_input_impedance(match, s, open);
                    EXPECT_LT(std::abs(seen - c.z0), tolerance * c.z0)
                        << (open ? "open" : "short") << " stub: " << seen;
                }
            }
        }
    }
}

TEST(LineMatchTest, QuarterWaveSectionsMatchIndependentFigures) {
    for (const MatchCase& c : CASES) {
        SCOPED_TRACE(testing::Message() << "Z0 " << c.z0 << " load " << c.r << " + j" << c.x);
        const LineMatch match =
            line_match(MatchKind::QUARTER_WAVE, c.z0, Load{LOAD_USER, c.r, c.x});
        ASSERT_TRUE(match.ok) << match.error;
        ASSERT_EQ(match.outcome, MatchOutcome::SOLVED);
        for (int s = 0; s < MATCH_SOLUTIONS; ++s) {
            SCOPED_TRACE(testing::Message() << "section " << s + 1);
            const QuarterWaveSolution& section = match.sections[s];
            const SectionFigures& expected = c.sections[s];
            EXPECT_LT(half_wave_apart(section.distance, expected.distance), 1e-9)
                << section.distance;
            EXPECT_NEAR(section.resistance, expected.resistance, 1e-9 * expected.resistance);
            EXPECT_NEAR(section.section_impedance, expected.section_impedance,
                        1e-9 * expected.section_impedance);
            EXPECT_EQ(section.at_maximum, section.resistance > c.z0);
            EXPECT_EQ(section.gamma.imag(), 0.0);
            EXPECT_EQ(section.gamma.real() > 0.0, section.at_maximum);
            // At a minimum of a large S a rounding of d moves z(d) by about
            // 2 pi S d relative to R = Z0 / S: the bound grows with S.
            const std::complex<double> seen = matched_input_impedance(match, s, false);
            EXPECT_LT(std::abs(seen - c.z0), 1e-12 * (1.0 + match.vswr) * c.z0) << seen;
        }
        EXPECT_NEAR(std::fabs(match.sections[1].distance - match.sections[0].distance), 0.25,
                    1e-12);
    }
}

// The figures as the textbooks print them, to the chart's three places: the shunt stub on
// 50 ohms for 60 - j80 (short-circuited stubs) and the series stub for
// 100 + j80 (open-circuited stubs); a real load takes its section at the load.
TEST(LineMatchTest, TextbookExamples) {
    const LineMatch shunt = line_match(MatchKind::SHUNT_STUB, 50, Load{LOAD_USER, 60, -80});
    EXPECT_NEAR(shunt.y_load.real(), 0.3, 1e-15);
    EXPECT_NEAR(shunt.y_load.imag(), 0.4, 1e-15);
    EXPECT_NEAR(shunt.stubs[0].distance, 0.110, 1e-3);
    EXPECT_NEAR(shunt.stubs[0].reactive_part, 1.47, 1e-2);
    EXPECT_NEAR(shunt.stubs[0].short_length, 0.095, 1e-3);
    EXPECT_NEAR(shunt.stubs[1].distance, 0.260, 1e-3);
    EXPECT_NEAR(shunt.stubs[1].reactive_part, -1.47, 1e-2);
    EXPECT_NEAR(shunt.stubs[1].short_length, 0.405, 1e-3);

    const LineMatch series = line_match(MatchKind::SERIES_STUB, 50, Load{LOAD_USER, 100, 80});
    EXPECT_NEAR(series.stubs[0].distance, 0.120, 1e-3);
    EXPECT_NEAR(series.stubs[0].reactive_part, -1.33, 1e-2);
    EXPECT_NEAR(series.stubs[0].open_length, 0.397, 1e-3);
    EXPECT_NEAR(series.stubs[1].distance, 0.463, 1e-3);
    EXPECT_NEAR(series.stubs[1].open_length, 0.103, 1e-3);

    // 100 ohms on 50: S = 2, Z1 = sqrt(50 * 100) at the load, or
    // sqrt(50 * 25) a quarter wave on, at the minimum.
    const LineMatch real = line_match(MatchKind::QUARTER_WAVE, 50, Load{LOAD_USER, 100, 0});
    EXPECT_DOUBLE_EQ(real.vswr, 2.0);
    EXPECT_EQ(real.sections[0].distance, 0.0);
    EXPECT_TRUE(real.sections[0].at_maximum);
    EXPECT_DOUBLE_EQ(real.sections[0].section_impedance, std::sqrt(5000.0));
    EXPECT_DOUBLE_EQ(real.sections[1].distance, 0.25);
    EXPECT_DOUBLE_EQ(real.sections[1].resistance, 25.0);
    EXPECT_DOUBLE_EQ(real.sections[1].section_impedance, std::sqrt(1250.0));
    const LineMatch low = line_match(MatchKind::QUARTER_WAVE, 50, Load{LOAD_USER, 25, 0});
    EXPECT_EQ(low.sections[0].distance, 0.0);
    EXPECT_FALSE(low.sections[0].at_maximum);
    EXPECT_DOUBLE_EQ(low.sections[0].resistance, 25.0);
}

TEST(LineMatchTest, LoadsThatCannotBeMatchedOrNeedNothing) {
    struct LineCase {
        std::int16_t kind;
        double r, x;
        MatchOutcome outcome;
    };
    const LineCase loads[] = {
        {LOAD_OPEN, 0, 0, MatchOutcome::CANNOT_MATCH},
        {LOAD_SHORT, 0, 0, MatchOutcome::CANNOT_MATCH},
        {LOAD_USER, 0, 0, MatchOutcome::CANNOT_MATCH},
        {LOAD_USER, 0, 50, MatchOutcome::CANNOT_MATCH},
        {LOAD_USER, 0, -1e-300, MatchOutcome::CANNOT_MATCH},
        {LOAD_USER, 0, 32767, MatchOutcome::CANNOT_MATCH},
        {LOAD_USER, 50, 0, MatchOutcome::ALREADY_MATCHED},
    };
    for (const MatchKind kind :
         {MatchKind::SHUNT_STUB, MatchKind::SERIES_STUB, MatchKind::QUARTER_WAVE}) {
        for (const LineCase& load : loads) {
            SCOPED_TRACE(testing::Message() << match_kind_name(kind) << " kind " << load.kind << " "
                                            << load.r << " + j" << load.x);
            const LineMatch match = line_match(kind, 50, Load{load.kind, load.r, load.x});
            ASSERT_TRUE(match.ok) << match.error;
            EXPECT_EQ(match.outcome, load.outcome);
            EXPECT_EQ(match.gamma_magnitude,
                      load.outcome == MatchOutcome::CANNOT_MATCH ? 1.0 : 0.0);
            EXPECT_EQ(match.vswr, load.outcome == MatchOutcome::CANNOT_MATCH ? INF : 1.0);
        }
    }
    // A small resistance still leaves something to match; a far smaller one
    // is too near total reflection for a match placed in double precision
    // to show Z0, and is not called solved.
    const LineMatch tiny = line_match(MatchKind::SHUNT_STUB, 50, Load{LOAD_USER, 1e-7, 50});
    EXPECT_EQ(tiny.outcome, MatchOutcome::SOLVED);
    EXPECT_TRUE(std::isfinite(tiny.stubs[0].short_length));
    for (const MatchKind kind :
         {MatchKind::SHUNT_STUB, MatchKind::SERIES_STUB, MatchKind::QUARTER_WAVE}) {
        EXPECT_EQ(line_match(kind, 50, Load{LOAD_USER, 1e-12, 50}).outcome,
                  MatchOutcome::TOO_NEAR_TOTAL_REFLECTION);
    }
}

TEST(LineMatchTest, RefusesValuesOutOfRange) {
    const double bad[][3] = {
        {0, 50, 0},   {-50, 50, 0}, {NaN, 50, 0},  {INF, 50, 0},  {50, -1, 0},
        {50, NaN, 0}, {50, INF, 0}, {50, 50, NaN}, {50, 50, INF}, {50, 50, -INF},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(testing::Message() << b[0] << " " << b[1] << " " << b[2]);
        const LineMatch match =
            line_match(MatchKind::SHUNT_STUB, b[0], Load{LOAD_USER, b[1], b[2]});
        EXPECT_FALSE(match.ok);
        ASSERT_NE(match.error, nullptr);
        EXPECT_GT(std::strlen(match.error), 0u);
        EXPECT_EQ(std::strchr(match.error, '\n'), nullptr);
    }
    EXPECT_FALSE(line_match(MatchKind::SHUNT_STUB, 50, Load{7, 50, 0}).ok);
}

TEST(LineMatchTest, KindNames) {
    for (const MatchKind kind :
         {MatchKind::SHUNT_STUB, MatchKind::SERIES_STUB, MatchKind::QUARTER_WAVE}) {
        MatchKind back = MatchKind::SHUNT_STUB;
        EXPECT_TRUE(match_kind_from_name(match_kind_name(kind), &back));
        EXPECT_EQ(back, kind);
    }
    MatchKind kind = MatchKind::SERIES_STUB;
    for (const char* name : {"", "Stub", "shunt", "quarter", "stub "}) {
        EXPECT_FALSE(match_kind_from_name(name, &kind)) << name;
    }
    EXPECT_EQ(kind, MatchKind::SERIES_STUB);
}

} // namespace
} // namespace vantorel
