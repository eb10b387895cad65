// Helpers for tests on the headless host.
#pragma once

#include "hosts/headless/headless.h"

#include <functional>
#include <string>
#include <vector>

namespace vantorel::testing {

// How a run of program code on the headless host ended.
struct RunOutcome {
    enum Kind { Returned, Exited, Ended } kind = Returned;
    int status = 0;    // exit status, or what the body returned
    std::string where; // for Ended: what the program was waiting in
    std::int64_t time_us = 0;
};

// Runs body, turning the headless host's exits into an outcome.
RunOutcome run(const std::function<int()>& body);

// The colour numbers of rows y0 to y1, row after row: the part of the screen a
// test compares with a drawing of what should be there.
std::vector<int> rows(int y0, int y1);

// Counts pixels of a colour inside an inclusive rectangle.
int count_colour(int colour, int x0, int y0, int x1, int y1);

// The least of several timings of work, in seconds: what it costs with as
// little as can be of the machine's other work in it. Compare it only with
// another such figure taken in the same run, so that a loaded machine or a
// sanitized build slows both alike.
double least_seconds(const std::function<void()>& work, int runs = 5);

// Writes the screen to $VANTOREL_SNAPSHOT_DIR/name.png when that is set, so
// a developer can look at what a test drew.
void snapshot(const std::string& name);

} // namespace vantorel::testing
