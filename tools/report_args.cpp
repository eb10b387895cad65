/*
 * Turns the command line of the report program into a ReportOptions or a single error message.
 * parse_report_args walks the arguments once, splits an inline value from its name, finds the
 * option in VALUE_OPTIONS and hands the value to that row's parser. The parsers write to the
 * options only when the whole value is good and answer with an empty string; a message from one of
 * them ends the walk through failure. Numbers go through read_whole, which leaves range checks to
 * its callers.
 */
#include "tools/report_args.h"

#include "model/line_state.h"

#include <string_view>

namespace vantorel {

namespace {

constexpr std::string_view PROGRAM = "vantorel-report";
constexpr std::string_view Z0_ALLOWED = "a whole number from 1 to 32767";
constexpr std::string_view LOAD_ALLOWED =
    "open, short, R, R+jX or R-jX with whole numbers R from 1 to 32767 and X from "
    "-32767 to 32767 (e.g. 100+j50)";
constexpr std::string_view FORMAT_ALLOWED = "text, csv or json";
constexpr std::string_view SCREENS_ALLOWED = "a folder to write screen-1.png to screen-4.png into";

// Digit strings longer than this are out of range whatever they hold; the
// cap keeps the accumulated value far from overflow.
constexpr long SATURATED = 1000000;

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Starts from a fresh ParsedArgs, so options read before the error are dropped and the result
// carries the defaults.
ParsedArgs failure(const std::string& message) {
    ParsedArgs parsed;
    parsed.ok = false;
    parsed.error = std::string(PROGRAM) + ": " + message;
    return parsed;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads an optional minus and one or more digits from text at *pos. Large
// values saturate so that they are reported as out of range, not wrapped.
bool read_whole(std::string_view text, std::size_t* pos, bool allow_minus, long* value) {
    // Works on a copy of the position, so *pos and *value stay untouched when no digit is found.
    std::size_t i = *pos;
    bool negative = false;
    if (allow_minus && i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    const std::size_t first_digit = i;
    long result = 0;
    while (i < text.size() && is_digit(text[i])) {
        result = result * 10 + (text[i] - '0');
        // Clamping at each digit bounds the next step at 1000000 * 10 + 9 = 10000009, which fits
        // even a 32-bit long. Digits after the clamp are still consumed, so the caller sees the
        // whole number as read.
        if (result > SATURATED) {
            result = SATURATED;
        }
        ++i;
    }
    // Empty text or a lone minus is not a number.
    if (i == first_digit) {
        return false;
    }
    *pos = i;
    *value = negative ? -result : result;
    return true;
}

// The second argument must already be in lower case, because only text is folded. The folding
// covers A to Z and does not depend on the locale.
bool equals_ignoring_case(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

// Each option parser returns an empty string on success, else the message.
std::string parse_z0(std::string_view value, ReportOptions* options) {
    if (value.empty()) {
        return "--z0 value is empty; use " + std::string(Z0_ALLOWED);
    }
    std::size_t pos = 0;
    long number = 0;
    // The minus is accepted here so that "-5" is reported as out of range and not as malformed.
    // "50x" stops at position 2 of 3 and is malformed, as is "+50".
    if (!read_whole(value, &pos, true, &number) || pos != value.size()) {
        return "--z0 " + quoted(value) + " is not a whole number; use " + std::string(Z0_ALLOWED);
    }
    if (number < 1 || number > REPORT_VALUE_LIMIT) {
        return "--z0 " + quoted(value) + " is out of range; use " + std::string(Z0_ALLOWED);
    }
    options->char_impedance = static_cast<int>(number);
    return "";
}

std::string parse_load(std::string_view value, ReportOptions* options) {
    if (value.empty()) {
        return "--load value is empty; use " + std::string(LOAD_ALLOWED);
    }
    // The words leave load_real and load_imag as they were, so those two count only when load_kind
    // is LOAD_USER.
    if (equals_ignoring_case(value, "open")) {
        options->load_kind = LOAD_OPEN;
        return "";
    }
    if (equals_ignoring_case(value, "short")) {
        options->load_kind = LOAD_SHORT;
        return "";
    }
    const std::string malformed =
        "--load " + quoted(value) + " is not a load; use " + std::string(LOAD_ALLOWED);
    std::size_t pos = 0;
    long resistance = 0;
    long reactance = 0;
    // For "20-j130" this reads 20 and stops at position 2; the sign and the j move it to 4, then
    // 130 is read to the end and negated to -130. A plain "20" ends here with reactance 0.
    if (!read_whole(value, &pos, true, &resistance)) {
        return malformed;
    }
    if (pos < value.size()) {
        const char sign = value[pos];
        // The length test must come before value[pos + 1] is read, since the value may end at the
        // sign, as in "20+".
        if ((sign != '+' && sign != '-') || pos + 1 >= value.size() ||
            (value[pos + 1] != 'j' && value[pos + 1] != 'J')) {
            return malformed;
        }
        pos += 2;
        // The sign already stood before the j, so a second one, as in "20+j-5", is malformed.
        if (!read_whole(value, &pos, false, &reactance) || pos != value.size()) {
            return malformed;
        }
        if (sign == '-') {
            reactance = -reactance;
        }
    }
    // R = 0 is refused here, even with a reactance; a short is given by its word.
    if (resistance < 1 || resistance > REPORT_VALUE_LIMIT) {
        return "--load " + quoted(value) + " has resistance out of range; R must be a whole " +
               "number from 1 to 32767";
    }
    if (reactance < -REPORT_VALUE_LIMIT || reactance > REPORT_VALUE_LIMIT) {
        return "--load " + quoted(value) + " has reactance out of range; X must be a whole " +
               "number from -32767 to 32767";
    }
    options->load_kind = LOAD_USER;
    options->load_real = static_cast<int>(resistance);
    options->load_imag = static_cast<int>(reactance);
    return "";
}

// Matches the exact lower-case words, unlike the load words, so "CSV" is refused.
std::string parse_format(std::string_view value, ReportOptions* options) {
    if (value == "text") {
        options->format = ReportFormat::TEXT;
    } else if (value == "csv") {
        options->format = ReportFormat::CSV;
    } else if (value == "json") {
        options->format = ReportFormat::JSON;
    } else if (value.empty()) {
        return "--format value is empty; use " + std::string(FORMAT_ALLOWED);
    } else {
        return "--format " + quoted(value) + " is not a format; use " + std::string(FORMAT_ALLOWED);
    }
    return "";
}

std::string parse_screens(std::string_view value, ReportOptions* options) {
    if (value.empty()) {
        return "--screens value is empty; use " + std::string(SCREENS_ALLOWED);
    }
    options->screens_dir = std::string(value);
    return "";
}

using ValueParser = std::string (*)(std::string_view, ReportOptions*);

// One row ties an option's name to its parser. The allowed text is used when the value is missing
// altogether; a bad value gets its message from the parser.
struct ValueOption {
    std::string_view name;
    std::string_view allowed;
    ValueParser parse;
};

// Options that take a value, as "--name VALUE" or "--name=VALUE".
const ValueOption VALUE_OPTIONS[] = {
    {"--z0", Z0_ALLOWED, parse_z0},
    {"--load", LOAD_ALLOWED, parse_load},
    {"--format", FORMAT_ALLOWED, parse_format},
    {"--screens", SCREENS_ALLOWED, parse_screens},
};

} // namespace

ParsedArgs parse_report_args(const std::vector<std::string>& args) {
    ParsedArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const std::size_t equals = arg.find('=');
        // Only arguments that start with two dashes are split at the first equals sign:
        // "--format=csv" gives the name "--format", while "-h=1" stays whole and is unknown. A
        // later equals sign stays in the value.
        const std::string_view name =
            arg.starts_with("--") && equals != std::string_view::npos ? arg.substr(0, equals) : arg;
        // Also true for "--z0=", whose empty value then gets the parser's own message and does not
        // take the next argument.
        const bool inline_value = name.size() != arg.size();

        if (name == "--help" || name == "-h" || name == "--version") {
            if (inline_value) {
                return failure(std::string(name) + " takes no value, got " +
                               quoted(arg.substr(equals + 1)));
            }
            (name == "--version" ? parsed.options.show_version : parsed.options.show_help) = true;
            // Parsing goes on after help or version, so a bad argument further along still makes
            // the whole call fail.
            continue;
        }

        const ValueOption* option = nullptr;
        for (const ValueOption& candidate : VALUE_OPTIONS) {
            if (name == candidate.name) {
                option = &candidate;
            }
        }
        if (option == nullptr) {
            if (arg.starts_with("-")) {
                return failure("unknown option " + quoted(name) + "; see " + std::string(PROGRAM) +
                               " --help");
            }
            return failure("unexpected argument " + quoted(arg) + "; see " + std::string(PROGRAM) +
                           " --help");
        }

        std::string_view value;
        if (inline_value) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it looks like and steps over it. A negative number
            // can so reach its parser, but "--screens --help" names a folder called "--help".
            value = args[++i];
        } else {
            return failure(std::string(option->name) +
                           " needs a value: " + std::string(option->allowed));
        }
        // A repeated option is parsed again and its last value stands.
        const std::string message = option->parse(value, &parsed.options);
        if (!message.empty()) {
            return failure(message);
        }
    }
    return parsed;
}

// The limits and defaults in this text are written out by hand; keep them in step with
// REPORT_VALUE_LIMIT and the initial values in ReportOptions.
std::string report_usage() {
    return "Usage: vantorel-report [--z0 OHMS] [--load open|short|R+jX] [--format text|csv|json]\n"
           "                      [--screens DIR]\n"
           "\n"
           "Analyses a lossless line one wavelength long that ends in a load, at nine\n"
           "points an eighth of a wavelength apart, and prints the incident, reflected\n"
           "and total voltage and current, the impedance toward the load, and the\n"
           "standing-wave envelope.\n"
           "\n"
           "  --z0 OHMS        characteristic impedance, a whole number from 1 to 32767\n"
           "                   (default 50)\n"
           "  --load LOAD      open, short, or R+jX, R-jX or R (reactance 0), with whole\n"
           "                   numbers R from 1 to 32767 and X from -32767 to 32767\n"
           "                   (default 50+j0)\n"
           "  --format FORMAT  text (default), csv (one row per point) or json (everything)\n"
           "  --screens DIR    write the four result screens as DIR/screen-1.png to\n"
           "                   DIR/screen-4.png instead of printing (DIR is created)\n"
           "  --help           show this help\n"
           "  --version        show the version\n"
           "\n"
           "Options may also be written --name=VALUE. Bad input exits with status 2.\n";
}

std::string report_version() {
    return std::string(PROGRAM) + " " + VANTOREL_VERSION + "\n";
}

} // namespace vantorel
