/*
 * Runs program code under the headless host and reads back what it drew. run turns the host's two
 * exit exceptions into a plain RunOutcome, while rows, count_colour and snapshot look at the
 * screen as it stands when they are called. least_seconds stands apart and measures only the work
 * it is given.
 */
#include "tests/support/harness.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace vantorel::testing {

RunOutcome run(const std::function<int()>& body) {
    RunOutcome outcome;
    // Other exceptions pass through to the caller. An Ended outcome keeps status 0.
    try {
        outcome.status = body();
        outcome.kind = RunOutcome::Returned;
    } catch (const headless::ProgramExit& e) {
        outcome.kind = RunOutcome::Exited;
        outcome.status = e.status;
    } catch (const headless::RunEnded& e) {
        outcome.kind = RunOutcome::Ended;
        outcome.where = e.where;
        outcome.time_us = e.time_us;
    }
    return outcome;
}

double least_seconds(const std::function<void()>& work, int runs) {
    double least = 0;
    for (int i = 0; i < runs; i++) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        // The first run sets the figure, since the starting 0 would otherwise win each std::min.
        least = i == 0 ? spent.count() : std::min(least, spent.count());
    }
    return least;
}

std::vector<int> rows(int y0, int y1) {
    std::vector<int> pixels;
    for (int y = y0; y <= y1; y++) {
        for (int x = 0; x < 640; x++)
            pixels.push_back(headless::pixel(x, y));
    }
    return pixels;
}

int count_colour(int colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            if (headless::pixel(x, y) == colour)
                n++;
        }
    }
    return n;
}

void snapshot(const std::string& name) {
    const char* dir = std::getenv("VANTOREL_SNAPSHOT_DIR");
    if (dir == nullptr || *dir == '\0')
        return;
    headless::write_png((std::string(dir) + "/" + name + ".png").c_str());
}

} // namespace vantorel::testing
