// vantorel-report --screens: the four result screens as whole PNG files,
// replaced as a set, never written through what someone planted in the folder.
#include "apps/report/report_args.h"
#include "apps/report/report_screens.h"
#include "apps/report/report_values.h"
#include "hosts/headless/headless.h"
#include "model/line_state.h"
#include "screens/plot_screens.h"
#include "tests/support/report_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace vantorel {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as stored, so two results can be compared for identity. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A set makes the comparison independent of the order in which the folder is listed. Links, FIFOs,
// subfolders and dot files are listed too, so a leftover temporary would show.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// One byte per pixel is enough to compare blocks of pixels.
DecodedPng decode(const fs::path& path) {
    return decode_png(path, PNG_FORMAT_GRAY);
}

// The analysis leaves its results in shared state, and write_report_screens is given no load, so
// this has to run before each write whose load matters.
void analyse(std::int16_t kind) {
    ReportOptions options;
    options.load.kind = kind;
    run_report_analysis(options);
}

TEST(ReportScreensTest, WritesFourWholePngsIntoANewFolder) {
    analyse(LOAD_OPEN);
    fs::path dir = fresh_dir("screens") / "nested" / "deeper";
    std::string error;
    ASSERT_TRUE(write_report_screens(dir.string(), "screen", 1, false, &error)) << error;
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"screen-1.png", "screen-2.png", "screen-3.png",
                                                    "screen-4.png"}))
        << "no temporary or extra file is left";
    for (int n = 1; n <= RESULT_SCREENS; n++) {
        const DecodedPng png = decode(dir / ("screen-" + std::to_string(n) + ".png"));
        EXPECT_EQ(png.width, 640U);
        EXPECT_EQ(png.height, 480U);
    }
    // Screen 4 is the last one drawn: an open load's envelope reaches 112 pixels.
    EXPECT_EQ(headless::pixel(80 + 479, 330 - 112), 4);
    // New files get the usual permissions, not a temporary's 0600.
    struct stat st {};
    ASSERT_EQ(::stat((dir / "screen-1.png").c_str(), &st), 0);
    // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the expected mode is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(ReportScreensTest, ScaleRepeatsEachPixelAndNameSetsThePrefix) {
    analyse(LOAD_SHORT);
    const fs::path dir = fresh_dir("scaled");
    std::string error;
    ASSERT_TRUE(write_report_screens(dir.string(), "one", 1, false, &error)) << error;
    ASSERT_TRUE(write_report_screens(dir.string(), "slide", 3, false, &error)) << error;
    // Two prefixes of four files each: the second call must leave the first one's files alone.
    EXPECT_EQ(names_in(dir).size(), 8U);
    for (int n = 1; n <= RESULT_SCREENS; n++) {
        SCOPED_TRACE(n);
        const DecodedPng small = decode(dir / ("one-" + std::to_string(n) + ".png"));
        const DecodedPng large = decode(dir / ("slide-" + std::to_string(n) + ".png"));
        ASSERT_EQ(large.width, 3 * 640U);
        ASSERT_EQ(large.height, 3 * 480U);
        // Every pixel of the scaled screen is its source pixel: nothing smoothed.
        std::size_t differing = 0;
        for (unsigned y = 0; y < large.height; ++y) {
            for (unsigned x = 0; x < large.width; ++x) {
                // Whole-number division maps each block of 3 by 3 pixels to its source: columns 0
                // to 2 to column 0, column 1919 to 639. Differences are counted and checked once,
                // not reported for each of 2.7 million pixels.
                differing += large.pixels[y * large.width + x] !=
                             small.pixels[(y / 3) * small.width + x / 3];
            }
        }
        EXPECT_EQ(differing, 0U);
    }
}

TEST(ReportScreensTest, PlantedLinkAndFifoAreReplacedNeverWrittenThrough) {
    analyse(LOAD_OPEN);
    const fs::path dir = fresh_dir("planted");
    fs::create_directories(dir);
    // The link's target lies outside the output folder, so the count of four names at the end
    // covers the screens alone.
    const fs::path victim = fresh_dir("victim");
    std::ofstream(victim.string()) << "precious";
    fs::create_symlink(victim, dir / "screen-1.png");
    ASSERT_EQ(::mkfifo((dir / "screen-2.png").c_str(), 0600), 0);
    // A reader on the FIFO, so that a writer that opened it would go on (and
    // be caught below) rather than wait for ever.
    const int reader = ::open((dir / "screen-2.png").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string error;
    // The result is kept rather than asserted here, so that the reader is closed before a failure
    // can leave the test.
    const bool written = write_report_screens(dir.string(), "screen", 1, false, &error);
    ::close(reader);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(contents(victim), "precious");
    for (int n = 1; n <= RESULT_SCREENS; n++) {
        const fs::path path = dir / ("screen-" + std::to_string(n) + ".png");
        // symlink_status does not follow links, so a link left in place fails here even if it
        // leads to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << path;
        EXPECT_EQ(decode(path).width, 640U) << path;
    }
    EXPECT_EQ(names_in(dir).size(), 4U);
}

TEST(ReportScreensTest, AFailureLeavesTheOldSetWholeAndNoTemporary) {
    const fs::path dir = fresh_dir("old_set");
    std::string error;
    analyse(LOAD_OPEN);
    ASSERT_TRUE(write_report_screens(dir.string(), "screen", 1, false, &error)) << error;
    // Indexed by screen number, 1 to 4; entry 0 stays empty.
    std::string old[5];
    for (int n = 1; n <= RESULT_SCREENS; n++) {
        old[n] = contents(dir / ("screen-" + std::to_string(n) + ".png"));
    }
    // Screen 3 cannot be replaced: a folder holds its name.
    fs::remove(dir / "screen-3.png");
    // A file cannot be renamed onto a folder; the system's words for that are what the message
    // must carry below.
    fs::create_directory(dir / "screen-3.png");
    // A different load, so that a screen replaced by the failing call can be told from the old
    // one.
    analyse(LOAD_SHORT);
    EXPECT_FALSE(write_report_screens(dir.string(), "screen", 1, false, &error));
    EXPECT_NE(error.find("screen-3.png"), std::string::npos) << error;
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // Screens 1 and 2 come before the blocked one, so replacing files one by one without undoing
    // it would show here.
    for (int n : {1, 2, 4}) {
        EXPECT_EQ(contents(dir / ("screen-" + std::to_string(n) + ".png")), old[n]) << n;
    }
    EXPECT_EQ(names_in(dir).size(), 4U) << "a temporary was left behind";
}

TEST(ReportScreensTest, AFolderThatCannotBeUsedIsAnError) {
    analyse(LOAD_OPEN);
    fs::path file = fresh_dir("not_a_folder");
    std::ofstream(file.string()) << "x";
    // A plain file where the folder should be, and a folder asked for beneath a plain file.
    const std::string unusable[] = {file.string(), (file / "below").string()};
    for (const std::string& dir : unusable) {
        std::string error;
        EXPECT_FALSE(write_report_screens(dir, "screen", 1, false, &error)) << dir;
        EXPECT_NE(error.find(dir), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// The program: a write failure is status 1 with the system's reason, and so
// is a standard output that cannot take the table.
TEST(ReportScreensTest, TheProgramSaysWhyAndExitsOne) {
    const char* build = std::getenv("VANTOREL_BUILD_DIR");
    if (build == nullptr)
        GTEST_SKIP() << "VANTOREL_BUILD_DIR is not set";
    const std::string report = std::string(build) + "/apps/report/vantorel-report";
    fs::path file = fresh_dir("blocked");
    std::ofstream(file.string()) << "x";
    // Redirections apply from left to right: in the second command standard error goes to the pipe
    // first, and only then is standard output moved to /dev/full, where writes fail for lack of
    // space.
    const struct {
        std::string command;
        const char* says;
    } cases[] = {
        {report + " --screens " + (file / "sub").string() + " 2>&1", "Not a directory"},
        {report + " 2>&1 >/dev/full", "cannot write to standard output: No space left on device"},
    };
    for (const auto& c : cases) {
        FILE* pipe = popen(c.command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[512] = {};
        std::string out;
        while (std::fgets(line, sizeof line, pipe) != nullptr)
            out += line;
        const int status = pclose(pipe);
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.command;
        EXPECT_EQ(out.rfind("vantorel-report: ", 0), 0U) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        // The first newline is also the last character, so the message is exactly one line.
        EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
    }
}

} // namespace
} // namespace vantorel
