// Keystroke fuzzer: turns its input into keystrokes, runs the whole program
// on the headless host, and checks it against a model of the dialogue of its
// own. Keys are handed over the moment the program begins to wait for one,
// so which stage reads which key is fixed by the input alone, and the model
// below can tell, without the program's code, what every pass must end with:
// the line state each analysis reads, the result screens drawn in order, how
// many passes run, and whether the run ends or waits. Every analysis must
// also read a line state and leave result tables inside the ranges of the
// line model.
//
// Input: byte 0 holds options (bit 0 set: no audio device). Then pairs of a
// control byte c and a value byte v, each one step:
//   c 0x00-0x7F  plain key v
//   c 0x80-0xBF  plain key v, after the wait has lasted (c - 0x80) * 200 ms
//   c 0xC0-0xDF  two-part key (0, v)
//   c 0xE0-0xEF  the next (c - 0xE0) + 2 keys are handed over together
//   c 0xF0-0xFF  the next key comes after the wait has lasted v * 100 ms more
// Pauses add up to at most 20 s in one input.
#include "flow/driver.h"
#include "fuzz/line_ranges.h"
#include "hosts/headless/headless.h"
#include "model/analysis.h"
#include "model/line_state.h"
#include "platform/console_internal.h"
#include "platform/narration.h"
#include "platform/screen_state.h"
#include "screens/plot_screens.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vantorel::fuzz {

namespace {

constexpr int MAX_KEYS = 2000;
constexpr int FIRST_SLOW = 0x80;
constexpr int FIRST_TWO_PART = 0xC0;
constexpr int FIRST_GROUP = 0xE0;
constexpr int FIRST_PAUSE = 0xF0;
constexpr std::int64_t SLOW_UNIT_MS = 200;
constexpr std::int64_t PAUSE_UNIT_MS = 100;
// Waits animate, and animation costs time: pauses past this much in one
// input are left out. Enough for the page prompt's hint twice over.
constexpr std::int64_t MAX_PAUSES_MS = 20000;

[[noreturn]] void fail(const std::string& what, const std::string& detail) {
    std::fprintf(stderr, "keys fuzzer: %s: %s\n", what.c_str(), detail.c_str());
    std::abort();
}

// ---- The input as handovers: keystrokes given together at one wait ----

struct Keystroke {
    int code; // 0 for a two-part key
    int scan;
};

struct Handover {
    std::vector<Keystroke> keys;
    std::int64_t pause_ms = 0; // how long the wait lasts before they come
};

std::vector<Handover> read_input(const std::uint8_t* data, std::size_t size) {
    std::vector<Handover> out;
    Handover next;
    int grouped = 0; // keys still to join the handover being built
    int keys = 0;
    std::int64_t paused = 0;
    auto add_pause = [&](std::int64_t ms) {
        ms = std::min(ms, MAX_PAUSES_MS - paused);
        next.pause_ms += ms;
        paused += ms;
    };
    for (std::size_t i = 1; i + 1 < size && keys < MAX_KEYS; i += 2) {
        const int c = data[i];
        const int v = data[i + 1];
        if (c >= FIRST_PAUSE) {
            add_pause(v * PAUSE_UNIT_MS);
            continue;
        }
        if (c >= FIRST_GROUP) {
            if (grouped == 0)
                grouped = c - FIRST_GROUP + 2;
            continue;
        }
        if (c >= FIRST_SLOW && c < FIRST_TWO_PART && next.keys.empty())
            add_pause((c - FIRST_SLOW) * SLOW_UNIT_MS);
        next.keys.push_back(c >= FIRST_TWO_PART ? Keystroke{0, v} : Keystroke{v, 0});
        keys++;
        if (grouped > 0)
            grouped--;
        if (grouped == 0) {
            out.push_back(next);
            next = Handover{};
        }
    }
    if (!next.keys.empty())
        out.push_back(next);
    return out;
}

// ---- The model: what the dialogue's rules make of the handovers ----

struct LineState {
    float z0;
    int kind;
    float real;
    float imag;
};

struct Expected {
    std::vector<LineState> passes; // the line state each analysis reads
    std::vector<int> screens;      // result screens drawn, in order
    bool ends = false;             // the closing screen ends the program
    int waits_in = 0;              // otherwise: the stage waiting when the keys run out
};

struct KeysSpent {};

class Model {
  public:
    explicit Model(const std::vector<Handover>& handovers) : handovers_(handovers) {}

    Expected run() {
        try {
            whole_program();
        } catch (const KeysSpent&) {
            expected_.waits_in = stage_;
        }
        return expected_;
    }

  private:
    const std::vector<Handover>& handovers_;
    std::size_t next_ = 0;
    std::vector<int> buffer_; // values getch would deliver, in order
    int stage_ = 0;
    Expected expected_;

    // The next value read; an empty buffer is a wait, which the next
    // handover ends. The buffer holds 15 keystrokes: the rest are lost.
    int read() {
        if (buffer_.empty()) {
            if (next_ >= handovers_.size())
                throw KeysSpent{};
            const Handover& h = handovers_[next_++];
            for (std::size_t k = 0; k < h.keys.size() && k < KEY_BUFFER_SIZE; k++) {
                buffer_.push_back(h.keys[k].code & 0xFF);
                if (h.keys[k].code == 0)
                    buffer_.push_back(h.keys[k].scan & 0xFF);
            }
        }
        int v = buffer_.front();
        buffer_.erase(buffer_.begin());
        return v;
    }
    void flush() { buffer_.clear(); }

    bool yes_no() {
        for (;;) {
            int k = read();
            if (k == 'y' || k == 'Y')
                return true;
            if (k == 'n' || k == 'N')
                return false;
        }
    }

    // The characters of a number field as typed, Enter or ten of them ending it.
    std::string field(bool minus_allowed) {
        std::string typed;
        for (;;) {
            int k = read();
            if (k == '\r')
                return typed;
            if ((k >= '0' && k <= '9') || (k == '-' && minus_allowed && typed.empty())) {
                typed += static_cast<char>(k);
                if (typed.size() == 10)
                    return typed;
            } else if (k == '\b' && !typed.empty()) {
                typed.pop_back();
            }
        }
    }

    static long long decimal(const std::string& digits) {
        long long total = 0;
        for (char c : digits) {
            if (c != '-')
                total = total * 10 + (c - '0');
        }
        return total;
    }

    float whole_number() {
        long long v = decimal(field(false));
        if (v == 0)
            return 50.0f;
        return static_cast<float>(v > 32767 ? 32767 : v);
    }

    float signed_number() {
        std::string typed = field(true);
        long long v = decimal(typed);
        if (v > 32767)
            v = 32767;
        return typed.starts_with("-") ? -static_cast<float>(v) : static_cast<float>(v);
    }

    void whole_program() {
        // The load's values start as the program's do, at zero; an open or
        // short load keeps what the last user value left.
        LineState line{0.0f, LOAD_USER, 0.0f, 0.0f};
        stage_ = STAGE_TITLE;
        read();
        for (;;) {
            flush();
            stage_ = STAGE_QUESTIONS;
            line.z0 = yes_no() ? whole_number() : 50.0f;
            if (!yes_no()) {
                line.kind = LOAD_USER;
                line.real = 50.0f;
                line.imag = 0.0f;
            } else {
                for (;;) {
                    int k = read();
                    if (k == 'o' || k == 'O') {
                        line.kind = LOAD_OPEN;
                    } else if (k == 's' || k == 'S') {
                        line.kind = LOAD_SHORT;
                    } else if (k == 'u' || k == 'U') {
                        line.kind = LOAD_USER;
                        line.real = whole_number();
                        line.imag = signed_number();
                    } else {
                        continue;
                    }
                    break;
                }
            }
            flush(); // then Stand By and the analysis, which read no keys
            expected_.passes.push_back(line);
            int n = 1;
            while (n <= RESULT_SCREENS) {
                stage_ = STAGE_RESULT;
                expected_.screens.push_back(n);
                int k = 0;
                do {
                    k = read();
                } while (k != ' ' && k != '\b');
                flush();
                n += k == '\b' ? -1 : 1;
                if (n == 0)
                    n = 1;
            }
            stage_ = STAGE_CLOSING;
            int k = read();
            flush();
            if (k != 'y' && k != 'Y') {
                expected_.ends = true;
                return;
            }
        }
    }
};

// ---- The run ----

struct Run {
    const std::vector<Handover>* handovers = nullptr;
    std::size_t next = 0;
    const Expected* expected = nullptr;
    std::vector<int> screens;
    std::size_t analyses = 0;
};

Run run;

struct Stop {};

std::string describe(const LineState& s) {
    char text[128];
    std::snprintf(text, sizeof text, "Z0 %g, load kind %d, %g + j%g", static_cast<double>(s.z0),
                  s.kind, static_cast<double>(s.real), static_cast<double>(s.imag));
    return text;
}

// At each wait for a key: hand over the next keys, or stop once none are left.
void hand_over(int moment) {
    if (moment != MOMENT_KEY_WAIT)
        return;
    if (run.next >= run.handovers->size())
        throw Stop{};
    const Handover& h = (*run.handovers)[run.next++];
    const std::int64_t at = headless::now_ms() + h.pause_ms;
    for (const Keystroke& k : h.keys) {
        if (k.code == 0)
            headless::extended_key_at(at, k.scan);
        else
            headless::key_at(at, k.code);
    }
}

} // namespace

// The program's calls of analyse_line and draw_plot_screen come here
// instead: the link wraps the symbols (see fuzz/CMakeLists.txt).
void real_analyse_line() asm("__real__ZN8vantorel12analyse_lineEv");
void checked_analyse_line() asm("__wrap__ZN8vantorel12analyse_lineEv");
void real_draw_plot_screen(std::int16_t) asm("__real__ZN8vantorel16draw_plot_screenEs");
void counted_draw_plot_screen(std::int16_t) asm("__wrap__ZN8vantorel16draw_plot_screenEs");

void checked_analyse_line() {
    if (const char* f = line_state_fault(); f != nullptr)
        fail("line state out of range before the analysis", f);
    const LineState got{char_impedance, load_kind, load_real, load_imag};
    const auto& passes = run.expected->passes;
    if (run.analyses >= passes.size())
        fail("pass " + std::to_string(run.analyses + 1), "one analysis more than the keys lead to");
    const LineState& want = passes[run.analyses];
    if (got.z0 != want.z0 || got.kind != want.kind || got.real != want.real ||
        got.imag != want.imag) {
        fail("line state of pass " + std::to_string(run.analyses + 1),
             describe(got) + ", the keys give " + describe(want));
    }
    real_analyse_line();
    if (const char* f = result_tables_fault(); f != nullptr)
        fail("result table out of range after the analysis", f);
    run.analyses++;
}

void counted_draw_plot_screen(std::int16_t number) {
    run.screens.push_back(number);
    real_draw_plot_screen(number);
}

} // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel;
    using fuzz::run;
    const std::vector<fuzz::Handover> handovers = fuzz::read_input(data, size);
    const fuzz::Expected expected = fuzz::Model(handovers).run();

    headless::Options options;
    options.audio = size == 0 || (data[0] & 1) == 0;
    headless::reset(options);
    reset_line_state();
    run = fuzz::Run{};
    run.handovers = &handovers;
    run.expected = &expected;
    console_moment_observer = fuzz::hand_over;

    bool ended = false;
    try {
        if (vantorel_main() != 0)
            fuzz::fail("run", "the program returned a status other than 0");
        if (screen.open)
            fuzz::fail("run", "the program returned with graphics open");
        ended = true;
    } catch (const fuzz::Stop&) {
    } catch (const headless::RunEnded& e) {
        fuzz::fail("run", "the program stopped " + e.where + " with keys still to come");
    } catch (const headless::ProgramExit& e) {
        fuzz::fail("run", e.status == 0 ? "exit(0)" : "exit with a failure status");
    }
    console_moment_observer = nullptr;

    if (std::getenv("VANTOREL_FUZZ_TRACE") != nullptr) {
        std::fprintf(stderr, "%zu handovers, %zu passes, %zu screens; %s at %lld ms\n",
                     handovers.size(), run.analyses, run.screens.size(),
                     ended ? "ended" : "waiting", static_cast<long long>(headless::now_ms()));
    }
    if (run.analyses != expected.passes.size()) {
        fuzz::fail("passes", std::to_string(run.analyses) + " analyses, the keys lead to " +
                                 std::to_string(expected.passes.size()));
    }
    if (run.screens != expected.screens) {
        std::string got;
        std::string want;
        for (int n : run.screens)
            got += std::to_string(n);
        for (int n : expected.screens)
            want += std::to_string(n);
        fuzz::fail("result screens", "drawn " + got + ", the keys lead to " + want);
    }
    if (ended != expected.ends)
        fuzz::fail("run", ended ? "ended, the keys lead to a wait" : "waits, the keys end it");
    if (!ended && headless::narration().stage != expected.waits_in) {
        fuzz::fail("run", "waits at stage " + std::to_string(headless::narration().stage) +
                              ", the keys lead to stage " + std::to_string(expected.waits_in));
    }
    return 0;
}
