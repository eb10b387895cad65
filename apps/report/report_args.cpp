/*
 * Turns the command line into a ReportOptions, or into one line of text saying what is wrong with
 * it. CLI11 only splits the arguments into raw texts per option; the VALUE_OPTIONS table then
 * sends each text to a small parser that checks it and stores the result. Once the values are in,
 * the options are checked against each other, because those rules depend on which options were
 * given and on values already parsed. A failure at any step drops the options read so far and
 * returns a fresh result holding just the message. Later helpers derive the switched-on line's
 * setup from the finished options, decide what goes to standard output, and give the help and
 * version texts.
 */
#include "apps/report/report_args.h"

#include "figures/load_notation.h"
#include "figures/number_text.h"
#include "figures/shown_text.h"
#include "model/line_state.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace vantorel {

namespace {

// Names the program in error messages and in the version line. The help text spells the name out
// by itself, so a new name has to go there too.
constexpr std::string_view PROGRAM = "vantorel-report";
// The _ALLOWED texts word the "needs a value" message through VALUE_OPTIONS, and many parsers
// reuse them when they refuse a value. Their limits are typed out by hand, so a changed limit
// needs the text here and the help changed with it.
constexpr std::string_view Z0_ALLOWED = "a number of ohms from 1 to 32767";
constexpr std::string_view FORMAT_ALLOWED = "text, csv or json";
constexpr std::string_view SCALE_ALLOWED = "a whole number from 1 to 8";
constexpr std::string_view NAME_ALLOWED = "a file name prefix without / or control characters";
constexpr std::string_view DIR_ALLOWED = "a folder";
constexpr std::string_view FILE_ALLOWED =
    "a file name ending in .svg or .png, or - for SVG on standard output";
constexpr std::string_view VSWR_ALLOWED = "a standing-wave ratio of 1 or more, or inf";
constexpr std::string_view VMIN_ALLOWED =
    "a distance from 0 up to (not including) 0.5 wavelengths from the load";
// The methods, from the one table of them (model/line_match.h).
const std::string MATCH_ALLOWED = match_kinds_text();
constexpr std::string_view GIF_ALLOWED = "a file name ending in .gif";
constexpr std::string_view AT_ALLOWED =
    "distances of 0 or more wavelengths from the load, such as 0.3 or 0.1,0.25";
// Has to agree with the "1 to 100" written out in PROBLEMS_ALLOWED and in the help.
constexpr int WORKSHEET_PROBLEMS_LIMIT = 100;
constexpr std::string_view PROBLEMS_ALLOWED = "a whole number of problems from 1 to 100";
// The upper end is 2^64 - 1, the largest number the std::uint64_t in parse_seed holds.
constexpr std::string_view SEED_ALLOWED = "a whole number from 0 to 18446744073709551615";
// "a comma list of gamma, input-impedance, ...": every kind, from the one
// table of them (exercises/problems.h).
std::string kinds_allowed() {
    std::string text = "a comma list of ";
    for (const ExerciseKindName& k : EXERCISE_KIND_NAMES) {
        // Comparing addresses finds the first entry of the table, the one that takes no comma
        // before it.
        text += std::string(&k == EXERCISE_KIND_NAMES ? "" : ", ") + k.name;
    }
    return text;
}
// VALUE_OPTIONS keeps a string_view of this text, not a copy. It must therefore be defined above
// that table, so that it is built first, and must not be changed afterwards.
const std::string KINDS_ALLOWED = kinds_allowed();
constexpr std::string_view PAGE_ALLOWED = "the page's address: an http, https or file address "
                                          "without spaces, quotes, ? or # "
                                          "(https://.../index.html)";
constexpr std::string_view TRANSIENT_ALLOWED = "step, pulse or sine";
constexpr std::string_view RG_ALLOWED = "a source resistance of 0 to 32767 ohms";
constexpr std::string_view WIDTH_ALLOWED =
    "a pulse's width of more than 0 and at most 200 line delays";
constexpr std::string_view UNTIL_ALLOWED = "more than 0 and at most 200 line delays";
constexpr std::string_view TAU_ALLOWED = "a time constant of 0.001 to 1000 line delays";
constexpr std::string_view LATTICE_ALLOWED = "a file name ending in .svg or .png";
constexpr std::string_view SPACE_ALLOWED = "a height from 0 to 25 cm, such as 3 or 4.5";
constexpr std::size_t NAME_LIMIT = 200; // leaves room in NAME_MAX for "-N.png" and temporaries

// Passes a user's text through shown_value, with that function's default limit, before putting it
// between quotes. The messages here that repeat an argument all go through it.
std::string quote_value(std::string_view text) {
    return "\"" + shown_value(text) + "\"";
}

// Changes A to Z and nothing else, whatever the locale, so the bytes of a UTF-8 character come
// through as they were.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lower_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = lower(c);
    }
    return out;
}

// Spaces inside one argument are for reading only: "100 + j50" is 100+j50.
std::string without_spaces(std::string_view text) {
    // Drops the space character wherever it stands, so "1 000" becomes "1000"; a tab stays in the
    // text. Parsers that do not call this, such as parse_problems and parse_seed, see the spaces.
    std::string out;
    for (const char c : text) {
        if (c != ' ') {
            out.push_back(c);
        }
    }
    return out;
}

// A number with an optional sign and exponent taking the whole of text.
bool whole_number(std::string_view text, double* number) {
    // Anything but NONE counts as read here, and the callers go on to test the range. parse_space
    // is stricter and takes nothing but OK.
    return read_whole_number(text, number) != NumberRead::NONE;
}

// Each value parser returns an empty string on success, else the message.
std::string parse_z0(std::string_view value, ReportOptions* options) {
    double number = 0.0;
    if (!whole_number(without_spaces(value), &number)) {
        return "--z0 " + quote_value(value) + " is not a number; use " + std::string(Z0_ALLOWED);
    }
    // Written as "not inside the range" rather than "below or above", because every comparison
    // with a NaN is false: in this form a NaN is refused, in the other it would pass.
    if (!(number >= 1.0 && number <= REPORT_VALUE_LIMIT)) {
        return "--z0 " + quote_value(value) + " is out of range; use " + std::string(Z0_ALLOWED);
    }
    options->char_impedance = number;
    return "";
}

// The wording of a refusal comes from parse_load, as its error text; only the option's name and
// the quoted value are added here.
std::string parse_load_value(std::string_view value, ReportOptions* options) {
    const ParsedLoad parsed = parse_load(value);
    if (!parsed.ok) {
        return "--load " + quote_value(value) + " " + parsed.error;
    }
    options->load.kind = parsed.load.kind;
    // An open or a short stores its kind alone and leaves resistance and reactance as they were.
    // Code that reads those two must look at the kind first, as check_transient and
    // transient_tables_options do.
    if (parsed.load.kind == LOAD_USER) {
        options->load.resistance = parsed.load.resistance;
        options->load.reactance = parsed.load.reactance;
    }
    return "";
}

std::string parse_format(std::string_view value, ReportOptions* options) {
    const std::string text = lower_case(value);
    if (text == "text") {
        options->format = ReportFormat::TEXT;
    } else if (text == "csv") {
        options->format = ReportFormat::CSV;
    } else if (text == "json") {
        options->format = ReportFormat::JSON;
    } else {
        return "--format " + quote_value(value) + " is not a format; use " +
               std::string(FORMAT_ALLOWED);
    }
    // Kept apart from the format itself, since text is also the default: prints_table has to tell
    // "--smith a.svg --format text", which prints the table, from "--smith a.svg", which does not.
    options->format_given = true;
    return "";
}

std::string parse_scale(std::string_view value, ReportOptions* options) {
    const std::string text = without_spaces(value);
    int scale = 0;
    // from_chars stops at the first character that cannot belong to the number, so reaching the
    // end of the text is part of the test: "2x" and "3.0" both stop after one digit and are
    // refused. A number too big for an int comes back as an error and not as a wrapped value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc() || end != text.data() + text.size() || scale < 1 ||
        scale > REPORT_SCALE_LIMIT) {
        return "--scale " + quote_value(value) + " is not " + std::string(SCALE_ALLOWED);
    }
    options->scale = scale;
    return "";
}

// Checks the prefix of the screen files. The length is counted in bytes, not characters, which is
// also how file systems count a name.
std::string parse_name(std::string_view value, ReportOptions* options) {
    bool plain = value.size() <= NAME_LIMIT && value != "." && value != "..";
    for (const char c : value) {
        // A plain char may be signed, and then the bytes of a UTF-8 letter, 0x80 and up, would be
        // negative and fail the test for control characters. As unsigned values they pass, so
        // accented names are accepted.
        const auto byte = static_cast<unsigned char>(c);
        plain = plain && c != '/' && byte >= 0x20 && byte != 0x7f;
    }
    if (!plain) {
        return "--name " + quote_value(value) + " is not " + std::string(NAME_ALLOWED);
    }
    options->name = std::string(value);
    return "";
}

// Takes the folder as it is. An empty value does not get this far, because parse_report_args
// refuses it before calling a parser; whether the folder can be written shows only when the files
// are.
std::string parse_screens(std::string_view value, ReportOptions* options) {
    options->screens_dir = std::string(value);
    return "";
}

// The last part of a path, in lower case, when it is a name with one of the
// endings and something before it.
bool names_file_ending(std::string_view value, std::initializer_list<const char*> endings) {
    // The comparison is made on a lower-case copy, so the endings passed in must be in lower case
    // themselves. For "charts/Line.SVG" the base is "line.svg", which ends in ".svg" and is longer
    // than it, so the name is accepted.
    const std::string name = lower_case(value);
    const std::size_t slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    for (const char* ending : endings) {
        // Strictly longer than the ending, so a bare ".svg" or "charts/.svg", which has no name
        // before the ending, is refused.
        if (base.size() > std::string_view(ending).size() && base.ends_with(ending)) {
            return true;
        }
    }
    return false;
}

std::string parse_smith(std::string_view value, ReportOptions* options) {
    // A lone "-" stands for standard output and is stored as it is; smith_to_stdout and the clash
    // with --format in parse_report_args look for that same text.
    if (value != "-" && !names_file_ending(value, {".svg", ".png"})) {
        return "--smith " + quote_value(value) + " is not " + std::string(FILE_ALLOWED);
    }
    options->smith_file = std::string(value);
    return "";
}

std::string parse_vswr(std::string_view value, ReportOptions* options) {
    const std::string text = lower_case(without_spaces(value));
    double number = 0.0;
    if (text == "inf" || text == "infinity") {
        // Total reflection is held as a true infinity, which passes the range test below because
        // that test has no upper end.
        number = HUGE_VAL;
    } else if (!whole_number(text, &number)) {
        return "--vswr " + quote_value(value) + " is not a number; use " +
               std::string(VSWR_ALLOWED);
    }
    // The negated form refuses a NaN along with everything below 1, the ratio of a line without
    // reflection.
    if (!(number >= 1.0)) {
        return "--vswr " + quote_value(value) + " is out of range; use " +
               std::string(VSWR_ALLOWED);
    }
    options->vswr = number;
    return "";
}

std::string parse_vmin(std::string_view value, ReportOptions* options) {
    const std::string text = without_spaces(value);
    double number = 0.0;
    if (!whole_number(text, &number)) {
        return "--vmin " + quote_value(value) + " is not a number; use " +
               std::string(VMIN_ALLOWED);
    }
    // Voltage minima repeat every half wavelength, so the first one from the load lies below 0.5;
    // a distance of 0.5 would name the same place in the pattern as 0.
    if (!(number >= 0.0 && number < 0.5)) {
        return "--vmin " + quote_value(value) + " is out of range; use " +
               std::string(VMIN_ALLOWED);
    }
    options->vmin = number;
    return "";
}

std::string parse_animate(std::string_view value, ReportOptions* options) {
    if (!names_file_ending(value, {".gif"})) {
        return "--animate " + quote_value(value) + " is not " + std::string(GIF_ALLOWED);
    }
    options->animate_file = std::string(value);
    return "";
}

std::string parse_match(std::string_view value, ReportOptions* options) {
    // The lower-case copy is a temporary that lives until the end of this condition, so its
    // c_str() holds for the length of the call. The method found is written straight into the
    // options.
    if (!match_kind_from_name(lower_case(value).c_str(), &options->match_kind)) {
        return "--match " + quote_value(value) + " is not a way to match the line; use " +
               MATCH_ALLOWED;
    }
    // The method alone cannot say that a match was asked for, since match_kind holds some value
    // either way; this flag says it.
    options->match = true;
    return "";
}

// A comma list, each distance not negative and read exactly; every use adds to it.
std::string parse_at(std::string_view value, ReportOptions* options) {
    // Walks the list from comma to comma. For "0.1,0.25" the first comma is at 3, the item is
    // "0.1" and start becomes 4; then no comma is found, the item is "0.25" and the loop ends. A
    // comma at the very end leaves an empty last item, which is handed to read_line_distance like
    // the others and not skipped.
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = value.find(',', start);
        const std::string_view item =
            value.substr(start, comma == std::string_view::npos ? value.npos : comma - start);
        LineDistance distance;
        // The spaces go before the distance is read, but the messages quote the item as it was
        // typed.
        switch (read_line_distance(without_spaces(item), &distance)) {
        case DistanceRead::NOT_A_NUMBER:
            return "--at " + quote_value(item) + " is not a number; use " + std::string(AT_ALLOWED);
        case DistanceRead::NEGATIVE:
            return "--at " + quote_value(item) + " is out of range; use " + std::string(AT_ALLOWED);
        case DistanceRead::TOO_MANY_DIGITS:
            return "--at " + quote_value(item) + " has more than " +
                   std::to_string(LINE_DISTANCE_DIGITS) +
                   " significant digits, more than the report reduces and writes back exactly";
        case DistanceRead::TOO_LARGE:
            return "--at " + quote_value(item) +
                   " is too large to write back exactly; the report takes distances below "
                   "1e+1000000000 wavelengths";
        case DistanceRead::OK:
            break;
        }
        // Items before a bad one are already in the list when the bad one is found. That does no
        // harm, because failure() returns a new ParsedArgs and the half-filled options are
        // dropped.
        options->at.push_back(distance);
        if (comma == std::string_view::npos) {
            return "";
        }
        start = comma + 1;
    }
}

// A number within [lowest, highest] (lowest itself refused when open_low).
std::string parse_ranged(std::string_view name, std::string_view value, std::string_view allowed,
                         double lowest, bool open_low, double highest, double* out) {
    // Shared by the options of the switched-on line, which pass their own name and wording for the
    // messages. The out value is written only when the number is accepted.
    double number = 0.0;
    if (!whole_number(without_spaces(value), &number)) {
        return std::string(name) + " " + quote_value(value) + " is not a number; use " +
               std::string(allowed);
    }
    // With open_low the lowest value is refused too: "--width 0" fails, while "--rg 0", which
    // passes false, is a source without resistance. The first part is negated so that a NaN is
    // refused.
    if (!(number >= lowest && number <= highest) || (open_low && number == lowest)) {
        return std::string(name) + " " + quote_value(value) + " is out of range; use " +
               std::string(allowed);
    }
    *out = number + 0.0;
    return "";
}

std::string parse_transient(std::string_view value, ReportOptions* options) {
    const std::string text = lower_case(value);
    if (text == "step") {
        options->transient_source = TransientSource::STEP;
    } else if (text == "pulse") {
        options->transient_source = TransientSource::PULSE;
    } else if (text == "sine") {
        options->transient_source = TransientSource::SINE;
    } else {
        return "--transient " + quote_value(value) + " is not a source; use " +
               std::string(TRANSIENT_ALLOWED);
    }
    // TransientSource alone cannot say that --transient was absent, so the request itself is kept
    // in a flag of its own.
    options->transient = true;
    return "";
}

std::string parse_rg(std::string_view value, ReportOptions* options) {
    // Tells check_transient to leave the resistance alone; without it the source takes the line's
    // Z0. It is set before the value is checked, which is harmless because a refused value ends
    // the whole parse.
    options->rg_given = true;
    return parse_ranged("--rg", value, RG_ALLOWED, 0.0, false, REPORT_VALUE_LIMIT, &options->rg);
}

std::string parse_width(std::string_view value, ReportOptions* options) {
    // The width is counted in line delays, the time a wave takes along the line. That it belongs
    // to a pulse is left to check_transient, since --transient may come later on the command line.
    return parse_ranged("--width", value, WIDTH_ALLOWED, 0.0, true, TRANSIENT_WIDTH_LIMIT,
                        &options->width);
}

std::string parse_until(std::string_view value, ReportOptions* options) {
    return parse_ranged("--until", value, UNTIL_ALLOWED, 0.0, true, TRANSIENT_UNTIL_LIMIT,
                        &options->until);
}

std::string parse_load_c(std::string_view value, ReportOptions* options) {
    // --load-c and --load-l share load_element and load_tau, so the one parsed last would replace
    // the other without a word; check_transient refuses the pair for that reason.
    options->load_element = LoadElement::CAPACITOR;
    return parse_ranged("--load-c", value, TAU_ALLOWED, TRANSIENT_TAU_LOWEST, false,
                        TRANSIENT_TAU_LIMIT, &options->load_tau);
}

std::string parse_load_l(std::string_view value, ReportOptions* options) {
    // The time constant is L / (Z0 T) here and Z0 C / T for the capacitor. The single load_tau
    // means nothing without the element stored beside it.
    options->load_element = LoadElement::INDUCTOR;
    return parse_ranged("--load-l", value, TAU_ALLOWED, TRANSIENT_TAU_LOWEST, false,
                        TRANSIENT_TAU_LIMIT, &options->load_tau);
}

std::string parse_lattice(std::string_view value, ReportOptions* options) {
    // Unlike --smith this takes no "-": the bounce diagram goes to a named file.
    if (!names_file_ending(value, {".svg", ".png"})) {
        return "--lattice " + quote_value(value) + " is not " + std::string(LATTICE_ALLOWED);
    }
    options->lattice_file = std::string(value);
    return "";
}

std::string parse_worksheet(std::string_view value, ReportOptions* options) {
    options->worksheet_dir = std::string(value);
    return "";
}

std::string parse_problems(std::string_view value, ReportOptions* options) {
    int count = 0;
    // The text is read as typed, without dropping spaces as parse_scale does, and from_chars skips
    // no leading space either, so " 5" is refused.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (error != std::errc() || end != value.data() + value.size() || count < 1 ||
        count > WORKSHEET_PROBLEMS_LIMIT) {
        return "--problems " + quote_value(value) + " is not " + std::string(PROBLEMS_ALLOWED);
    }
    options->problems = count;
    return "";
}

std::string parse_seed(std::string_view value, ReportOptions* options) {
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    // The test for an empty text has to come first, since the next ones read value[0]. One more
    // than the largest seed, 18446744073709551616, makes from_chars report an error instead of
    // wrapping round to 0.
    if (value.empty() || value[0] == '-' || value[0] == '+' || error != std::errc() ||
        end != value.data() + value.size()) {
        return "--seed " + quote_value(value) + " is not " + std::string(SEED_ALLOWED);
    }
    options->seed = seed;
    return "";
}

std::string parse_kinds(std::string_view value, ReportOptions* options) {
    // The list given replaces whatever the options held before, so the kinds are exactly those
    // named.
    options->kinds.clear();
    std::size_t start = 0;
    for (;;) {
        // find gives npos, the largest size_t, when no comma is left, and the minimum turns that
        // into the end of the text. The last item is then cut like the others, and comma ==
        // value.size() ends the loop.
        const std::size_t comma = std::min(value.find(',', start), value.size());
        ExerciseKind kind{};
        if (!exercise_kind_from_name(lower_case(value.substr(start, comma - start)), &kind)) {
            return "--kinds " + quote_value(value) + " is not " + KINDS_ALLOWED;
        }
        // A kind named twice is kept once, at its first place: "stub,gamma,stub" gives stub, then
        // gamma.
        if (std::find(options->kinds.begin(), options->kinds.end(), kind) == options->kinds.end()) {
            options->kinds.push_back(kind);
        }
        if (comma == value.size()) {
            return "";
        }
        start = comma + 1;
    }
}

std::string parse_space(std::string_view value, ReportOptions* options) {
    double cm = 0;
    // Asks for OK where whole_number would settle for anything but NONE, and reads the text with
    // its spaces. The negated range refuses a NaN.
    if (read_whole_number(value, &cm) != NumberRead::OK || !(cm >= 0.0 && cm <= 25.0)) {
        return "--space " + quote_value(value) + " is not " + std::string(SPACE_ALLOWED);
    }
    // "-0" gets through the range test, because -0.0 equals 0.0. It is stored as a plain 0 so that
    // no minus sign can turn up when the height is written out.
    options->space_cm = cm == 0.0 ? 0.0 : cm;
    return "";
}

// True for an http or https address with a host, or a file address: the only
// kinds a printed link may open (never javascript: or data:).
bool page_scheme(std::string_view value) {
    const auto starts = [&](std::string_view prefix) {
        if (value.size() < prefix.size()) {
            return false;
        }
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            const char c = value[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i]) {
                return false;
            }
        }
        return true;
    };
    for (const std::string_view web : {std::string_view("http://"), std::string_view("https://")}) {
        if (starts(web)) {
            return value.size() > web.size() && value[web.size()] != '/';
        }
    }
    return starts("file://");
}

std::string parse_page(std::string_view value, ReportOptions* options) {
    // The length limit, the scheme and the test of each byte are gathered in one flag, so one
    // message covers them all.
    bool plain = value.size() <= 2000 && page_scheme(value);
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        // Anything up to 0x20 is a space or a control character. Quotes and angle brackets are
        // refused because they could end the attribute or the tag that a link stands in.
        plain = plain && byte > 0x20 && byte != 0x7f && c != '"' && c != '<' && c != '>';
    }
    // An address that already has a query or a fragment is refused, so that either can be started
    // afresh by whoever appends to it.
    if (!plain || value.find('?') != std::string_view::npos ||
        value.find('#') != std::string_view::npos) {
        return "--page " + quote_value(value) + " is not " + std::string(PAGE_ALLOWED);
    }
    options->page = std::string(value);
    return "";
}

using ValueParser = std::string (*)(std::string_view, ReportOptions*);

// One row per option that takes a value. Parsing, the test for repeats, the "needs a value"
// message and the lookup by name all run off these rows, so a new option needs a parser and a row.
// It also needs a place in the rules about which options go together, and lines in the help.
struct ValueOption {
    // Serves as the name CLI11 registers and as the key that given() and is_value_option() compare
    // with, dashes included.
    const char* name;
    std::string_view allowed;
    // Called once for each value, never with an empty one. It returns an empty string on success
    // and otherwise the message without the program's name, which failure() adds.
    ValueParser parse;
    bool repeatable = false; // each use adds; others may be given once
};

// The values are parsed in the order of these rows, not in the order typed, so of two bad values
// the one higher up is reported: "--scale x --z0 y" complains about --z0. The allowed texts are
// views of the strings defined above.
const ValueOption VALUE_OPTIONS[] = {
    {"--z0", Z0_ALLOWED, parse_z0},
    {"--load", LOAD_ALLOWED, parse_load_value},
    {"--format", FORMAT_ALLOWED, parse_format},
    {"--screens", DIR_ALLOWED, parse_screens},
    {"--scale", SCALE_ALLOWED, parse_scale},
    {"--name", NAME_ALLOWED, parse_name},
    {"--smith", FILE_ALLOWED, parse_smith},
    {"--vswr", VSWR_ALLOWED, parse_vswr},
    {"--vmin", VMIN_ALLOWED, parse_vmin},
    {"--animate", GIF_ALLOWED, parse_animate},
    {"--match", MATCH_ALLOWED, parse_match},
    {"--at", AT_ALLOWED, parse_at, true},
    {"--worksheet", DIR_ALLOWED, parse_worksheet},
    {"--problems", PROBLEMS_ALLOWED, parse_problems},
    {"--seed", SEED_ALLOWED, parse_seed},
    {"--kinds", KINDS_ALLOWED, parse_kinds},
    {"--page", PAGE_ALLOWED, parse_page},
    {"--transient", TRANSIENT_ALLOWED, parse_transient},
    {"--rg", RG_ALLOWED, parse_rg},
    {"--width", WIDTH_ALLOWED, parse_width},
    {"--until", UNTIL_ALLOWED, parse_until},
    {"--load-c", TAU_ALLOWED, parse_load_c},
    {"--load-l", TAU_ALLOWED, parse_load_l},
    {"--lattice", LATTICE_ALLOWED, parse_lattice},
    {"--space", SPACE_ALLOWED, parse_space},
};

// Starts from a new ParsedArgs, so nothing parsed before the mistake reaches the caller. The
// message should be passed without the program's name, which is put in front here.
ParsedArgs failure(const std::string& message) {
    ParsedArgs parsed;
    parsed.ok = false;
    parsed.error = std::string(PROGRAM) + ": " + message;
    return parsed;
}

std::string see_help() {
    return "; see " + std::string(PROGRAM) + " --help";
}

// Matches the whole argument, so "--load" is found and "--load=50" is not: the second carries its
// value already and needs no joining.
bool is_value_option(std::string_view arg) {
    for (const ValueOption& option : VALUE_OPTIONS) {
        if (arg == option.name) {
            return true;
        }
    }
    return false;
}

// No option starts with "-j" or "-.", so after an option that wants a value
// such an argument is a value ("--load -j50"), never an option. Other values
// that start with a minus ("-50j") are already taken as numbers.
std::vector<std::string> join_minus_values(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // After "--" nothing is an option any more, so the rest is copied untouched, the "--"
            // included, and CLI11 sees the same end of the options.
            out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        if (is_value_option(arg) && i + 1 < args.size()) {
            const std::string& next = args[i + 1];
            // A lone "-" has one character and stays an argument of its own, which leaves "--smith
            // -" as it was typed.
            if (next.size() >= 2 && next[0] == '-' &&
                (next[1] == 'j' || next[1] == 'J' || next[1] == '.')) {
                // The form with an equals sign cannot be mistaken for two options: "--load" and
                // "-j50" become the single argument "--load=-j50". The next index is skipped,
                // since that argument has been used.
                out.push_back(arg + "=" + next);
                ++i;
                continue;
            }
        }
        out.push_back(arg);
    }
    return out;
}

// CLI11 keeps the arguments it could not place; names the first one.
std::string extra_argument_message(const std::vector<std::string>& args,
                                   const std::vector<std::string>& remaining) {
    // Stays at the size of the list when there is no "--", so every argument then counts as
    // standing before the end of the options.
    std::size_t end_of_options = args.size();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") {
            end_of_options = i;
            break;
        }
    }
    // The first left-over argument in command-line order.
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The "--" itself is a separator and is not reported as an argument nobody asked for.
        if (i == end_of_options) {
            continue;
        }
        // CLI11 hands back the texts it could not place but not where they stood, so they are
        // found again by comparing texts. The list passed in must therefore be the joined one that
        // CLI11 was given.
        bool left_over = false;
        for (const std::string& r : remaining) {
            left_over = left_over || r == args[i];
        }
        if (!left_over) {
            continue;
        }
        const std::string& arg = args[i];
        // Before the "--" a dash with something after it is called an unknown option; a lone "-",
        // or anything after the "--", is an unexpected argument.
        if (i < end_of_options && arg.size() > 1 && arg[0] == '-') {
            // Cuts a value off, so "--foo=3" is reported as "--foo". Without an equals sign find
            // gives npos and substr keeps the whole argument.
            const std::size_t equals = arg.find('=');
            return "unknown option " + quote_value(arg.substr(0, equals)) + see_help();
        }
        return "unexpected argument " + quote_value(arg) + see_help();
    }
    // Reached only when none of the left-over texts matches an argument; the message then names
    // none.
    return "unexpected argument" + see_help();
}

// The options of the line switched on go with --transient, and it with a
// load it can drive: R, open or short, with at most one of C and L.
template <typename Given> std::string check_transient(ReportOptions& options, const Given& given) {
    // Runs after all values are parsed, because it compares the load, the element and the source
    // with one another. It returns an empty string when all is well. It is a template so that the
    // caller's lambda can be passed in as it is.
    if (!given("--transient")) {
        for (const char* name :
             {"--rg", "--width", "--until", "--load-c", "--load-l", "--lattice"}) {
            if (given(name)) {
                return std::string(name) + " needs --transient: it sets the line switched on";
            }
        }
        return "";
    }
    for (const char* name : {"--vswr", "--match", "--worksheet"}) {
        if (given(name)) {
            return std::string(name) + " cannot be given with --transient";
        }
    }
    if (given("--load-c") && given("--load-l")) {
        return "--load-c and --load-l cannot both be given: the load has one of them";
    }
    // The test for --transient has been passed by now, so transient_source holds what the user
    // chose and not a default.
    if (given("--width") && options.transient_source != TransientSource::PULSE) {
        return "--width needs --transient pulse: it is the pulse's width";
    }
    // The kind is tested first because an open or a short leaves the reactance unset by the
    // parser. "--load 100" passes and "--load 100+j50" is refused: a fixed reactance belongs to
    // one frequency, while a step or a pulse holds many.
    if (options.load.kind == LOAD_USER && options.load.reactance != 0.0) {
        return "--load with --transient is a resistance, open or short; put a capacitor or "
               "inductor in series with --load-c or --load-l";
    }
    // No current flows into an open end, so a capacitor or inductor in series with it would have
    // no part to play.
    if (options.load.kind == LOAD_OPEN && options.load_element != LoadElement::NONE) {
        return std::string(given("--load-c") ? "--load-c" : "--load-l") +
               " cannot stand in series with an open load; give --load its resistance (0 for none)";
    }
    // The default is the line's own Z0, a matched source. It can be filled in only here, after
    // every value is read, because --z0 may come after --transient on the command line.
    if (!options.rg_given) {
        options.rg = options.char_impedance;
    }
    return "";
}

} // namespace

// Copies the switched-on line out of the options without checking anything. It counts on options
// that parse_report_args has accepted, where check_transient has settled the source resistance.
// How long to follow the waves, options.until, is not part of the setup.
TransientSetup report_transient_setup(const ReportOptions& options) {
    TransientSetup setup;
    setup.z0 = options.char_impedance;
    setup.rg = options.rg;
    setup.load = options.load;
    setup.element = options.load_element;
    setup.tau = options.load_tau;
    setup.source = options.transient_source;
    setup.width = options.width;
    return setup;
}

// The steady-state tables work with one impedance at one frequency, so a capacitor or inductor is
// turned into its reactance at the sine's frequency. Without either element the options come back
// unchanged.
ReportOptions transient_tables_options(const ReportOptions& options) {
    ReportOptions line = options;
    if (options.load_element == LoadElement::NONE) {
        return line;
    }
    const double two_pi = 6.283185307179586;
    const double z0 = options.char_impedance;
    // A short counts as 0 ohms in series with the element. An open load does not arrive here with
    // an element, since check_transient refuses that pair.
    line.load.resistance = options.load.kind == LOAD_USER ? options.load.resistance : 0.0;
    line.load.kind = LOAD_USER;
    // The sine's period is the line delay T, so w = 2 pi / T. With tau = Z0 C / T the capacitor
    // gives -1/(wC) = -Z0 / (2 pi tau); with tau = L / (Z0 T) the inductor gives wL = 2 pi tau Z0.
    // For Z0 = 50 and tau = 1 that is about -7.96 and 314.16 ohms.
    line.load.reactance = options.load_element == LoadElement::CAPACITOR
                              ? -z0 / (two_pi * options.load_tau)
                              : two_pi * options.load_tau * z0;
    return line;
}

std::string shown_value(std::string_view value, std::size_t limit) {
    return shown_text(value, limit);
}

// The order of the steps decides which message the user sees: first what CLI11 cannot place, then
// the values one by one, then the options that do not go together, and last the options that need
// a file. One message is returned however many mistakes there are.
ParsedArgs parse_report_args(const std::vector<std::string>& args) {
    ParsedArgs parsed;
    CLI::App app{"", std::string(PROGRAM)};
    app.set_help_flag(); // help and version are ours, printed by the caller
    // CLI11 writes the flags through references to these variables, so they must outlive the call
    // to app.parse.
    bool help = false;
    bool version = false;
    // Without disable_flag_override CLI11 would take "--help=false" as a way to set the flag. With
    // it such a use is a parse error, which the second handler below puts into words.
    app.add_flag("-h,--help", help)->disable_flag_override();
    app.add_flag("--version", version)->disable_flag_override();
    bool contrast = false;
    // The option's pointer is kept for its count(): the bool is true after one use or three, and a
    // repeat is to be refused.
    CLI::Option* contrast_flag = app.add_flag("--contrast", contrast)->disable_flag_override();
    bool hide_answers = false;
    CLI::Option* hide_flag = app.add_flag("--hide-answers", hide_answers)->disable_flag_override();
    bool chart = false;
    CLI::Option* chart_flag = app.add_flag("--chart", chart)->disable_flag_override();
    // One list of raw texts per row of VALUE_OPTIONS, and the pointers below run in parallel:
    // index i means the same option in all three arrays.
    std::vector<std::string> values[std::size(VALUE_OPTIONS)];
    CLI::Option* options[std::size(VALUE_OPTIONS)];
    for (std::size_t i = 0; i < std::size(VALUE_OPTIONS); ++i) {
        // At most one value per use, and none that looks like an option: a
        // use without one leaves an empty value, reported below.
        options[i] = app.add_option(VALUE_OPTIONS[i].name, values[i])
                         ->expected(0, 1)
                         ->allow_extra_args(false)
                         ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }

    const std::vector<std::string> joined = join_minus_values(args);
    try {
        // CLI11 expects a vector of arguments last one first and without the program's name, hence
        // the reverse iterators.
        app.parse(std::vector<std::string>(joined.rbegin(), joined.rend()));
    } catch (const CLI::ExtrasError&) {
        // ExtrasError is itself a ParseError, so its handler has to stand before the general one
        // or it would never be reached.
        return failure(extra_argument_message(joined, app.remaining()));
    } catch (const CLI::ParseError& error) {
        // Looks for a flag that was given a value, to say so plainly: "--chart=yes" gives --chart
        // takes no value, got "yes". The search ends at "--", since what follows is not an option.
        for (const std::string& arg : joined) {
            if (arg == "--") {
                break;
            }
            for (const char* flag :
                 {"--help", "--version", "--contrast", "--hide-answers", "--chart"}) {
                if (arg.starts_with(std::string(flag) + "=")) {
                    return failure(std::string(flag) + " takes no value, got " +
                                   quote_value(arg.substr(arg.find('=') + 1)));
                }
            }
        }
        // Anything else CLI11 found is told in its own words, shown with a limit of 200.
        return failure(shown_value(error.what(), 200) + see_help());
    }

    for (std::size_t i = 0; i < std::size(VALUE_OPTIONS); ++i) {
        const ValueOption& option = VALUE_OPTIONS[i];
        // Refused rather than letting the last use win, so "--z0 50 --z0 75" is an error. --at is
        // the one row marked repeatable, and its parser adds to the list on every use.
        if (options[i]->count() > 1 && !option.repeatable) {
            return failure(std::string(option.name) + " is given more than once");
        }
        for (const std::string& value : values[i]) {
            // An option written without a value was given an empty text by CLI11. It is caught
            // here once for all options, so the parsers need no test of their own.
            if (value.empty()) {
                return failure(std::string(option.name) +
                               " needs a value: " + std::string(option.allowed));
            }
            const std::string message = option.parse(value, &parsed.options);
            if (!message.empty()) {
                return failure(message);
            }
        }
    }
    // A slotted-line measurement gives the load, so it needs both figures
    // and takes the place of --load.
    const auto given = [&](std::string_view name) {
        // Tells whether an option was typed at all, even if its value equals the default. A name
        // that is not in the table gives false, so a misspelt name in the checks below would
        // switch its rule off without any sign.
        for (std::size_t i = 0; i < std::size(VALUE_OPTIONS); ++i) {
            if (name == VALUE_OPTIONS[i].name) {
                return options[i]->count() > 0;
            }
        }
        return false;
    };
    // True when exactly one of the two was given; the message then names the one present and the
    // one lacking.
    if (given("--vswr") != given("--vmin")) {
        return failure(
            std::string(given("--vswr") ? "--vswr needs --vmin" : "--vmin needs --vswr") +
            ": the measured VSWR and the first voltage minimum go together");
    }
    // The test above has made sure that --vmin came with it, so one of the pair is enough to ask
    // about.
    parsed.options.measured = given("--vswr");
    if (parsed.options.measured && given("--load")) {
        return failure("--load cannot be given with --vswr and --vmin, which give the load");
    }
    // A worksheet makes its own problems: the line's options have no place
    // beside it, and its own options do nothing without it.
    if (given("--worksheet")) {
        // Lists what is allowed beside --worksheet, so a new row in the table is refused here
        // until it is added. --contrast is a flag and has no row; it is turned down further on,
        // because no option that writes pictures can be given with a worksheet.
        for (const ValueOption& option : VALUE_OPTIONS) {
            const std::string_view name = option.name;
            if (given(name) && name != "--worksheet" && name != "--problems" && name != "--seed" &&
                name != "--kinds" && name != "--page" && name != "--space") {
                return failure(std::string(name) +
                               " cannot be given with --worksheet, which makes its own problems");
            }
        }
    } else {
        // The other direction: options that only shape a worksheet are refused without one, so a
        // forgotten --worksheet is noticed and not passed over in silence.
        for (const char* name : {"--problems", "--seed", "--kinds", "--page", "--space"}) {
            if (given(name)) {
                return failure(std::string(name) + " does nothing without --worksheet");
            }
        }
        if (hide_answers) {
            return failure("--hide-answers does nothing without --worksheet");
        }
        if (chart) {
            return failure("--chart does nothing without --worksheet");
        }
    }
    // A repeated flag leaves the bool just as a single use does, so the count is what shows it.
    if (chart_flag->count() > 1) {
        return failure("--chart is given more than once");
    }
    parsed.options.chart = chart;
    if (hide_flag->count() > 1) {
        return failure("--hide-answers is given more than once");
    }
    parsed.options.hide_answers = hide_answers;
    // Must come after the loop over the values, since it reads the load and the source they set.
    // It also fills in the source resistance, so it is more than a check.
    const std::string transient_error = check_transient(parsed.options, given);
    if (!transient_error.empty()) {
        return failure(transient_error);
    }
    parsed.options.show_help = help;
    parsed.options.show_version = version;
    // Help and version end the work before the checks on files: "--help --scale 2" shows the help
    // although no picture is asked for. A value that cannot be read, as in "--help --scale 9", has
    // already failed by then.
    if (help || version) {
        return parsed;
    }
    // Options that only shape a file are refused without the file.
    const bool files =
        given("--screens") || given("--smith") || given("--animate") || given("--lattice");
    // Checked by whether the option was typed, not by its value, so even "--scale" with the
    // default size is refused when there is no picture to size.
    if (given("--scale") && !files) {
        return failure("--scale needs --screens, --smith, --animate or --lattice: it sets the "
                       "size of their pictures");
    }
    if (contrast && !files) {
        return failure("--contrast needs --screens, --smith, --animate or --lattice: it sets the "
                       "colours of their pictures");
    }
    parsed.options.contrast = contrast;
    if (contrast_flag->count() > 1) {
        return failure("--contrast is given more than once");
    }
    if (given("--name") && !given("--screens")) {
        return failure("--name needs --screens: it names the screen files");
    }
    // Only a --format that was typed clashes. Without one prints_table is false, because
    // smith_file is not empty, and the SVG has standard output to itself.
    if (parsed.options.smith_file == "-" && parsed.options.format_given) {
        return failure("--smith - and --format cannot both write to standard output");
    }
    return parsed;
}

bool smith_to_stdout(const ReportOptions& options) {
    return options.smith_file == "-";
}

// A typed --format always asks for the table; otherwise it is printed only when no option that
// writes a file was given. "--smith -" counts as a file here, which keeps the table out of the
// SVG. --at and --match have no say in this.
bool prints_table(const ReportOptions& options) {
    return options.format_given || (options.screens_dir.empty() && options.smith_file.empty() &&
                                    options.animate_file.empty() && options.worksheet_dir.empty() &&
                                    options.lattice_file.empty());
}

std::string report_usage() {
    return "Usage: vantorel-report [--z0 OHMS] [--load LOAD] [--format text|csv|json]\n"
           "                      [--screens DIR [--scale N] [--name PREFIX]] [--smith FILE]\n"
           "                      [--animate FILE.gif] [--contrast] [--match METHOD]\n"
           "                      [--at D[,D...]]...\n"
           "       vantorel-report [--z0 OHMS] --vswr S --vmin D [options as above]\n"
           "       vantorel-report --transient step|pulse|sine [--rg OHMS] [--width W]\n"
           "                      [--until T] [--load R|open|short] [--load-c TAU|--load-l TAU]\n"
           "                      [--lattice FILE] [--animate FILE.gif] [options as above]\n"
           "       vantorel-report --worksheet DIR [--problems N] [--seed S] [--kinds LIST]\n"
           "                      [--page URL] [--hide-answers] [--space CM] [--chart]\n"
           "\n"
           "Analyses a lossless line one wavelength long that ends in a load, at nine\n"
           "points an eighth of a wavelength apart (point 8 at the load, point 0 one\n"
           "wavelength from it). It prints the program's own figures, as its screens\n"
           "draw them, beside exact figures worked out in double precision from the\n"
           "lossless-line formulas.\n"
           "\n"
           "  --z0 OHMS        characteristic impedance, 1 to 32767 ohms (default 50)\n"
           "  --load LOAD      open, short, or R+jX: R from 0 to 32767 and X from -32767\n"
           "                   to 32767 ohms, j before or after the number, decimals and\n"
           "                   exponents allowed: 100+j50, 100+50j, 30.5, j50, -j50, 1e3,\n"
           "                   2.5e1-j1e1; or |Z|@degrees (111.8@26.57); spaces only\n"
           "                   beside a sign or j (\"100 - j 50\"); pasted text reads\n"
           "                   the same (U+2212 minus, a trailing ohm sign, 100\u2220-30\u00b0,\n"
           "                   1.5\u00d710\u00b3); a part other than 0 at least 1e-30\n"
           "                   (default 50+j0; 0 is a short)\n"
           "  --format FORMAT  text (default), csv (one row per point) or json\n"
           "  --screens DIR    write the four result screens as PNG files into DIR\n"
           "                   (created if missing); replaces all four or none\n"
           "  --scale N        the pictures' size: screen pixels are N x N pixels in the\n"
           "                   PNG files and the GIF, the Smith chart N times 520\n"
           "                   pixels, the bounce diagram N times 640; 1 to 8 (with\n"
           "                   --screens, --smith, --animate or --lattice)\n"
           "  --name PREFIX    screen files are PREFIX-1.png to PREFIX-4.png\n"
           "                   (default screen; with --screens)\n"
           "  --smith FILE     write a Smith chart of the line: SVG when FILE ends in\n"
           "                   .svg, PNG when it ends in .png; - writes the SVG on\n"
           "                   standard output (then without --format); it shows the\n"
           "                   constant-VSWR circle, and a scale of wavelengths toward\n"
           "                   the generator inside the rim\n"
           "  --animate FILE   write the line in motion over one period as a looping GIF\n"
           "                   (16 colours, 48 frames, 1.92 s; size set by --scale):\n"
           "                   the voltage and current along the line, the incident\n"
           "                   and reflected waves, the envelope, the turning phasors;\n"
           "                   each frame after the first holds only what changes\n"
           "  --contrast       draw the screens, the Smith chart, the GIF and the bounce\n"
           "                   diagram in the projector palette: brighter colours on\n"
           "                   black that stand out on a projector (with --screens,\n"
           "                   --smith, --animate or --lattice)\n"
           "  --vswr S         a slotted-line measurement: the standing-wave ratio, 1 or\n"
           "                   more, or inf for total reflection (with --vmin)\n"
           "  --vmin D         where the first voltage minimum lies, D wavelengths from\n"
           "                   the load, 0 <= D < 0.5 (with --vswr). The load is found\n"
           "                   from Z0, S and D and printed in ohms, with the steps;\n"
           "                   the tables are for it rounded to what the program's\n"
           "                   questions take (whole ohms, R from 1), as the text says.\n"
           "                   With --format csv or json only the tables are printed.\n"
           "  --match METHOD   work out how to match the line to its load, with the steps\n"
           "                   (normalise, rotate toward the generator, cancel, the\n"
           "                   stub's length) and the check that the generator sees Z0:\n"
           "                   stub (a stub across the line where y = 1 + jb),\n"
           "                   series-stub (a stub in series where z = 1 + jx) or\n"
           "                   quarter-wave (a quarter-wave section of Z1 = sqrt(Z0 R)\n"
           "                   at the first voltage maximum and minimum). Both solutions\n"
           "                   within half a wavelength of the load, and for a stub both\n"
           "                   a short- and an open-circuited length, all in wavelengths\n"
           "                   to 12 significant digits. An open, a short or a pure\n"
           "                   reactance cannot be matched, a load of Z0 needs nothing:\n"
           "                   both are said, with status 0. With --vswr and --vmin the\n"
           "                   exact measured load is matched. With --smith the chart\n"
           "                   shows the match too, and --animate the line matched by\n"
           "                   the first solution: the load's standing wave up to the\n"
           "                   stub or section, a travelling wave beyond it.\n"
           "  --at D           the exact line D wavelengths from the load, D >= 0: the\n"
           "                   total voltage and current against the incident wave\n"
           "                   there, the impedance toward the load, Gamma, and the\n"
           "                   Smith chart's wavelengths-toward-generator reading, to\n"
           "                   12 significant digits; a comma list (--at 0.1,0.3),\n"
           "                   and it may be given more than once. D is reduced\n"
           "                   modulo half a wavelength from its decimal text,\n"
           "                   exactly, and written back with every digit: at most\n"
           "                   30 significant (1000000000000000.3 is 0.3 on); one\n"
           "                   below 1e-30 is 0\n"
           "  --transient SRC  switch the line on: a unit source, step, pulse (--width)\n"
           "                   or sine (period T, the time a wave takes along the line,\n"
           "                   which is one wavelength long), from t = 0 through --rg\n"
           "                   into the load. Adds the bounce series (each wave's start,\n"
           "                   direction, voltage and current), the voltage and current\n"
           "                   at the nine points every 0.05 T, a step's final value,\n"
           "                   and for a sine the nine phasors after each round trip\n"
           "                   and their steady state. The tables show the load at the\n"
           "                   sine's frequency (R - j/(wC) or R + jwL).\n"
           "  --rg OHMS        the source's resistance, 0 to 32767 ohms (default Z0)\n"
           "  --width W        the pulse's width in line delays T, 0 < W <= 200\n"
           "                   (default 1; with --transient pulse)\n"
           "  --until T        how long, in line delays, 0 < T <= 200 (default: until\n"
           "                   the echoes stay below 1e-3 of the first wave, at most 200)\n"
           "  --load-c TAU     a capacitor in series with --load's resistance (0 for\n"
           "                   none), given by its time constant against Z0 in line\n"
           "                   delays, TAU = Z0 C / T, 0.001 to 1000\n"
           "  --load-l TAU     an inductor in series, TAU = L / (Z0 T), 0.001 to 1000\n"
           "  --lattice FILE   write the bounce diagram: SVG when FILE ends in .svg,\n"
           "                   PNG when in .png; the line across, time down, each wave\n"
           "                   labelled with its voltage, both ends' reflection\n"
           "                   coefficients. With --transient, --animate writes the\n"
           "                   voltage along the line as the echoes arrive, a sine's\n"
           "                   steady-state envelope faint behind it\n"
           "  --worksheet DIR  write a worksheet of problems on the line into DIR\n"
           "                   (created if missing): worksheet.html to print and hand\n"
           "                   out, answers.html with the worked answers, answers.json;\n"
           "                   all three or none. Each problem links to the page's\n"
           "                   exercise mode, which checks a student's steps\n"
           "  --problems N     how many problems, 1 to 100 (default 10)\n"
           "  --seed S         a whole number; the same seed gives the same sheet\n"
           "                   (default 1)\n"
           "  --kinds LIST     the kinds of problem, a comma list of gamma,\n"
           "                   input-impedance, voltage-minimum, slotted-line, stub,\n"
           "                   quarter-wave, bounce (default all, mixed)\n"
           "  --page URL       the page the sheet's links open, an http, https or file\n"
           "                   address (default https://vantorel.github.io/)\n"
           "  --hide-answers   every link of the sheet asks the page to hide the\n"
           "                   answers (answers=hidden) until each step is checked\n"
           "  --space CM       the height of each problem's work space, 0 to 25 cm\n"
           "                   (default 3)\n"
           "  --chart          a blank Smith chart beside each problem's work space\n"
           "  -h, --help       show this help\n"
           "  --version        show the version\n"
           "\n"
           "With --screens, --smith, --animate or --lattice the table is printed only if\n"
           "--format is given.\n"
           "Options may be written --name=VALUE; -- ends the options. A value that\n"
           "starts with a minus may follow its option (--load -j50).\n"
           "\n"
           "Text: the exact block gives the reflection coefficient (magnitude, angle\n"
           "in (-180, 180] degrees), VSWR, return and mismatch loss in dB, and the\n"
           "voltage minima and maxima in wavelengths from the load. The program's\n"
           "tables give each phasor as pixels @ degrees [plotted values], the\n"
           "impedance scaled for drawing and, beside it, the exact impedance in ohms;\n"
           "a scaled magnitude 32760, marked *, is the program's infinite.\n"
           "\n"
           "Numbers have at most 12 significant digits, in exponent form when\n"
           "larger (5e+31). Distances along the line are wavelengths from the load,\n"
           "the first minimum or maximum in [0, 0.5), the second half a wavelength on.\n"
           "\n"
           "CSV columns, one row per point. A cell holds a number; inf where the value\n"
           "is infinite; none where there is none (a matched line's minima and\n"
           "maxima); and is empty where the value does not apply (the reactance of\n"
           "an open or of an infinite impedance):\n"
           "  position, eighths_from_load     the point, 0 to 8, and its distance\n"
           "  z0_ohms, load, load_r_ohms, load_x_ohms   the line and load of the\n"
           "                                  tables (a short is 0 and 0, an open inf)\n"
           "  measured_vswr, measured_vmin_wl, measured_load, measured_load_r_ohms,\n"
           "  measured_load_x_ohms            with --vswr and --vmin only: S, D and\n"
           "                                  the exact load found from them\n"
           "  ROW_magnitude, ROW_angle        the program's phasors in pixels and\n"
           "                                  degrees, ROW one of v_incident,\n"
           "                                  v_reflected, v_total, i_incident,\n"
           "                                  i_reflected, i_total, impedance (scaled)\n"
           "  plot_ROW_magnitude, plot_ROW_angle   the whole numbers the screens plot\n"
           "  impedance_infinite              1 where the program's impedance is its\n"
           "                                  infinite, magnitude 32760, else 0\n"
           "  exact_gamma_magnitude, exact_gamma_angle_deg   reflection at the load\n"
           "  exact_vswr, exact_return_loss_db, exact_mismatch_loss_db\n"
           "  exact_vmin1_wl, exact_vmin2_wl, exact_vmax1_wl, exact_vmax2_wl\n"
           "                                  voltage minima and maxima, wavelengths\n"
           "                                  from the load\n"
           "  exact_zin_r_ohms, exact_zin_x_ohms   impedance toward the load\n"
           "  with --match, the same on every row: match_method, match_outcome (solved,\n"
           "  already-matched, cannot-match or too-near-total-reflection, where the\n"
           "  load is too close to total reflection for its match to check as Z0\n"
           "  within 1e-6; only solved fills the rest), then for N = 1 and 2, for a stub:\n"
           "  matchN_distance_wl, matchN_line_imag (b or x), matchN_short_stub_wl,\n"
           "  matchN_open_stub_wl, matchN_check_short_r_ohms, matchN_check_short_x_ohms,\n"
           "  matchN_check_open_r_ohms, matchN_check_open_x_ohms; for a quarter-wave\n"
           "  section: matchN_distance_wl, matchN_at (maximum or minimum), matchN_r_ohms,\n"
           "  matchN_z1_ohms, matchN_check_r_ohms, matchN_check_x_ohms\n"
           "With --at a blank line and a second table follow, one row per distance:\n"
           "  at_wavelengths_from_load        the distance asked for\n"
           "  v_total_magnitude, v_total_angle_deg, i_total_magnitude,\n"
           "  i_total_angle_deg               against the incident wave there\n"
           "  zin_r_ohms, zin_x_ohms          impedance toward the load (inf and\n"
           "                                  empty where it is infinite)\n"
           "  gamma_magnitude, gamma_angle_deg   reflection coefficient there\n"
           "  wavelengths_toward_generator    the chart's reading, 0 to 0.5 (none on\n"
           "                                  a matched line, at the chart's centre)\n"
           "JSON holds the same under \"exact\", the program's tables beside it, with\n"
           "--vswr and --vmin the measurement under \"measurement\", with --match the\n"
           "match under \"match\", and with --at one object per distance under \"at\".\n"
           "A number is always a number: null where it is infinite, [] where there\n"
           "is none (a matched line's minima), left out where it does not apply (an\n"
           "open's x_ohms, a matched line's wavelengths_toward_generator). Each\n"
           "impedance entry of the program's tables says whether it is the\n"
           "program's infinite (\"infinite\": true; magnitude 32760).\n"
           "\n"
           "Exit status: 0 done, 1 a file or standard output could not be written,\n"
           "2 bad usage (one line on standard error).\n";
}

std::string report_version() {
    // PROGRAM is a string_view, so it is made a std::string first; each following + then appends
    // to that string.
    return std::string(PROGRAM) + " " + VANTOREL_VERSION + "\n" + VANTOREL_COPYRIGHT + "\n";
}

} // namespace vantorel
