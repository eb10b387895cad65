// vantorel-report --screens: the four result screens as whole PNG files.
#include "model/line_state.h"
#include "platform/headless/headless.h"
#include "tools/report_args.h"
#include "tools/report_screens.h"
#include "tools/report_values.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vantorel {
namespace {

namespace fs = std::filesystem;

fs::path fresh_dir(const char* name) {
    fs::path dir =
        fs::path(::testing::TempDir()) / (std::string(name) + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    return dir;
}

bool is_png(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    return in.gcount() == 8 && std::string(magic, 8) == "\x89PNG\r\n\x1a\n";
}

TEST(ReportScreensTest, WritesFourWholePngsIntoANewFolder) {
    ParsedArgs parsed = parse_report_args({"--load", "open", "--screens", "x"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.screens_dir, "x");
    run_report_analysis(parsed.options);

    fs::path dir = fresh_dir("screens") / "nested" / "deeper";
    std::string error;
    ASSERT_TRUE(write_report_screens(dir.string(), &error)) << error;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files++;
        EXPECT_TRUE(is_png(entry.path())) << entry.path();
        EXPECT_EQ(entry.path().filename().string().rfind("screen-", 0), 0U) << entry.path();
    }
    EXPECT_EQ(files, 4) << "no partial or extra files are left";
    for (int n = 1; n <= 4; n++) {
        EXPECT_GT(fs::file_size(dir / ("screen-" + std::to_string(n) + ".png")), 1000U);
    }
    // Screen 4 is the last one drawn: an open load's envelope reaches 112 pixels.
    EXPECT_EQ(headless::pixel(80 + 479, 330 - 112), 4);
}

TEST(ReportScreensTest, AFolderThatCannotBeUsedIsAnError) {
    fs::path file = fresh_dir("not_a_folder");
    std::ofstream(file.string()) << "x";
    const std::string unusable[] = {file.string(), (file / "below").string()};
    for (const std::string& dir : unusable) {
        std::string error;
        EXPECT_FALSE(write_report_screens(dir, &error)) << dir;
        EXPECT_NE(error.find(dir), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    EXPECT_FALSE(parse_report_args({"--screens", ""}).ok);
    EXPECT_FALSE(parse_report_args({"--screens"}).ok);
}

TEST(ReportScreensTest, TheProgramSaysWhyAndExitsTwo) {
    const char* build = std::getenv("VANTOREL_BUILD_DIR");
    if (build == nullptr)
        GTEST_SKIP() << "VANTOREL_BUILD_DIR is not set";
    fs::path file = fresh_dir("blocked");
    std::ofstream(file.string()) << "x";
    std::string command = std::string(build) + "/tools/vantorel-report --screens " +
                          (file / "sub").string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[512] = {};
    std::string out;
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        out += line;
    int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(out.rfind("vantorel-report: cannot use ", 0), 0U) << out;
}

} // namespace
} // namespace vantorel
