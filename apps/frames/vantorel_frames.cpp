// vantorel-frames: runs the whole program on the headless host from a key
// script and writes a PNG of the screen each time the program begins to wait
// for a key, and at the end of every Stand By screen. Tests compare the
// other hosts' pictures with these at the same points of the same script.
#include "apps/frames/key_script.h"
#include "flow/driver.h"
#include "hosts/headless/headless.h"
#include "model/line_state.h"
#include "platform/console_internal.h"
#include "platform/narration.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vantorel {
namespace {

const char* const USAGE =
    "usage: vantorel-frames [--out DIR | --last FILE] SCRIPT\n"
    "       vantorel-frames [--out DIR | --last FILE] --script-file FILE\n"
    "\n"
    "Runs the program on the headless host, typing the key script, and writes\n"
    "the screen as a PNG each time the program begins to wait for a key: at\n"
    "that moment it has drawn its stage in full and no animation (the title's\n"
    "rays, the question wheel, the closing screen's colours, the page prompt's\n"
    "hint) has drawn a step yet. Files are DIR/NNN-STAGE.png, numbered in\n"
    "order, STAGE one of title, questions, screen-1 to screen-4, closing; the\n"
    "end of each Stand By screen, which waits for no key, is NNN-stand-by.png.\n"
    "Each file is listed on standard output with the program's time.\n"
    "\n"
    "  --out DIR    where the frames go (default: the current folder)\n"
    "  --last FILE  write only the last frame, the one the script ends at\n"
    "\n"
    "Exit status 0 when the script was typed in full; 1 when the program ended\n"
    "with keys of the script left, or on an error; 2 for a bad command line.\n"
    "\n";

// Thrown from inside observe to unwind out of vantorel_main, which otherwise runs until the
// program ends by itself. It marks a finished script as well as a failed write; run.failed tells
// them apart.
struct Stop {};

struct Run {
    std::vector<ScriptStep> steps;
    // Index of the first step not yet handed over; below steps.size() when the program returns, it
    // means keys were left.
    std::size_t next = 0;
    std::string out_dir = ".";
    std::string last_file;
    int frame = 0;
    bool stand_by_written = false;
    // Program time in microseconds when the closing frame is due; -1 until the script reaches such
    // a pause.
    std::int64_t trailing_due_us = -1; // a pause at the end of the script
    std::int64_t trailing_ms = 0;
    bool failed = false;
};

// Shared by main_with, which fills it in, and observe, which is passed nothing but the moment.
// Nothing resets it, so it serves one run per process.
Run run;

std::string stage_name() {
    const auto& n = headless::narration();
    switch (n.stage) {
    case STAGE_TITLE:
        return "title";
    case STAGE_QUESTIONS:
        return "questions";
    case STAGE_STAND_BY:
        return "stand-by";
    case STAGE_RESULT:
        return "screen-" + std::to_string(n.screen);
    case STAGE_CLOSING:
        return "closing";
    default:
        return "start";
    }
}

// Frames are counted from 1, so the first is 001. With --last every frame goes to the same path,
// each replacing the one before, and the file left at the end is the last.
void write_frame(const std::string& what) {
    run.frame++;
    char number[16];
    std::snprintf(number, sizeof number, "%03d", run.frame);
    const std::string name = std::string(number) + "-" + what + ".png";
    const bool last = !run.last_file.empty();
    const std::string path = last ? run.last_file : run.out_dir + "/" + name;
    std::string error;
    if (!headless::write_png(path.c_str(), &error)) {
        std::fprintf(stderr, "vantorel-frames: %s: %s\n", path.c_str(), error.c_str());
        run.failed = true;
        throw Stop{};
    }
    // The time is shown to the millisecond: 1234567 microseconds print as 1.235 s.
    if (!last)
        std::printf("%s %.3f s\n", name.c_str(), static_cast<double>(headless::now_us()) / 1e6);
}

// Hands the next step's keys over, or ends the run when the script is spent.
void next_step() {
    // Tested only after the wait's frame is written, so the result of the last keys is still seen.
    // The script "ab" gives a frame before a, one before b and one after b, then stops.
    if (run.next >= run.steps.size())
        throw Stop{};
    const ScriptStep& step = run.steps[run.next++];
    const std::int64_t at_ms = headless::now_ms() + step.pause_ms;
    // Only a pause at the end has no keys. Nothing is queued, and the program goes on waiting
    // until observe finds the time reached.
    if (step.keys.empty()) {
        run.trailing_ms = step.pause_ms;
        run.trailing_due_us = headless::now_us() + step.pause_ms * 1000;
        return;
    }
    // The keys of a step share one time, which is what hands a bracketed group over at a single
    // wait.
    for (const ScriptStep::Key& key : step.keys) {
        // Code 0 marks a two-part key, of which only the second value is passed on.
        if (key.code == 0)
            headless::extended_key_at(at_ms, key.scan);
        else
            headless::key_at(at_ms, key.code);
    }
}

void observe(int moment) {
    if (moment == MOMENT_KEY_WAIT) {
        // The frame comes before the keys, so it shows the screen as it stood when the wait began.
        write_frame(stage_name());
        next_step();
    } else if (moment == MOMENT_STILL_WAITING) {
        // The test for -1 matters: without it the first such moment of any wait would count as due
        // and end the run.
        if (run.trailing_due_us >= 0 && headless::now_us() >= run.trailing_due_us) {
            write_frame(stage_name() + "-after-" + std::to_string(run.trailing_ms) + "ms");
            throw Stop{};
        }
    } else if (moment == MOMENT_FLUSH) {
        // The first flush after Stand By shows its last frame; the analysis
        // that follows draws nothing.
        const bool stand_by = headless::narration().stage == STAGE_STAND_BY;
        if (stand_by && !run.stand_by_written)
            write_frame("stand-by");
        // A flush in any other stage clears the flag, so a later Stand By screen gets its own
        // frame, while further flushes within the same one add none.
        run.stand_by_written = stand_by;
    }
}

// Binary mode keeps the bytes as they are; the parser skips line breaks of either kind. An empty
// file reads as an empty script and still counts as success.
bool read_file(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

int main_with(int argc, char** argv) {
    std::string script;
    // Kept apart from the text because an empty script is allowed: it takes the frame of the first
    // wait and stops.
    bool have_script = false;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            std::fputs(KEY_SCRIPT_HELP, stdout);
            return 0;
        }
        // An option given last, without its value, fails this test and is reported below as an
        // unexpected argument.
        if ((arg == "--out" || arg == "--last" || arg == "--script-file") && i + 1 < argc) {
            const char* value = argv[++i];
            if (arg == "--out") {
                run.out_dir = value;
            } else if (arg == "--last") {
                run.last_file = value;
            } else if (!read_file(value, &script)) {
                std::fprintf(stderr, "vantorel-frames: cannot read %s\n", value);
                return 1;
            } else {
                have_script = true;
            }
        } else if (!have_script && (arg.empty() || arg[0] != '-' || arg == "-")) {
            // A lone "-" is a script that types a dash, not an option. A second script given this
            // way is refused.
            script = arg;
            have_script = true;
        } else {
            std::fprintf(stderr, "vantorel-frames: unexpected argument '%s'\n%s", arg.c_str(),
                         USAGE);
            return 2;
        }
    }
    if (!have_script) {
        std::fprintf(stderr, "vantorel-frames: no key script\n%s", USAGE);
        return 2;
    }
    std::string error;
    if (!parse_key_script(script, &run.steps, &error)) {
        std::fprintf(stderr, "vantorel-frames: key script %s\n", error.c_str());
        return 2;
    }

    headless::Options options;
    options.idle_limit_ms = 3600000 + 60000; // longer than any pause
    headless::reset(options);
    reset_line_state();
    console_moment_observer = observe;
    try {
        vantorel_main();
        // Reached only when the program returns by itself, before a wait found the script spent.
        if (run.next < run.steps.size()) {
            std::fprintf(stderr,
                         "vantorel-frames: the program ended with %zu steps of the script left\n",
                         run.steps.size() - run.next);
            return 1;
        }
        std::printf("the program ended with status 0\n");
    } catch (const Stop&) {
    } catch (const headless::RunEnded&) {
        // A pause at the end of the script in a wait that polls nothing (getch):
        // the picture stays as it was.
        if (run.trailing_due_us >= 0)
            write_frame(stage_name() + "-after-" + std::to_string(run.trailing_ms) + "ms");
    } catch (const headless::ProgramExit& e) {
        // Leaving through an exit call gives status 1 whatever status the program itself asked
        // for.
        std::fprintf(stderr, "vantorel-frames: the program exited with status %d\n", e.status);
        return 1;
    }
    // Stop arrives here too, so a script played to its end gives 0 and a frame that could not be
    // written gives 1.
    return run.failed ? 1 : 0;
}

} // namespace
} // namespace vantorel

int main(int argc, char** argv) {
    return vantorel::main_with(argc, argv);
}
