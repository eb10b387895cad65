// The window program's command line: what runs, what answers and stops, and
// the one line a fault gets.
#include "hosts/desktop/options.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vantorel {
namespace {

// Everything one call leaves behind. Status -1 means the program should go on and run, 0 that the
// question was answered, 1 that the answer could not be written, 2 a fault in the arguments.
struct Outcome {
    int status;
    DesktopOptions options;
    std::string out, err;
};

Outcome read(std::initializer_list<std::string> args) {
    // Owns the text that argv points into. It must be complete before the pointers are taken,
    // because growing the vector may move its strings.
    std::vector<std::string> words{"vantorel"};
    words.insert(words.end(), args);
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    Outcome o{};
    std::ostringstream out, err;
    // argv gets no closing null pointer here, so the count alone marks its end.
    o.status = read_options(static_cast<int>(argv.size()), argv.data(), &o.options, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

TEST(DesktopOptionsTest, RunsWithTheChosenOptionsAndSaysNothing) {
    Outcome none = read({});
    EXPECT_EQ(none.status, -1);
    EXPECT_FALSE(none.options.full_screen || none.options.mute || none.options.contrast);
    Outcome all = read({"--contrast", "--fullscreen", "--mute"});
    EXPECT_EQ(all.status, -1);
    EXPECT_TRUE(all.options.full_screen && all.options.mute && all.options.contrast);
    // The joined text is empty only if all four streams are, so one check covers both runs.
    EXPECT_EQ(none.out + none.err + all.out + all.err, "");
}

TEST(DesktopOptionsTest, HelpAndVersionGoToStandardOutputWithStatusZero) {
    for (const char* help : {"--help", "-h"}) {
        // A valid option after the help word does not turn the answer back into a run.
        Outcome o = read({help, "--fullscreen"});
        EXPECT_EQ(o.status, 0) << help;
        // With start position 0, rfind can match only at the very beginning, so this is a prefix
        // test.
        EXPECT_EQ(o.out.rfind("Usage: vantorel [", 0), 0U) << o.out;
        EXPECT_NE(o.out.find("\n  -h, --help "), std::string::npos) << o.out;
        for (const char* option : {"--fullscreen", "--mute", "--contrast", "--version"})
            EXPECT_NE(o.out.find(option), std::string::npos) << option;
        EXPECT_EQ(o.err, "");
    }
    Outcome v = read({"--version"});
    EXPECT_EQ(v.status, 0);
    // regex_match must cover the whole text and a dot does not match a newline, so exactly two
    // lines pass.
    EXPECT_TRUE(std::regex_match(
        v.out,
        std::regex("vantorel [0-9]+\\.[0-9]+\\.[0-9]+\n.*Vantorel authors.*MIT licence.*\n")))
        << v.out;
}

// Standard output that takes nothing, as a full disk.
struct FullBuffer : std::streambuf {
    // The buffer has no room of its own, so the first character written already lands here, and
    // the eof result puts the stream into a failed state.
    int overflow(int) override {
        errno = ENOSPC;
        return traits_type::eof();
    }
};

TEST(DesktopOptionsTest, HelpOrVersionThatCannotBeWrittenIsStatusOneWithTheReason) {
    for (const char* option : {"--help", "--version"}) {
        FullBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        const char* argv[] = {"vantorel", option};
        DesktopOptions options;
        EXPECT_EQ(read_options(2, argv, &options, out, err), 1) << option;
        // The reason is the system's text for the ENOSPC that overflow left in errno.
        EXPECT_EQ(err.str(),
                  "vantorel: cannot write to standard output: No space left on device\n");
    }
}

TEST(DesktopOptionsTest, AFaultIsOneEscapedLineNamingItWithStatusTwo) {
    const std::string long_word(300, 'w');
    struct Case {
        std::vector<std::string> args;
        std::string names; // must appear in the line
    };
    // Control bytes come out as visible escapes, so a tab becomes the four characters \x09, and
    // the 300-letter word is cut to 40 letters and three dots.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x", "--mute"}, "unknown option '-x'"},
        {{"--mute", "stray"}, "unexpected argument 'stray'"},
        // Help and version answer only a line that holds nothing else.
        {{"--version", "stray"}, "unexpected argument 'stray'"},
        {{"stray", "--version"}, "unexpected argument 'stray'"},
        {{"--help", "stray"}, "unexpected argument 'stray'"},
        {{"-h", "--bogus"}, "unknown option '--bogus'"},
        {{"--mute=maybe"}, "--mute"},
        {{"tab\there\x1b[2J\n"}, "'tab\\x09here\\x1b[2J\\x0a'"},
        {{long_word}, "'" + std::string(40, 'w') + "...'"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"vantorel"};
        for (const std::string& a : c.args)
            argv.push_back(a.c_str());
        DesktopOptions options;
        std::ostringstream out, err;
        int status = read_options(static_cast<int>(argv.size()), argv.data(), &options, out, err);
        const std::string line = err.str();
        EXPECT_EQ(status, 2) << c.names;
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(line.find(c.names), std::string::npos) << line;
        // Must stop here when empty: size() - 1 would wrap round to npos, which find also returns,
        // and the next check would pass.
        ASSERT_FALSE(line.empty());
        // The first newline is also the last character, which proves a single, finished line.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_LT(line.size(), 200U) << line;
        for (char ch : line.substr(0, line.size() - 1))
            EXPECT_TRUE(ch >= 32 && ch < 127) << line;
    }
}

} // namespace
} // namespace vantorel
