// Opening graphics, and the messages and status when it cannot be done.
#include "flow/graphics_startup.h"
#include "platform/graphics.h"
#include "platform/screen_state.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

struct Case {
    const char* name;
    headless::Options options;
    int status;         // -1: start_graphics returns
    const char* output; // what reaches standard output (prefix for errors)
    bool whole_line;
};

// Starts from the default options and applies one change, so each row of the table differs from a
// plain VGA machine only in what its lambda sets. The lambdas capture nothing, which lets them
// convert to a plain function pointer.
headless::Options with(void (*change)(headless::Options&)) {
    headless::Options options;
    change(options);
    return options;
}

TEST(GraphicsStartupTest, OpensOrEndsWithOneLine) {
    const Case cases[] = {
        {"VGA display", {}, -1, "", true},
        {"registration refused",
         with([](headless::Options& o) { o.registration_fault = GR_NO_LOAD_MEM; }), 1,
         "Graphics error: Not enough memory to load driver\n", true},
        {"no display", with([](headless::Options& o) { o.display_present = false; }), 1,
         "Graphics error: Graphics hardware not detected: no display\n", true},
        {"350-line display", with([](headless::Options& o) { o.display_lines = 350; }), 1,
         "You do not have VGA, program terminated.\n", true},
    };
    for (const Case& c : cases) {
        headless::reset(c.options);
        ::testing::internal::CaptureStdout();
        // The lambda returns -1 only when start_graphics comes back. If it ends the program
        // instead, the outcome is Exited and carries the exit status that the table expects.
        auto outcome = testing::run([] {
            start_graphics();
            return -1;
        });
        // Capture ends before the first expectation, because a failure message printed during it
        // would land in the captured text.
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.output) << c.name;
        if (c.status < 0) {
            EXPECT_EQ(outcome.kind, testing::RunOutcome::Returned) << c.name;
            EXPECT_TRUE(screen.open) << c.name;
            EXPECT_EQ(getmaxy(), 479);
        } else {
            EXPECT_EQ(outcome.kind, testing::RunOutcome::Exited) << c.name;
            EXPECT_EQ(outcome.status, c.status) << c.name;
            EXPECT_FALSE(screen.open) << c.name << ": graphics is closed before the message";
        }
    }
}

TEST(GraphicsStartupTest, RegistrationChecksItsData) {
    headless::reset();
    const unsigned char junk[16] = {1, 2, 3};
    // Three nonzero bytes and thirteen zeros are neither a driver nor a font, so each call must
    // fail with the code for its own kind.
    EXPECT_LT(registerfarbgidriver(junk), 0);
    EXPECT_EQ(graphresult(), GR_INVALID_DRIVER);
    EXPECT_EQ(graphresult(), GR_OK) << "reading the result resets it";
    EXPECT_LT(registerfarbgifont(junk), 0);
    EXPECT_EQ(graphresult(), GR_INVALID_FONT);
    EXPECT_EQ(registerfarbgifont(small_font_data), SMALL_FONT);
    EXPECT_EQ(registerfarbgifont(triplex_font_data), TRIPLEX_FONT);
    EXPECT_EQ(registerfarbgifont(gothic_font_data), GOTHIC_FONT);
    EXPECT_EQ(graphresult(), GR_OK);
}

TEST(GraphicsStartupTest, OpeningWithoutADriverFails) {
    // No driver is registered after this reset, and initgraph gets no path to load one from.
    headless::reset();
    int driver = 0, mode = 0;
    initgraph(&driver, &mode, "");
    // Reading the result resets it, so it is kept for both checks below.
    int result = graphresult();
    EXPECT_NE(result, GR_OK);
    EXPECT_STRNE(grapherrormsg(result), "");
    EXPECT_FALSE(screen.open);
}

} // namespace
} // namespace vantorel
