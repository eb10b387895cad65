// The desktop program's command line, read with CLI11.
#include "hosts/desktop/options.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

namespace vantorel {

namespace {

// Arguments are shown back as printable ASCII, anything else as \xNN, and
// cut after a few dozen characters, so that a fault message is one short line.
constexpr std::size_t MAX_ARGUMENT = 40;
constexpr std::size_t MAX_MESSAGE = 120;

std::string shown(const std::string& argument, std::size_t limit) {
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < argument.size() && i < limit; i++) {
        auto byte = static_cast<unsigned char>(argument[i]);
        if (byte < 32 || byte > 126 || byte == '\\') {
            out += '\\';
            if (byte == '\\') {
                out += '\\';
                continue;
            }
            out += 'x';
            out += HEX[byte >> 4];
            out += HEX[byte & 15];
        } else {
            out += static_cast<char>(byte);
        }
    }
    if (argument.size() > limit)
        out += "...";
    return out;
}

// The help, as GNU programs write theirs: the usage first, then what the
// program does, its options and keys.
constexpr const char* HELP =
    "Usage: vantorel [--fullscreen] [--mute] [--contrast]\n"
    "       vantorel -h|--help|--version\n"
    "\n"
    "Vantorel: a lossless transmission line ending in a load. Type the line's\n"
    "characteristic impedance and pick an open, short or R + jX load; four\n"
    "result screens show the voltage and current phasors, the impedance and\n"
    "the standing wave at nine points an eighth of a wavelength apart.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and licence and exit\n"
    "  --fullscreen   start in full screen\n"
    "  --mute         play no sound\n"
    "  --contrast     brighter colours that stay readable on a projector\n"
    "\n"
    "Keys: Space and Backspace page through the result screens; F11 or\n"
    "Alt+Enter switches full screen, and Esc leaves it. Nothing is\n"
    "remembered between runs: each option holds for the run it is given to.\n"
    "\n"
    "Exit status: 0 done, 1 standard output could not be written, 2 bad usage.\n";

// Writes text to out and makes sure it got there: status 0, or 1 with one
// line on err giving the system's reason.
int answered(std::ostream& out, std::ostream& err, const std::string& text) {
    errno = 0;
    out << text;
    out.flush();
    if (out) {
        return 0;
    }
    const int reason = errno;
    err << "vantorel: cannot write to standard output: "
        << (reason != 0 ? std::strerror(reason) : "write error") << "\n";
    return 1;
}

} // namespace

int read_options(int argc, const char* const* argv, DesktopOptions* options, std::ostream& out,
                 std::ostream& err) {
    CLI::App app{"", "vantorel"};
    // Help and version are plain flags, answered after the whole line is
    // read, so that a stray argument beside them is refused like any other.
    bool help = false;
    bool version = false;
    app.set_help_flag();
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);
    app.add_flag("--fullscreen", options->full_screen);
    app.add_flag("--mute", options->mute);
    app.add_flag("--contrast", options->contrast);
    app.allow_extras();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        err << "vantorel: " << shown(e.what(), MAX_MESSAGE) << " (see vantorel --help)\n";
        return 2;
    }
    std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) {
        const std::string& first = extras.front();
        bool option = first.size() > 1 && first[0] == '-';
        err << "vantorel: " << (option ? "unknown option '" : "unexpected argument '")
            << shown(first, MAX_ARGUMENT) << "' (see vantorel --help)\n";
        return 2;
    }
    if (help) {
        return answered(out, err, HELP);
    }
    if (version) {
        return answered(out, err, "vantorel " VANTOREL_VERSION "\n" VANTOREL_COPYRIGHT "\n");
    }
    return -1;
}

} // namespace vantorel
