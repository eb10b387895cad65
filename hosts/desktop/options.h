// The desktop program's command line.
#pragma once

#include <iosfwd>

namespace vantorel {

struct DesktopOptions {
    bool full_screen = false;
    bool mute = false;
    bool contrast = false;
};

// Reads the command line into options. Returns -1 when the program is to
// run; otherwise the exit status, having written the usage or version to out
// (status 0), or one line naming the fault to err: status 2 for the command
// line, 1 when out cannot be written (a full disk, a closed standard output).
int read_options(int argc, const char* const* argv, DesktopOptions* options, std::ostream& out,
                 std::ostream& err);

} // namespace vantorel
