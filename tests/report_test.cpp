// vantorel-report: its arguments, its three formats, its figures against the
// textbook lossless-line formulas, and the real program's exit status.
#include "apps/report/report_args.h"
#include "apps/report/report_format.h"
#include "apps/report/report_values.h"
#include "figures/shown_text.h"
#include "model/analysis.h"
#include "model/exact_line.h"
#include "model/line_state.h"
#include "model/polar.h"
#include "model/slotted_line.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace vantorel {
namespace {

// A strict JSON reader, enough to check that the output is valid and to read
// values back from it.
struct Json {
    // A boolean keeps its value in number, 1 for true and 0 for false. NUL is the starting kind,
    // so a value that was not filled in looks like null.
    enum Kind { NUL, BOOLEAN, NUMBER, STRING, ARRAY, OBJECT } kind = NUL;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    // keys[i] belongs to items[i], so the two must grow together. An array leaves keys empty.
    std::vector<std::string> keys; // of an object, with values in items
    // Searches in order, so the first of two equal keys is found. A missing key records a test
    // failure without stopping the test and returns a shared null value, which lets a chained
    // lookup such as json["exact"]["vswr"] go on; each further missing level adds its own failure.
    const Json& operator[](const std::string& key) const {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                return items[i];
            }
        }
        static const Json missing;
        ADD_FAILURE() << "no member " << key;
        return missing;
    }
    // at() throws when the index is past the end, which ends the test with an exception instead of
    // reading beyond the array.
    const Json& operator[](std::size_t index) const { return items.at(index); }
};

// A recursive-descent reader. Each helper starts at pos_, moves it past what it has taken and
// returns false on bad input, upon which the whole read is given up. The position is not put back
// after a failure except by literal(), and it is not reset between reads, so a reader serves for
// one text.
class JsonReader {
  public:
    // Only a reference is kept, so the text must outlive the reader. JsonReader(bad).read(&json)
    // meets this although bad is a char pointer: the string made from it lives to the end of the
    // full expression.
    explicit JsonReader(const std::string& text) : text_(text) {}

    // False on any departure from the grammar, including trailing text.
    bool read(Json* out) {
        // On failure *out may hold the part read so far, so callers use it only after true.
        if (!value(out)) {
            return false;
        }
        // Blanks may follow the value but nothing else may: "{} {}" stops at the second brace,
        // short of the end, and is refused.
        blanks();
        return pos_ == text_.size();
    }

  private:
    // Just the four blanks JSON allows; isspace would also let vertical tabs and form feeds
    // through.
    void blanks() {
        while (pos_ < text_.size() &&
               std::string(" \t\r\n").find(text_[pos_]) != std::string::npos) {
            ++pos_;
        }
    }
    // Leaves pos_ alone on a mismatch, so value() can try one word after another at the same
    // place. Text shorter than the word does not match. What follows the word is not looked at
    // here: the x of "nullx" is refused by the caller, which expects a separator or the end.
    bool literal(const char* word) {
        const std::string w(word);
        if (text_.compare(pos_, w.size(), w) != 0) {
            return false;
        }
        pos_ += w.size();
        return true;
    }
    // True only if at least one digit was taken, which is how "1." and "[-]" are refused. The cast
    // is needed because isdigit is undefined for negative char values.
    bool digits() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            ++pos_;
        }
        return pos_ > start;
    }
    // Reads sign, whole part, fraction and exponent by the JSON grammar. value() has already
    // checked that a character is there, so text_[pos_] may be read at once.
    bool number(Json* out) {
        const std::size_t start = pos_;
        if (text_[pos_] == '-') {
            ++pos_;
        }
        // A leading zero is the entire whole part. In "[01]" the 0 is taken as the number, and the
        // array then finds 1 where it wants a comma or a bracket.
        if (pos_ < text_.size() && text_[pos_] == '0') {
            ++pos_;
        } else if (!digits()) {
            return false;
        }
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (!digits()) {
                return false;
            }
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
                ++pos_;
            }
            if (!digits()) {
                return false;
            }
        }
        out->kind = Json::NUMBER;
        // strtod sees only the slice that passed the grammar, since by itself it would accept
        // "inf", "nan" and hexadecimal. For "-0.5e+3" it gets the whole text and gives -500.
        out->number = std::strtod(text_.substr(start, pos_ - start).c_str(), nullptr);
        return true;
    }
    // Needs pos_ to be inside the text, which both callers check. The characters are appended to
    // *out without the quotes.
    bool string(std::string* out) {
        if (text_[pos_] != '"') {
            return false;
        }
        ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            const char c = text_[pos_++];
            // JSON forbids raw control characters within a string, so a newline that was not
            // escaped makes the output invalid.
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            if (c == '\\') {
                if (pos_ >= text_.size() ||
                    std::string("\"\\/bfnrt").find(text_[pos_]) == std::string::npos) {
                    return false; // \u escapes are never written
                }
                out->push_back(text_[pos_++]);
            } else {
                out->push_back(c);
            }
        }
        // The loop also ends when the text runs out, so a string without its closing quote, such
        // as "\"open", is caught here.
        if (pos_ >= text_.size()) {
            return false;
        }
        ++pos_;
        return true;
    }
    // Chooses the kind by the first character after blanks and calls itself for members and items,
    // so nesting uses the call stack. It appends to *out without clearing it, so it has to be
    // given a fresh Json, as it is by read()'s callers and by the loops below.
    bool value(Json* out) {
        blanks();
        if (pos_ >= text_.size()) {
            return false;
        }
        const char c = text_[pos_];
        if (c == '{') {
            ++pos_;
            out->kind = Json::OBJECT;
            blanks();
            // The empty object is settled before the loop, because the loop demands a key each
            // time round. That demand is also what refuses a comma before the closing brace.
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                return true;
            }
            while (true) {
                blanks();
                std::string key;
                Json member;
                if (pos_ >= text_.size() || !string(&key)) {
                    return false;
                }
                blanks();
                // The checks run from left to right: the end of the text is tested first, then the
                // colon is taken, and only then is the member read behind it.
                if (pos_ >= text_.size() || text_[pos_++] != ':' || !value(&member)) {
                    return false;
                }
                // Key and member are stored only once both have been read, so keys and items keep
                // the same length even when a later member fails.
                out->keys.push_back(std::move(key));
                out->items.push_back(std::move(member));
                blanks();
                if (pos_ >= text_.size()) {
                    return false;
                }
                if (text_[pos_] == '}') {
                    ++pos_;
                    return true;
                }
                if (text_[pos_++] != ',') {
                    return false;
                }
            }
        }
        if (c == '[') {
            ++pos_;
            out->kind = Json::ARRAY;
            blanks();
            // As with objects, only an array with nothing in it may close here. In "[1, 2,]" the
            // loop asks for a value after the last comma, finds the bracket and fails.
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return true;
            }
            while (true) {
                Json item;
                if (!value(&item)) {
                    return false;
                }
                out->items.push_back(std::move(item));
                blanks();
                if (pos_ >= text_.size()) {
                    return false;
                }
                if (text_[pos_] == ']') {
                    ++pos_;
                    return true;
                }
                if (text_[pos_++] != ',') {
                    return false;
                }
            }
        }
        if (c == '"') {
            out->kind = Json::STRING;
            return string(&out->text);
        }
        // The three words are tried in turn; each failed try leaves the position as it was.
        if (literal("true")) {
            out->kind = Json::BOOLEAN;
            out->number = 1;
            return true;
        }
        if (literal("false")) {
            // number is still 0 from the fresh Json, which stands for false.
            out->kind = Json::BOOLEAN;
            return true;
        }
        if (literal("null")) {
            out->kind = Json::NUL;
            return true;
        }
        // Whatever is left must be a number. NaN and inf end up here and fail, as neither begins
        // with a digit or a minus sign.
        return number(out);
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

// Builds options without going through the parser. The default load of 50 ohms without reactance,
// shown as text, is what the parser gives for an empty command line. All inputs are whole numbers
// here, as from the dialogue.
ReportOptions options_for(int z0, std::int16_t kind, int r = 50, int x = 0,
                          ReportFormat format = ReportFormat::TEXT) {
    ReportOptions options;
    options.char_impedance = z0;
    options.load.kind = kind;
    options.load.resistance = r;
    options.load.reactance = x;
    options.format = format;
    return options;
}

// Splits at newlines and drops them. A newline at the very end adds no extra empty line, while an
// empty line in the middle is kept.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Compares whole lines, so column widths, the spacing between figures and trailing blanks all
// count; a search within the text would let a wrongly aligned row pass.
bool has_line(const std::string& text, const std::string& line) {
    for (const std::string& candidate : lines_of(text)) {
        if (candidate == line) {
            return true;
        }
    }
    return false;
}

// Every separator splits; quotes have no special meaning.
std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) {
        fields.push_back(field);
    }
    // getline gives nothing after a final separator, so "a,b," would come out as two fields. The
    // empty third is added by hand, since a CSV row whose last cell is empty must still have as
    // many fields as the header.
    if (!line.empty() && line.back() == separator) {
        fields.emplace_back();
    }
    return fields;
}

// ---- Arguments ----

TEST(ReportArgs, GoodInvocations) {
    // The expected numbers are compared exactly, which works because fractions such as 30.5, 93.5
    // and 0.25 have exact binary forms. Resistance and reactance are compared for LOAD_USER alone,
    // so the 50 and 0 beside an open or a short are only fillers.
    const struct {
        std::vector<std::string> args;
        double z0;
        std::int16_t kind;
        double r, x;
        ReportFormat format;
    } cases[] = {
        {{}, 50, LOAD_USER, 50, 0, ReportFormat::TEXT},
        {{"--z0", "75"}, 75, LOAD_USER, 50, 0, ReportFormat::TEXT},
        {{"--z0=32767", "--load=1"}, 32767, LOAD_USER, 1, 0, ReportFormat::TEXT},
        {{"--z0", "1", "--load", "1+j32767"}, 1, LOAD_USER, 1, 32767, ReportFormat::TEXT},
        {{"--load", "100+j50"}, 50, LOAD_USER, 100, 50, ReportFormat::TEXT},
        {{"--load", "100-j50"}, 50, LOAD_USER, 100, -50, ReportFormat::TEXT},
        {{"--load", "32767-j32767"}, 50, LOAD_USER, 32767, -32767, ReportFormat::TEXT},
        {{"--load", "75-j0"}, 50, LOAD_USER, 75, 0, ReportFormat::TEXT},
        {{"--load", "open"}, 50, LOAD_OPEN, 50, 0, ReportFormat::TEXT},
        {{"--load", "SHORT"}, 50, LOAD_SHORT, 50, 0, ReportFormat::TEXT},
        {{"--format", "csv"}, 50, LOAD_USER, 50, 0, ReportFormat::CSV},
        {{"--format=json", "--load", "short"}, 50, LOAD_SHORT, 50, 0, ReportFormat::JSON},
        // As people write loads: j after the number, spaces, decimals, R = 0.
        {{"--load", "100+50j"}, 50, LOAD_USER, 100, 50, ReportFormat::TEXT},
        {{"--load", "100 + j50"}, 50, LOAD_USER, 100, 50, ReportFormat::TEXT},
        {{"--load", " 100 - 50J "}, 50, LOAD_USER, 100, -50, ReportFormat::TEXT},
        {{"--load", "30.5-j40"}, 50, LOAD_USER, 30.5, -40, ReportFormat::TEXT},
        {{"--load", ".25+j.5"}, 50, LOAD_USER, 0.25, 0.5, ReportFormat::TEXT},
        {{"--load", "j50"}, 50, LOAD_USER, 0, 50, ReportFormat::TEXT},
        {{"--load", "-j50"}, 50, LOAD_USER, 0, -50, ReportFormat::TEXT},
        {{"--load", "-50j"}, 50, LOAD_USER, 0, -50, ReportFormat::TEXT},
        {{"--load", "0+j50"}, 50, LOAD_USER, 0, 50, ReportFormat::TEXT},
        {{"--load=-j50"}, 50, LOAD_USER, 0, -50, ReportFormat::TEXT},
        {{"--load", "j50+100"}, 50, LOAD_USER, 100, 50, ReportFormat::TEXT},
        {{"--load", "0"}, 50, LOAD_SHORT, 50, 0, ReportFormat::TEXT}, // zero ohms
        {{"--load", "2.5e1-j1e1", "--z0", "1e2"}, 100, LOAD_USER, 25, -10, ReportFormat::TEXT},
        {{"--load", "Open"}, 50, LOAD_OPEN, 50, 0, ReportFormat::TEXT},
        {{"--z0", "93.5", "--format", "CSV"}, 93.5, LOAD_USER, 50, 0, ReportFormat::CSV},
        {{"--format", "Json", "--"}, 50, LOAD_USER, 50, 0, ReportFormat::JSON},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& arg : c.args) {
            joined += arg + " ";
        }
        SCOPED_TRACE(joined);
        const ParsedArgs parsed = parse_report_args(c.args);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.options.char_impedance, c.z0);
        EXPECT_EQ(parsed.options.load.kind, c.kind);
        if (c.kind == LOAD_USER) {
            EXPECT_EQ(parsed.options.load.resistance, c.r);
            EXPECT_EQ(parsed.options.load.reactance, c.x);
            // Minus zero equals zero in the comparison above, so its sign is looked at separately.
            // "75-j0" must give plain zero, or the sign could turn up in printed text.
            EXPECT_FALSE(std::signbit(parsed.options.load.reactance) &&
                         parsed.options.load.reactance == 0);
        }
        EXPECT_EQ(parsed.options.format, c.format);
        EXPECT_FALSE(parsed.options.show_help);
        EXPECT_FALSE(parsed.options.show_version);
        // None of these cases asks for a file, so the table is what the program prints.
        EXPECT_TRUE(prints_table(parsed.options));
    }
    EXPECT_TRUE(parse_report_args({"--help"}).options.show_help);
    EXPECT_TRUE(parse_report_args({"-h"}).options.show_help);
    EXPECT_TRUE(parse_report_args({"--version"}).options.show_version);

    const ParsedArgs files = parse_report_args(
        {"--screens", "out", "--scale", "3", "--name", "slide", "--smith", "chart.png"});
    ASSERT_TRUE(files.ok) << files.error;
    EXPECT_EQ(files.options.screens_dir, "out");
    EXPECT_EQ(files.options.scale, 3);
    EXPECT_EQ(files.options.name, "slide");
    EXPECT_EQ(files.options.smith_file, "chart.png");
    EXPECT_FALSE(prints_table(files.options)); // files only, unless a format is asked for
    EXPECT_TRUE(prints_table(parse_report_args({"--screens", "out", "--format", "text"}).options));
    EXPECT_FALSE(parse_report_args({"--smith", "c.svg"}).options.contrast);
    // The same option must go with each kind of figure. The value has to suit the option: --smith
    // takes only .svg or .png names, --animate wants .gif, and for --screens "line.gif" is simply
    // the name of a folder.
    for (const char* figure : {"--screens", "--smith", "--animate"}) {
        const ParsedArgs contrast = parse_report_args(
            {"--contrast", figure, std::string(figure) == "--smith" ? "c.png" : "line.gif"});
        ASSERT_TRUE(contrast.ok) << contrast.error;
        EXPECT_TRUE(contrast.options.contrast);
    }
    // The ending is matched without regard to case. No table is printed in any of the three, not
    // even for "-", where it would be mixed into the SVG on standard output.
    for (const auto& [name, to_stdout] :
         {std::pair{"-", true}, std::pair{"Chart.SVG", false}, std::pair{"a/b.png", false}}) {
        const ParsedArgs smith = parse_report_args({"--smith", name, "--scale", "2"});
        ASSERT_TRUE(smith.ok) << smith.error;
        EXPECT_EQ(smith_to_stdout(smith.options), to_stdout) << name;
        EXPECT_FALSE(prints_table(smith.options));
    }
}

TEST(ReportArgs, BadInvocationsNameTheArgumentTheValueAndWhatIsAllowed) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> mentions; // all must appear in the message
    } cases[] = {
        {{"--z0", "abc"}, {"--z0", "\"abc\"", "1 to 32767"}},
        {{"--z0", ""}, {"--z0", "needs a value", "1 to 32767"}},
        {{"--z0="}, {"--z0", "needs a value", "1 to 32767"}},
        {{"--z0", "0"}, {"--z0", "\"0\"", "1 to 32767"}},
        {{"--z0", "0.5"}, {"--z0", "\"0.5\"", "1 to 32767"}},
        {{"--z0", "-5"}, {"--z0", "\"-5\"", "1 to 32767"}},
        {{"--z0", "32768"}, {"--z0", "\"32768\"", "1 to 32767"}},
        {{"--z0", "99999999999999999999"}, {"--z0", "\"99999999999999999999\"", "1 to 32767"}},
        {{"--z0", "1e5"}, {"--z0", "\"1e5\"", "out of range"}},
        {{"--z0", "nan"}, {"--z0", "\"nan\"", "not a number"}},
        {{"--z0"}, {"--z0", "needs a value", "1 to 32767"}},
        {{"--load", "100+j"}, {"--load", "\"100+j\"", "R+jX"}},
        {{"--load", "j"}, {"--load", "\"j\"", "R+jX"}},
        {{"--load", "100+50"}, {"--load", "\"100+50\"", "R+jX"}},
        {{"--load", "j50+j50"}, {"--load", "\"j50+j50\"", "R+jX"}},
        {{"--load", "50 50"}, {"--load", "\"50 50\"", "beside a sign", "R+jX"}},
        {{"--load", "1e-46"}, {"--load", "\"1e-46\"", "too small"}},
        {{"--load", "100+j-50"}, {"--load", "\"100+j-50\"", "R+jX"}},
        {{"--load", "100+j50x"}, {"--load", "\"100+j50x\"", "R+jX"}},
        {{"--load", "1.2.3"}, {"--load", "\"1.2.3\"", "R+jX"}},
        {{"--load", "."}, {"--load", "\".\"", "R+jX"}},
        {{"--load", "closed"}, {"--load", "\"closed\"", "open, short"}},
        {{"--load", ""}, {"--load", "needs a value", "R+jX"}},
        {{"--load"}, {"--load", "needs a value", "R+jX"}},
        {{"--load", "-100+j50"}, {"--load", "\"-100+j50\"", "resistance", "0 to 32767"}},
        {{"--load", "32768"}, {"--load", "\"32768\"", "resistance", "0 to 32767"}},
        {{"--load", "32767.5"}, {"--load", "\"32767.5\"", "resistance", "0 to 32767"}},
        {{"--load", "100+j32768"}, {"--load", "\"100+j32768\"", "reactance", "-32767 to 32767"}},
        {{"--load", "100-j40000"}, {"--load", "\"100-j40000\"", "reactance", "-32767 to 32767"}},
        {{"--format", "xml"}, {"--format", "\"xml\"", "text, csv or json"}},
        {{"--format="}, {"--format", "needs a value", "text, csv or json"}},
        {{"--scale", "0"}, {"--scale", "\"0\"", "1 to 8"}},
        {{"--scale", "9"}, {"--scale", "\"9\"", "1 to 8"}},
        {{"--scale", "2.5"}, {"--scale", "\"2.5\"", "1 to 8"}},
        {{"--name", "a/b"}, {"--name", "\"a/b\"", "without /"}},
        {{"--name", ".."}, {"--name", "\"..\""}},
        {{"--smith"}, {"--smith", "needs a value"}},
        // A Smith chart is SVG or PNG, or SVG on standard output.
        {{"--smith", "chart.txt"}, {"--smith", "\"chart.txt\"", ".svg or .png", "- for SVG"}},
        {{"--smith", "chart.jpg"}, {"--smith", "\"chart.jpg\"", ".svg or .png"}},
        {{"--smith", "out/.png"}, {"--smith", "\"out/.png\""}},
        {{"--smith", "-", "--format", "csv"}, {"--smith -", "--format", "standard output"}},
        // An option that does nothing without another.
        {{"--scale", "2"}, {"--scale needs --screens, --smith, --animate or --lattice"}},
        {{"--name", "slide"}, {"--name needs --screens"}},
        {{"--name", "slide", "--smith", "c.svg"}, {"--name needs --screens"}},
        {{"--contrast"}, {"--contrast needs --screens, --smith, --animate or --lattice"}},
        {{"--contrast", "--contrast", "--smith", "c.svg"}, {"--contrast"}},
        {{"--contrast=yes", "--smith", "c.svg"}, {"--contrast"}},
        {{"--frequency", "10"}, {"unknown option", "\"--frequency\"", "--help"}},
        {{"--frequency=10"}, {"unknown option", "\"--frequency\""}},
        {{"-z"}, {"unknown option", "\"-z\""}},
        {{"50"}, {"unexpected argument", "\"50\""}},
        {{"--", "--z0"}, {"unexpected argument", "\"--z0\""}},
        // Help and version take no argument either.
        {{"--version", "extra"}, {"unexpected argument", "\"extra\""}},
        {{"extra", "--help"}, {"unexpected argument", "\"extra\""}},
        {{"--help=yes"}, {"--help", "takes no value", "\"yes\""}},
        {{"--z0", "75", "--load", "bad"}, {"--load", "\"bad\""}},
        // An option never takes another option as its value.
        {{"--screens", "--help"}, {"--screens", "needs a value"}},
        {{"--load", "--z0", "50"}, {"--load", "needs a value"}},
        // Each option once.
        {{"--z0", "60", "--z0", "70"}, {"--z0", "more than once"}},
        {{"--format=csv", "--format", "csv"}, {"--format", "more than once"}},
        // --at: distances from the load, finite and not negative.
        {{"--at", "-0.1"}, {"--at", "\"-0.1\"", "out of range", "0 or more wavelengths"}},
        {{"--at", "abc"}, {"--at", "\"abc\"", "not a number"}},
        {{"--at", "inf"}, {"--at", "\"inf\"", "not a number"}},
        {{"--at", "nan"}, {"--at", "\"nan\"", "not a number"}},
        {{"--at", "1e99999999999"}, {"--at", "\"1e99999999999\"", "too large"}},
        {{"--at", std::string(31, '1')}, {"--at", "more than 30 significant digits"}},
        {{"--at", "0.1,,0.2"}, {"--at", "\"\"", "not a number"}},
        {{"--at", "0.1,"}, {"--at", "not a number"}},
        {{"--at", "0.1", "--at", "0.2,-1"}, {"--at", "\"-1\"", "out of range"}},
        {{"--at"}, {"--at", "needs a value"}},
        // Values are shown cut short, with control characters escaped.
        {{"--load", "1\n2"}, {"\"1\\x0a2\""}},
        {{"--z0", "\x1b[31mred"}, {"\"\\x1b[31mred\""}},
        {{"--load", std::string(1000, '9')}, {"\"" + std::string(40, '9') + "...\""}},
        // A refused character is named as itself, not as its bytes.
        {{"--load", "50\u20ac"},
         {"--load \"50\u20ac\" is not a load: it holds \"\u20ac\" (U+20AC)"}},
        {{"--load", "50\u202ej"}, {"\"50\\xe2\\x80\\xaej\"", "an invisible character (U+202E)"}},
    };
    for (const auto& c : cases) {
        std::string joined;
        // The arguments are traced in their shown form, because some hold escape sequences or
        // newlines that would upset the test's own log.
        for (const std::string& arg : c.args) {
            joined += "[" + shown_value(arg) + "] ";
        }
        SCOPED_TRACE(joined);
        const ParsedArgs parsed = parse_report_args(c.args);
        ASSERT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.error.rfind("vantorel-report: ", 0), 0U) << parsed.error;
        // The limit holds although one value is 1000 digits long: only its first 40 characters and
        // three dots may be quoted.
        EXPECT_LT(parsed.error.size(), 300U) << parsed.error;
        // next_character moves the position on, so the loop has no step of its own. The message
        // must decode throughout, and each character must be one that displays as itself: the euro
        // sign may stand as it is, while U+202E has to appear escaped.
        for (std::size_t at = 0; at < parsed.error.size();) {
            char32_t ch = 0;
            EXPECT_TRUE(next_character(parsed.error, &at, &ch) && shows_as_itself(ch))
                << "raw byte in: " << shown_value(parsed.error);
        }
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(parsed.error.find(mention), std::string::npos)
                << "missing " << mention << " in: " << parsed.error;
        }
    }
}

TEST(ReportArgs, AtTakesCommaListsAndRepeats) {
    // Each expected entry pairs the tidied text with the distance less whole half wavelengths,
    // after which the impedance on a lossless line repeats: 1.3 - 2 * 0.5 = 0.3, and 0.750 becomes
    // "0.75" with 0.25. Lists and repeated options are joined in the order given.
    const struct {
        std::vector<std::string> args;
        std::vector<LineDistance> at;
    } cases[] = {
        {{}, {}},
        {{"--at", "0.3"}, {{"0.3", 0.3}}},
        {{"--at", "0.1,0.25", "--at=1.3", "--load", "open"},
         {{"0.1", 0.1}, {"0.25", 0.25}, {"1.3", 0.3}}},
        {{"--at", " 2.5e-1 , 0 ", "--at", "0.1"}, {{"0.25", 0.25}, {"0", 0.0}, {"0.1", 0.1}}},
        {{"--at", "-0", "--at", "1e6", "--at", "+0.750"},
         {{"0", 0.0}, {"1000000", 0.0}, {"0.75", 0.25}}},
        // Reduced from the text: 0.77 is 0.27 exactly, not 0.77 - 0.5 in doubles.
        {{"--at", "0.77,100000000.3,1e-400"}, {{"0.77", 0.27}, {"100000000.3", 0.3}, {"0", 0.0}}},
        {{"--at", "0.499999999999999999999999999999"}, {{"0.499999999999999999999999999999", 0.0}}},
        {{"--at", "1.5e-30"}, {{"0.0000000000000000000000000000015", 1.5e-30}}},
    };
    for (const auto& c : cases) {
        const ParsedArgs parsed = parse_report_args(c.args);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.options.at, c.at);
        // The reduced distance must lie from 0 up to but not including 0.5, without a minus sign
        // on zero. The thirty nines above test the upper end: the nearest double to that value is
        // 0.5 itself, so 0.0 is expected, half a wavelength being the same point as none.
        for (const LineDistance& d : parsed.options.at) {
            EXPECT_FALSE(std::signbit(d.reduced));
            EXPECT_LT(d.reduced, 0.5);
        }
    }
}

// Every line the dialogue can set up, written as people write it, gives the
// very tables the analysis makes from the dialogue's own values.
TEST(ReportArgs, DialogueValuesGiveTheDialoguesTables) {
    // A fixed seed, so that a failure comes back on the next run. The first trial is not random: 1
    // ohm with a load of 1+j32767 is the corner of the range.
    std::mt19937 random(1414);
    std::uniform_int_distribution<int> z0_values(1, 32767);
    std::uniform_int_distribution<int> r_values(1, 32767);
    std::uniform_int_distribution<int> x_values(-32767, 32767);
    for (int trial = 0; trial < 1000; ++trial) {
        const int z0 = trial == 0 ? 1 : z0_values(random);
        const int r = trial == 0 ? 1 : r_values(random);
        const int x = trial == 0 ? 32767 : x_values(random);
        // Even trials use the first form, such as "34-j24", and odd ones the second, "34 - 24J".
        // The sign is written apart from the digits, hence std::abs.
        const std::string forms[] = {
            std::to_string(r) + (x < 0 ? "-j" : "+j") + std::to_string(std::abs(x)),
            std::to_string(r) + (x < 0 ? " - " : " + ") + std::to_string(std::abs(x)) + "J",
        };
        const std::string& load = forms[trial % 2];
        SCOPED_TRACE(std::to_string(z0) + " ohms, load " + load);
        const ParsedArgs parsed = parse_report_args({"--z0", std::to_string(z0), "--load", load});
        ASSERT_TRUE(parsed.ok) << parsed.error;
        run_report_analysis(parsed.options);
        // Copies are needed because the second analysis below writes to the same tables. The
        // entries are two-byte integers, so the size in bytes halved is their number.
        std::vector<std::int16_t> from_report(&plot_table[0][0],
                                              &plot_table[0][0] + sizeof plot_table / 2);
        std::vector<float> samples(swr_samples, swr_samples + ENVELOPE_SAMPLES);

        // The other route to the same tables: the line state is reset, the four inputs are set
        // directly, as floats, and analyse_line runs on them. Nothing of the report's own run may
        // carry over into it.
        reset_line_state();
        load_kind = LOAD_USER;
        char_impedance = static_cast<float>(z0);
        load_real = static_cast<float>(r);
        load_imag = static_cast<float>(x);
        analyse_line();
        ASSERT_EQ(from_report, std::vector<std::int16_t>(
                                   &plot_table[0][0], &plot_table[0][0] + sizeof plot_table / 2));
        // The float samples are compared for equality, without tolerance: both routes must feed
        // the analysis identical single-precision inputs, so rounding in the parser would show.
        ASSERT_EQ(samples, std::vector<float>(swr_samples, swr_samples + ENVELOPE_SAMPLES));
    }
}

// ---- Formats ----

class ReportFormatTest : public ::testing::Test {
  protected:
    // The line state is shared by the whole process, so each test begins from a reset one and does
    // not depend on the order of the tests.
    void SetUp() override { reset_line_state(); }
    // The analysis must come first: it fills the shared tables for these options, and the text is
    // then made with the same options. Calling the formatter alone would leave it with the tables
    // of an earlier line.
    std::string report(const ReportOptions& options) {
        run_report_analysis(options);
        return format_report(options);
    }
};

TEST_F(ReportFormatTest, TextShowsTheFiguresAndTheTableOf100PlusJ50) {
    // By hand: (50 + j50) / (150 + j50) = 0.4 + j0.2, which is 0.4472 at 26.57 degrees. VSWR is
    // 1.4472 / 0.5528 = 2.618, and the return loss is -20 log10(0.4472) = 6.99 dB.
    const std::string text = report(options_for(50, LOAD_USER, 100, 50));
    EXPECT_TRUE(
        has_line(text, "Line 50 ohms, load 100+j50 ohms, one wavelength seen at nine points"))
        << text;
    EXPECT_TRUE(has_line(text, "Reflection coefficient  0.4472 at 26.57 degrees")) << text;
    EXPECT_TRUE(has_line(text, "VSWR                    2.6180")) << text;
    EXPECT_TRUE(has_line(text, "Return loss             6.99 dB")) << text;
    // An eighth of a wavelength back, the reflection coefficient has turned by -90 degrees to 0.2
    // - j0.4, so the impedance is 50 * (1.2 - j0.4) / (0.8 + j0.4) = 50 - j50. The brackets hold
    // the whole numbers of the plot table.
    EXPECT_TRUE(has_line(text, "  7  1/8             31.6228 @ 315.00 [   32 315]         50.00 - "
                               "j50.00"))
        << text;
    // The reflected wave is 28 * 0.4472 = 12.522 long. At 6/8 of a wavelength its angle is 26.57
    // degrees less 2 * 270 for the way there and back, which is 206.57.
    EXPECT_TRUE(has_line(text,
                         "  2  6/8          28.0000 @   0.00 [28   0]    12.5220 @ 206.57 [13 "
                         "207]    17.7088 @ 341.57 [18 342]"))
        << text;
    // The envelope's incident wave is 56, and 56 * (1 - 0.4472) gives about 30.96. The second
    // minimum lies half a wavelength behind the first.
    EXPECT_TRUE(has_line(text, "  minimum  30.9573 (0.5528 x incident) at 0.2875 and 0.7875 "
                               "wavelengths from the load"))
        << text;
    // The empty test has to come first, as back() must not be called on an empty string.
    for (const std::string& line : lines_of(text)) {
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing blank: [" << line << "]";
    }
}

TEST_F(ReportFormatTest, TextSaysInfiniteWhereItIs) {
    // A load equal to the line reflects nothing: the logarithm of zero makes the return loss
    // infinite, VSWR is 1 and the envelope has no extremes to place.
    const std::string matched = report(options_for(50, LOAD_USER, 50, 0));
    EXPECT_TRUE(has_line(matched, "Return loss             infinite (no reflection)")) << matched;
    EXPECT_TRUE(has_line(matched, "VSWR                    1.0000")) << matched;
    EXPECT_TRUE(has_line(matched, "  flat: no standing wave")) << matched;

    // An open is the opposite case, with everything reflected: VSWR is infinite and the return
    // loss zero.
    const std::string open = report(options_for(50, LOAD_OPEN));
    EXPECT_TRUE(has_line(open, "Line 50 ohms, load open, one wavelength seen at nine points"));
    EXPECT_TRUE(has_line(open, "VSWR                    infinite")) << open;
    EXPECT_TRUE(has_line(open, "Return loss             0.00 dB")) << open;
    // The program's 32760 is marked as its infinite, beside the exact figure.
    EXPECT_TRUE(has_line(open, "  0  8/8          32760.0000 @ 180.00 [32760 180]*   infinite"))
        << open;
    EXPECT_TRUE(
        has_line(open, "* 32760 is the program's infinite: an impedance too large to draw"));
    // The explanation of the star belongs only to tables that have a starred figure.
    EXPECT_EQ(matched.find("program's infinite"), std::string::npos);
    // The blank after "inf" matters, since the word "infinite" is expected in both texts. "-0.00"
    // would be a minus zero that got through rounding.
    for (const char* bad : {"inf ", "nan", "-0.00"}) {
        EXPECT_EQ(open.find(bad), std::string::npos) << bad;
        EXPECT_EQ(matched.find(bad), std::string::npos) << bad;
    }
}

// Nearly total reflection: the exact figures keep the digits that two
// decimals would round away, where the program's own figures have none.
TEST_F(ReportFormatTest, TextKeepsTheDigitsOfSmallExactFigures) {
    // With 1 ohm and 1+j32767 the coefficient falls short of 1 by about 2 / 32767^2 = 1.86e-9, and
    // the return loss is 8.686 times that, 1.62e-8 dB. Two decimals would show 1.00 and 0.00.
    const std::string text = report(options_for(1, LOAD_USER, 1, 32767));
    EXPECT_TRUE(has_line(text, "Reflection coefficient  0.999999998 at 0.00 degrees")) << text;
    EXPECT_TRUE(has_line(text, "Return loss             1.62e-08 dB")) << text;
    EXPECT_TRUE(has_line(text, "  0  8/8          32760.0000 @  90.00 [32760  90]*         1.00 + "
                               "j32767.00"))
        << text;
    // 6/8 of a wavelength acts like a quarter, which inverts the load: 1 / (1 + j32767) = 9.31e-10
    // - j3.05e-5.
    EXPECT_TRUE(has_line(text, "  2  6/8              0.0015 @   0.00 [    0   0]      9.31e-10 - "
                               "j3.05e-05"))
        << text;
}

TEST_F(ReportFormatTest, CsvHasNamedColumnsAndOneRowPerPosition) {
    const std::string csv = report(options_for(50, LOAD_SHORT, 0, 0, ReportFormat::CSV));
    const std::vector<std::string> lines = lines_of(csv);
    ASSERT_EQ(lines.size(), 1U + LINE_POSITIONS);
    const std::vector<std::string> header = split(lines[0], ',');
    // Finds a column by its name, so the test does not depend on the order of the columns. A
    // missing name is recorded as a failure, and column 0 is returned so that the remaining checks
    // still run.
    const auto column = [&](const std::string& name) {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (header[i] == name) {
                return i;
            }
        }
        ADD_FAILURE() << "no column " << name;
        return std::size_t{0};
    };
    // Position 0 is the far end, 8/8 of a wavelength from the load, and position 8 is the load
    // itself. Row 0 of the file is the header, hence lines[1 + k].
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        SCOPED_TRACE(k);
        const std::vector<std::string> row = split(lines[1 + k], ',');
        ASSERT_EQ(row.size(), header.size());
        EXPECT_EQ(row[column("position")], std::to_string(k));
        EXPECT_EQ(row[column("eighths_from_load")], std::to_string(8 - k));
        EXPECT_EQ(row[column("z0_ohms")], "50");
        EXPECT_EQ(row[column("load")], "short");
        EXPECT_EQ(row[column("load_r_ohms")], "0");
        EXPECT_EQ(row[column("load_x_ohms")], "0");
        EXPECT_EQ(row[column("exact_vswr")], "inf");
        // A short looks infinite at odd quarters of a wavelength: positions 2 and 6, which are 6/8
        // and 2/8 from the load.
        EXPECT_EQ(row[column("impedance_infinite")], k % 4 == 2 ? "1" : "0");
        const char* const keys[TABLE_ROWS] = {"v_incident", "v_reflected", "v_total",
                                              "i_incident", "i_reflected", "i_total",
                                              "impedance"};
        for (int r = 0; r < TABLE_ROWS; ++r) {
            const std::string key = keys[r];
            // The plot table keeps two columns for each position, the magnitude at 2k and the
            // angle at 2k + 1.
            EXPECT_EQ(row[column("plot_" + key + "_magnitude")],
                      std::to_string(plot_table[r][2 * k]));
            EXPECT_EQ(row[column("plot_" + key + "_angle")],
                      std::to_string(plot_table[r][2 * k + 1]));
            // Six significant digits, what a float carries.
            const float magnitude = phasor_table[r][k].magnitude;
            // Rounding to six significant digits errs by at most half a unit in the sixth, which
            // is at worst 5e-6 of the value. For a magnitude of zero the tolerance is zero too, so
            // it must be printed as exactly that.
            EXPECT_NEAR(std::stod(row[column(key + "_magnitude")]), magnitude, 5e-6 * magnitude);
        }
    }
    // A short is zero ohms at the load and infinite a quarter wave back, where
    // it has no reactance to give.
    const std::vector<std::string> at_load = split(lines[9], ',');
    EXPECT_EQ(at_load[column("exact_zin_r_ohms")], "0");
    EXPECT_EQ(at_load[column("exact_zin_x_ohms")], "0");
    const std::vector<std::string> quarter_wave = split(lines[7], ',');
    EXPECT_EQ(quarter_wave[column("exact_zin_r_ohms")], "inf");
    EXPECT_EQ(quarter_wave[column("exact_zin_x_ohms")], "");
    EXPECT_EQ(csv.find("nan"), std::string::npos);
}

TEST_F(ReportFormatTest, JsonIsValidAndHoldsEveryTable) {
    // The flags say which figures have no finite value. A matched load has infinite return loss
    // and a flat envelope, an open has infinite VSWR, and 1+j32767 on 1 ohm comes close, with a
    // VSWR near 1e9, but stays finite and so must be a number.
    const struct {
        ReportOptions options;
        bool vswr_infinite;
        bool return_loss_infinite;
        bool flat;
    } cases[] = {
        {options_for(50, LOAD_USER, 100, 50, ReportFormat::JSON), false, false, false},
        {options_for(50, LOAD_USER, 50, 0, ReportFormat::JSON), false, true, true},
        {options_for(50, LOAD_OPEN, 0, 0, ReportFormat::JSON), true, false, false},
        {options_for(1, LOAD_USER, 1, 32767, ReportFormat::JSON), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(load_text(c.options));
        const std::string text = report(c.options);
        Json json;
        // Parsing must succeed before any member is looked up. The message shows only the start of
        // the text, since the whole would drown the log.
        ASSERT_TRUE(JsonReader(text).read(&json)) << text.substr(0, 2000);
        EXPECT_EQ(json["version"].text, "0.1.0");
        EXPECT_EQ(json["z0_ohms"].number, c.options.char_impedance);
        EXPECT_EQ(json["load"]["text"].text, load_text(c.options));
        // The printed digits are read as a double and narrowed to float, so the comparison with
        // the program's own float can be exact.
        EXPECT_EQ(static_cast<float>(json["reflection_coefficient"]["magnitude"].number),
                  reflection_coefficient().magnitude);
        // Exact figures: a number, or null where infinite, never a word.
        const ExactLine line = exact_line(char_impedance, Load{load_kind, load_real, load_imag});
        const Json& exact = json["exact"];
        EXPECT_EQ(exact["vswr"].kind, c.vswr_infinite ? Json::NUL : Json::NUMBER);
        EXPECT_EQ(exact["return_loss_db"].kind, c.return_loss_infinite ? Json::NUL : Json::NUMBER);
        if (!c.vswr_infinite) {
            // Twelve significant digits leave a relative error of at most 5e-12; the tolerance is
            // twice that. The same bound serves for the impedances below.
            EXPECT_NEAR(exact["vswr"].number, line.vswr, 1e-11 * line.vswr);
        }
        // Twelve significant digits.
        EXPECT_NEAR(exact["gamma"]["angle_degrees"].number, line.gamma_angle, 1e-9);
        EXPECT_EQ(exact["voltage_minima_wavelengths"].items.size(), c.flat ? 0U : 2U);
        ASSERT_EQ(exact["zin_ohms"].items.size(), static_cast<std::size_t>(LINE_POSITIONS));
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            const Json& z = exact["zin_ohms"][k];
            ASSERT_EQ(z.kind, line.zin_infinite[k] ? Json::NUL : Json::OBJECT) << k;
            if (!line.zin_infinite[k]) {
                // Both parts are measured against the size of the whole impedance: one of them can
                // be close to zero, where a tolerance relative to itself would ask for too much.
                EXPECT_NEAR(z["r"].number, line.zin[k].real(), 1e-11 * std::abs(line.zin[k]));
                EXPECT_NEAR(z["x"].number, line.zin[k].imag(), 1e-11 * std::abs(line.zin[k]));
            }
        }

        ASSERT_EQ(json["positions"].items.size(), static_cast<std::size_t>(LINE_POSITIONS));
        ASSERT_EQ(json["phasor_table"].items.size(), static_cast<std::size_t>(TABLE_ROWS));
        ASSERT_EQ(json["plot_table"].items.size(), static_cast<std::size_t>(TABLE_ROWS));
        for (int r = 0; r < TABLE_ROWS; ++r) {
            for (int k = 0; k < LINE_POSITIONS; ++k) {
                const Json& phasor = json["phasor_table"][r][k];
                // Nine significant digits give back the float exactly.
                EXPECT_EQ(static_cast<float>(phasor["magnitude"].number),
                          phasor_table[r][k].magnitude);
                EXPECT_EQ(static_cast<float>(phasor["angle"].number), phasor_table[r][k].angle);
            }
            for (int col = 0; col < PLOT_COLUMNS; ++col) {
                // These are whole numbers, so they must come back exactly, with no narrowing.
                EXPECT_EQ(json["plot_table"][r][col].number, plot_table[r][col]);
            }
        }
        ASSERT_EQ(json["swr_samples"].items.size(), static_cast<std::size_t>(ENVELOPE_SAMPLES));
        ASSERT_EQ(json["swr_plot"].items.size(), static_cast<std::size_t>(ENVELOPE_SAMPLES));
        for (int i = 0; i < ENVELOPE_SAMPLES; ++i) {
            EXPECT_EQ(static_cast<float>(json["swr_samples"][i].number), swr_samples[i]);
            EXPECT_EQ(json["swr_plot"][i].number, swr_plot[i]);
        }
        const Json& envelope = json["envelope"];
        EXPECT_EQ(envelope["flat"].kind, Json::BOOLEAN);
        EXPECT_EQ(envelope["flat"].number != 0, c.flat);
        // A flat envelope has no minimum to place. Otherwise there are two, since the pattern
        // repeats every half wavelength and one whole wavelength is shown.
        EXPECT_EQ(envelope["minimum"]["wavelengths_from_load"].items.size(), c.flat ? 0U : 2U);
        const Json& at_load = json["positions"][8];
        EXPECT_EQ(at_load["eighths_from_load"].number, 0);
        // Position 8 starts at column 2 * 8 = 16 of the plot table; item 0 of the pair is the
        // magnitude.
        EXPECT_EQ(at_load["plot"]["impedance"][0].number, plot_table[IMPEDANCE][16]);
    }
}

// Each text breaks one rule: words that are not JSON values, a comma before the closing bracket, a
// missing colon, a leading zero, a point without digits, a second value, an open string, a sign
// without a number.
TEST(ReportJsonReader, RejectsWhatIsNotJson) {
    // The reader is what vouches for the output above, so it must say no.
    for (const char* bad : {"{\"a\": NaN}", "{\"a\": inf}", "[1, 2,]", "{\"a\" 1}", "[01]", "[1.]",
                            "{} {}", "\"open", "[-]"}) {
        Json json;
        EXPECT_FALSE(JsonReader(bad).read(&json)) << bad;
    }
    Json json;
    EXPECT_TRUE(JsonReader("{\"a\": [1, -0.5e+3, true, null, \"x\"]}").read(&json));
    EXPECT_EQ(json["a"][1].number, -500);
}

// ---- Physics ----

// Textbook lossless line: impedance seen d eighths of a wavelength from a load.
std::complex<double> input_impedance(double z0, std::complex<double> load, int eighths) {
    const std::complex<double> j(0.0, 1.0);
    // A quarter wave, or three, is where the tangent is infinite. The general formula then tends
    // to z0 squared over the load, which is used directly. The load must not be zero here; the one
    // caller draws resistances from 1 up.
    if (eighths % 4 == 2) {
        return z0 * z0 / load; // quarter-wave transformer
    }
    // One eighth of a wavelength is 45 degrees, so the tangent is 1 at 1 and 5 eighths, -1 at 3
    // and 7, and 0 at multiples of 4. For 100+j50 on 50 ohms one eighth back: 50 * (100 + j100) /
    // j100 = 50 - j50.
    const double t = eighths % 4 == 0 ? 0.0 : (eighths % 4 == 1 ? 1.0 : -1.0); // tan(beta d)
    return z0 * (load + j * z0 * t) / (z0 + j * load * t);
}

// The program's total voltage over total current, in ohms: infinite where the
// analysis treats the current as zero.
struct ProgramOhms {
    bool infinite;
    double resistance;
    double reactance;
};

// Voltage and current are both drawn to the scale of a 28-pixel incident wave, so their ratio is
// the impedance relative to the line, and multiplying by z0 gives ohms.
ProgramOhms program_ohms(int position, double z0) {
    const PolarValue voltage = phasor_table[V_TOTAL][position];
    const PolarValue current = phasor_table[I_TOTAL][position];
    // Tested before the division, which would otherwise be by zero or by rounding noise.
    if (current.magnitude < ZERO_DIVISOR_LIMIT) {
        return ProgramOhms{true, 0.0, 0.0};
    }
    const double magnitude = z0 * voltage.magnitude / current.magnitude;
    const double radians =
        (static_cast<double>(voltage.angle) - current.angle) * std::numbers::pi / 180.0;
    return ProgramOhms{false, magnitude * std::cos(radians), magnitude * std::sin(radians)};
}

// The program's single-precision tables against the textbook lossless line.
TEST(ReportPhysics, FiguresAgreeWithTheLosslessLineFormulas) {
    std::mt19937 random(777);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Log-uniform whole numbers cover small and large values alike.
    const auto whole = [&](int low, int high) {
        // A uniform share of the logarithm between low and high: for 1 to 32767 the middle draw
        // gives about 181, not 16384, so small values are tried as often as large ones.
        return static_cast<int>(std::lround(std::exp(std::log(static_cast<double>(low)) +
                                                     unit(random) * std::log(double(high) / low))));
    };
    // What single precision leaves of a reflection coefficient.
    const double delta = 2e-6;
    // The sums put a total whose real part is within 0.001 on the imaginary
    // axis, which moves it by up to 0.001 pixel. Incident plus reflected is
    // 56 pixels across, so the point's reflection coefficient
    // (V - I) / (V + I) may move by up to 4 * 0.001 / 56 on top of rounding.
    const double local_delta = 4.0 * delta + 4.0 * 0.001 / 56.0;
    for (int trial = 0; trial < 3000; ++trial) {
        ReportOptions options;
        options.char_impedance = trial == 0 ? 50 : whole(1, 32767);
        options.load.resistance = trial == 0 ? 100 : whole(1, 32767);
        // A logarithmic draw cannot give zero, so 1 to 32768 is drawn and 1 taken off, which
        // yields 0 to 32767, with a random sign.
        options.load.reactance =
            trial == 0 ? 50 : (unit(random) < 0.5 ? -1 : 1) * (whole(1, 32768) - 1);
        // Everything the program contributes below, from reflection_coefficient() to
        // program_ohms(), is read from the shared state that this call fills.
        run_report_analysis(options);
        const double z0 = options.char_impedance;
        const std::complex<double> load(options.load.resistance, options.load.reactance);
        SCOPED_TRACE(std::to_string(options.char_impedance) + " ohms, load " + load_text(options));

        const std::complex<double> gamma = (load - z0) / (load + z0);
        const double g = std::abs(gamma);
        const PolarValue program_gamma = reflection_coefficient();
        // Compared as complex numbers, since the angle alone says little when the magnitude is
        // close to zero, as it is for a nearly matched load.
        const std::complex<double> model_gamma =
            std::polar(static_cast<double>(program_gamma.magnitude),
                       program_gamma.angle * std::numbers::pi / 180.0);
        ASSERT_LT(std::abs(model_gamma - gamma), delta);
        // The exact block agrees with the textbook value to double precision.
        const ExactLine line = exact_line(char_impedance, Load{load_kind, load_real, load_imag});
        ASSERT_LT(std::abs(line.gamma - gamma), 1e-12);
        ASSERT_NEAR(line.gamma_magnitude, g, 1e-12);

        for (int k = 0; k < LINE_POSITIONS; ++k) {
            SCOPED_TRACE(k);
            // Positions count from the far end and the formula counts from the load, so position 0
            // is 8 eighths away and position 8 is 0.
            const int eighths = LINE_POSITIONS - 1 - k;
            const std::complex<double> expected = input_impedance(z0, load, eighths);
            // The reflection coefficient at that point; where it nears 1 the
            // impedance grows without bound and only this stays well-conditioned.
            const std::complex<double> local = (expected - z0) / (expected + z0);
            const ProgramOhms z = program_ohms(k, z0);
            if (z.infinite) {
                // A current under 0.0001 of 28 pixels: local is within a hair of 1.
                EXPECT_LT(std::abs(1.0 - local), local_delta);
                continue;
            }
            const std::complex<double> got(z.resistance, z.reactance);
            // Both impedances are turned into reflection coefficients first. These stay within
            // size 1 for such loads, so one tolerance, about 8e-5, fits every case from nearly
            // short to nearly open.
            EXPECT_LT(std::abs((got - z0) / (got + z0) - local), local_delta);
            const double distance = std::abs(1.0 - local);
            // In ohms the check is made only where local is well away from 1. The exact difference
            // of two impedances is 2 z0 e / ((1 - a)(1 - b)); b may lie closer to 1 than a by
            // local_delta, hence the two factors in the bound, and the factor of ten keeps the
            // second from nearing zero.
            if (distance > 10.0 * local_delta) {
                // Z = z0 (1 + local) / (1 - local): an error e in local moves
                // Z by about 2 z0 e / (1 - local)^2.
                EXPECT_LT(std::abs(got - expected),
                          2.0 * z0 * local_delta / (distance * (distance - local_delta)))
                    << got << " vs " << expected;
            }
        }
    }
}

// Loads the dialogue cannot give (R = 0, decimals, R below 1) go through the
// same single-precision analysis: over their whole range its tables stay
// finite and within the ranges the screens draw.
TEST(ReportPhysics, LoadsBeyondTheDialogueKeepTheTablesInRange) {
    std::mt19937 random(2718);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Gives each power of ten the same share of the draws, which matters here because reactances
    // run from a millionth of an ohm to 32767.
    const auto log_uniform = [&](double low, double high) {
        return std::exp(std::log(low) + unit(random) * std::log(high / low));
    };
    for (int trial = 0; trial < 20000; ++trial) {
        ReportOptions options;
        options.char_impedance =
            trial % 2 == 0 ? log_uniform(1, 32767) : std::round(log_uniform(1, 32767));
        // Four kinds in turn: 0 has no resistance, 1 a resistance that may be as small as 1e-6, 2
        // both parts, and 3 no reactance. The line impedance is fractional in even trials and
        // whole in odd ones.
        const int kind = trial % 4;
        options.load.resistance = kind == 0 ? 0.0 : log_uniform(kind == 1 ? 1e-6 : 0.001, 32767);
        const double sign = unit(random) < 0.5 ? -1.0 : 1.0;
        options.load.reactance = kind == 3 ? 0.0 : sign * log_uniform(1e-6, 32767);
        if (trial < 4) { // the corners: purely reactive at both ends of the range
            options.load.resistance = 0;
            options.load.reactance = trial % 2 == 0 ? 32767 : -1e-6;
        }
        SCOPED_TRACE(std::to_string(options.char_impedance) + " ohms, load " + load_text(options));
        run_report_analysis(options);
        for (int r = 0; r < TABLE_ROWS; ++r) {
            for (int k = 0; k < LINE_POSITIONS; ++k) {
                const PolarValue value = phasor_table[r][k];
                // ASSERT stops at the first bad value; with 20000 trials, going on could repeat
                // the same failure many thousand times.
                ASSERT_TRUE(std::isfinite(value.magnitude) && std::isfinite(value.angle))
                    << r << " " << k;
                // 360 itself is excluded: a full turn has to be given as 0.
                ASSERT_TRUE(value.angle >= 0.0f && value.angle < 360.0f) << r << " " << k;
                const int plotted = plot_table[r][2 * k];
                // A single wave is at most 28 pixels long and a sum of two at most 28 + 28 = 56.
                // An impedance is drawn up to 50 pixels or else carries the marker for infinite,
                // which no other row may hold.
                const int limit = r == IMPEDANCE ? 50 : (r == V_TOTAL || r == I_TOTAL ? 56 : 28);
                ASSERT_TRUE((plotted >= 0 && plotted <= limit) ||
                            (r == IMPEDANCE && plotted == INFINITE_MAGNITUDE))
                    << "row " << r << " position " << k << ": " << plotted;
            }
        }
        for (int i = 0; i < ENVELOPE_SAMPLES; ++i) {
            // The envelope's incident wave is 56, so full reflection at most doubles it to 112.
            ASSERT_TRUE(std::isfinite(swr_samples[i]) && swr_plot[i] >= 0 && swr_plot[i] <= 112)
                << i;
        }
    }
}

TEST(ReportPhysics, EnvelopeExtremesFallWhereTheLoadPutsThem) {
    // 100+j50 on 50 ohms: |G| = 0.4472 at 26.57 degrees. The voltage is
    // largest where the reflected wave lines up with the incident one,
    // 26.57 / 720 of a wavelength from the load, and smallest a quarter on.
    reset_line_state();
    run_report_analysis(options_for(50, LOAD_USER, 100, 50));
    const EnvelopeFigures envelope = envelope_figures();
    EXPECT_FALSE(envelope.flat);
    const std::complex<double> gamma =
        (std::complex<double>(100, 50) - 50.0) / (std::complex<double>(100, 50) + 50.0);
    // Moving away from the load by d turns the reflected wave by 4 pi d radians against the
    // incident one, d being in wavelengths. The two line up once this equals the angle at the
    // load: 0.4636 / 12.566 = 0.0369.
    const double first_max = std::arg(gamma) / (4.0 * std::numbers::pi);
    // The extremes are picked from samples, so each position can be off by the distance between
    // two of them.
    const double sample = 1.0 / ENVELOPE_SAMPLES;
    EXPECT_NEAR(envelope.maximum.wavelengths_from_load[0], first_max, sample);
    EXPECT_NEAR(envelope.maximum.wavelengths_from_load[1], first_max + 0.5, sample);
    EXPECT_NEAR(envelope.minimum.wavelengths_from_load[0], first_max + 0.25, sample);
    EXPECT_NEAR(envelope.minimum.wavelengths_from_load[1], first_max + 0.75, sample);
    // The waves add to 56 * 1.4472 = 81.04 at a maximum and leave 56 * 0.5528 = 30.96 at a
    // minimum.
    EXPECT_NEAR(envelope.maximum.value, 56.0 * (1.0 + std::abs(gamma)), 0.01);
    EXPECT_NEAR(envelope.minimum.value, 56.0 * (1.0 - std::abs(gamma)), 0.01);
}

// ---- The program itself ----

struct RunResult {
    // The exit status, or -1 if the program could not be started or did not end by exiting.
    int status;
    std::string out;
    std::string err;
};

// Empty when the build folder is not given in the environment; the fixture below relies on this to
// skip its tests.
std::string report_binary() {
    const char* dir = std::getenv("VANTOREL_BUILD_DIR");
    return dir == nullptr ? "" : std::string(dir) + "/apps/report/vantorel-report";
}

RunResult run_binary(const std::string& args) {
    // One file per test process: CTest runs the tests of this program in parallel.
    const std::string err_path =
        ::testing::TempDir() + "vantorel_report_stderr_" + std::to_string(getpid()) + ".txt";
    // The pipe carries standard output only, so standard error goes to a file and the two can be
    // checked apart. The arguments reach the shell as they are, so blanks separate them and
    // special characters would be interpreted.
    const std::string command = report_binary() + " " + args + " 2>" + err_path;
    RunResult result{-1, "", ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        result.out.append(buffer, n);
    }
    // Waits for the program to end. Only then is the error file complete, which is why it is read
    // after this.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* err = std::fopen(err_path.c_str(), "r")) {
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, err)) > 0;) {
            result.err.append(buffer, n);
        }
        std::fclose(err);
    }
    return result;
}

// A missing build folder skips the tests, while a folder without the program fails them: the first
// is a matter of how the tests are run, the second an incomplete build.
class ReportProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (report_binary().empty()) {
            GTEST_SKIP() << "VANTOREL_BUILD_DIR is not set";
        }
        // Opened only to see that it exists. Otherwise each test would fail on the shell's own
        // status and message, which say little about the cause.
        FILE* probe = std::fopen(report_binary().c_str(), "r");
        ASSERT_NE(probe, nullptr) << report_binary() << " has not been built";
        std::fclose(probe);
    }
};

TEST_F(ReportProgramTest, PrintsToStandardOutputAndExitsZero) {
    const RunResult text = run_binary("");
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.err, "");
    // rfind with position 0 matches only at the very start, so this tests a prefix.
    EXPECT_EQ(text.out.rfind("Line 50 ohms, load 50+j0 ohms", 0), 0U) << text.out;

    const RunResult json = run_binary("--z0=75 --load 100-j50 --format json");
    EXPECT_EQ(json.status, 0);
    Json parsed;
    EXPECT_TRUE(JsonReader(json.out).read(&parsed));

    const RunResult version = run_binary("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vantorel-report 0.1.0\nCopyright 2026 The Vantorel authors. Released "
                           "under the MIT licence.\n");
    const RunResult help = run_binary("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: vantorel-report", 0), 0U);
}

// Status 2 is for arguments the program refuses, and 1 for a file it cannot write. Standard output
// has to stay empty, so that a script reading it does not take half a report for a result.
TEST_F(ReportProgramTest, BadInputGivesOneLineOnStandardErrorAndStatusTwo) {
    for (const char* args :
         {"--z0 0", "--load 100+j", "--format xml", "--nope", "--z0", "--at -1", "--at x,0.1"}) {
        SCOPED_TRACE(args);
        const RunResult result = run_binary(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // Must hold before the next check, where size() - 1 would wrap round on an empty string.
        ASSERT_FALSE(result.err.empty());
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
}

// ---- The slotted line and the animated line ----

TEST(ReportArgs, SlottedLineMeasurementAndAnimation) {
    // A minimum is given from 0 up to but not including 0.5, because the pattern repeats every
    // half wavelength. An infinite ratio is held as HUGE_VAL, which equals itself, so the plain
    // comparison below works for it too.
    const struct {
        std::vector<std::string> args;
        double vswr, vmin;
    } good[] = {
        {{"--vswr", "2", "--vmin", "0.1"}, 2, 0.1},
        {{"--vmin=0", "--vswr=1"}, 1, 0},
        {{"--vswr", "INF", "--vmin", "0.25"}, HUGE_VAL, 0.25},
        {{"--vswr", "infinity", "--vmin", "0.4999"}, HUGE_VAL, 0.4999},
        {{"--vswr", " 3.5 ", "--vmin", ".125"}, 3.5, 0.125},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        const ParsedArgs parsed = parse_report_args(c.args);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_TRUE(parsed.options.measured);
        EXPECT_EQ(parsed.options.vswr, c.vswr);
        EXPECT_EQ(parsed.options.vmin, c.vmin);
    }
    const ParsedArgs animate = parse_report_args({"--animate", "slides/Line.GIF", "--scale", "3"});
    ASSERT_TRUE(animate.ok) << animate.error;
    EXPECT_EQ(animate.options.animate_file, "slides/Line.GIF");
    // Only the pair --vswr and --vmin makes a measured line; an animation of the default load is
    // not one.
    EXPECT_FALSE(animate.options.measured);
    EXPECT_FALSE(prints_table(animate.options));

    // Besides values out of range, the two measurements need each other and exclude --load, since
    // they already determine the load. A bare ".gif" or a folder is not a file name to write to.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> mentions;
    } bad[] = {
        {{"--vswr", "0.99", "--vmin", "0.1"}, {"--vswr", "\"0.99\"", "1 or more"}},
        {{"--vswr", "-2", "--vmin", "0.1"}, {"--vswr", "\"-2\"", "1 or more"}},
        {{"--vswr", "nan", "--vmin", "0.1"}, {"--vswr", "\"nan\"", "not a number"}},
        {{"--vswr", "2", "--vmin", "0.5"}, {"--vmin", "\"0.5\"", "0.5 wavelengths"}},
        {{"--vswr", "2", "--vmin", "-0.1"}, {"--vmin", "\"-0.1\"", "out of range"}},
        {{"--vswr", "2", "--vmin", "1/8"}, {"--vmin", "\"1/8\"", "not a number"}},
        {{"--vswr", "2"}, {"--vswr needs --vmin"}},
        {{"--vmin", "0.1"}, {"--vmin needs --vswr"}},
        {{"--vswr", "2", "--vmin", "0.1", "--load", "open"}, {"--load", "--vswr"}},
        {{"--vswr", "2", "--vswr", "3", "--vmin", "0.1"}, {"--vswr", "more than once"}},
        {{"--animate", "line.png"}, {"--animate", "\"line.png\"", ".gif"}},
        {{"--animate", "dir/"}, {"--animate", ".gif"}},
        {{"--animate", ".gif"}, {"--animate", ".gif"}},
        {{"--animate"}, {"--animate", "needs a value"}},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const ParsedArgs parsed = parse_report_args(c.args);
        ASSERT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
        for (const std::string& word : c.mentions) {
            EXPECT_NE(parsed.error.find(word), std::string::npos) << parsed.error;
        }
    }
}

// The first number after `label` in text.
double number_after(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    return at == std::string::npos ? NAN : std::strtod(text.c_str() + at + label.size(), nullptr);
}

TEST_F(ReportProgramTest, SlottedLineGivesTheLoadItsStepsAndTheTablesOfTheNearestLoad) {
    const RunResult found = run_binary("--z0 50 --vswr 2 --vmin 0.1");
    ASSERT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.err, "");
    // The exact load, printed to the digits the formula carries.
    const SlottedLoad exact = slotted_line_load(50, 2, 0.1);
    const std::size_t at = found.out.find("load: ");
    ASSERT_NE(at, std::string::npos) << found.out;
    // The 6 skips the label "load: " itself. The reactance is searched for from there on, so that
    // an earlier minus sign is not taken for it.
    const double r = std::strtod(found.out.c_str() + at + 6, nullptr);
    const double x = number_after(found.out.substr(at), " - j");
    EXPECT_NEAR(r, exact.resistance, 1e-9 * exact.resistance);
    // The minus sign is part of the label, so x holds only the size and is negated to compare.
    EXPECT_NEAR(-x, exact.reactance, 1e-9 * std::fabs(exact.reactance));
    EXPECT_NEAR(number_after(found.out, "(S + 1) = "), 1.0 / 3.0, 1e-12);
    // The tables use whole ohms, so 33.74 - j24.07 becomes 34 - j24, and the program has to say
    // so.
    EXPECT_NE(found.out.find("the tables below are for 34 - j24 ohms"), std::string::npos);
    EXPECT_NE(found.out.find("Line 50 ohms, load 34-j24 ohms"), std::string::npos) << found.out;

    // The ends of the range: no standing wave is a match, a total one with its minimum at the load
    // a short, and a quarter wave off an open. At an eighth the exact load is -j50 with no
    // resistance, and the tables are then expected for 1-j50.
    const struct {
        const char* args;
        const char* says;
        const char* line;
    } special[] = {
        {"--z0 75 --vswr 1 --vmin 0.3", "matched", "Line 75 ohms, load 75+j0 ohms"},
        {"--vswr inf --vmin 0.25", "an open circuit (exact)", "Line 50 ohms, load open"},
        {"--vswr inf --vmin 0", "a short circuit (exact)", "Line 50 ohms, load short"},
        {"--vswr 100000000000000000000 --vmin 0.125", "purely reactive", "load 1-j50 ohms"},
        {"--vswr inf --vmin 0.125", "purely reactive", "load 1-j50 ohms"},
    };
    for (const auto& c : special) {
        SCOPED_TRACE(c.args);
        const RunResult result = run_binary(c.args);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(c.says), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(c.line), std::string::npos) << result.out;
    }
    // Machine formats hold the tables alone, for the rounded load.
    const RunResult csv = run_binary("--vswr 2 --vmin 0.1 --format csv");
    ASSERT_EQ(csv.status, 0);
    EXPECT_EQ(csv.out.find("Slotted"), std::string::npos);
    EXPECT_NE(csv.out.find("34-j24"), std::string::npos);

    for (const char* args : {"--vswr 0.5 --vmin 0.1", "--vswr 2 --vmin 0.5", "--vswr 2"}) {
        SCOPED_TRACE(args);
        const RunResult result = run_binary(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
}

// Width, height and frame count of a GIF file, by giflib's decoder.
std::vector<int> gif_shape(const std::string& path) {
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (gif == nullptr) {
        return {};
    }
    std::vector<int> shape;
    if (DGifSlurp(gif) == GIF_OK) {
        // Copied out before the file is closed, because closing frees the structure. The frame
        // count is complete only after DGifSlurp has read the entire file.
        shape = {gif->SWidth, gif->SHeight, gif->ImageCount};
    }
    DGifCloseFile(gif, &code);
    return shape;
}

TEST_F(ReportProgramTest, AnimateWritesAWholeGifAtTheScaleAsked) {
    // The process number keeps test processes that run at the same time out of each other's
    // folders.
    const std::string dir = ::testing::TempDir() + "vantorel_animate_" + std::to_string(getpid());
    ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()), 0);
    const std::string gif = dir + "/line.gif";
    RunResult result = run_binary("--load 100+j50 --animate " + gif);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(gif_shape(gif), (std::vector<int>{640, 444, 48}));
    // Writes over the first file. The scale doubles width and height but not the 48 frames, and
    // --format text brings the table back, which an animation alone leaves out.
    result = run_binary("--vswr 3 --vmin 0.2 --animate " + gif + " --scale 2 --format text");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Slotted line"), std::string::npos);
    EXPECT_EQ(gif_shape(gif), (std::vector<int>{1280, 888, 48}));
    // Only the GIF is left in the folder: no temporary.
    std::unique_ptr<FILE, int (*)(FILE*)> listing(popen(("ls -A " + dir).c_str(), "r"), pclose);
    char names[256] = {};
    ASSERT_NE(listing, nullptr);
    // One byte of the buffer is held back. ls -A also lists names that begin with a dot, so a
    // hidden temporary would appear.
    const std::size_t n = std::fread(names, 1, sizeof names - 1, listing.get());
    EXPECT_EQ(std::string(names, n), "line.gif\n");

    // The arguments are in order but the folder does not exist, so this is a failed write, with
    // status 1 and not 2, and the message has to name the path.
    result = run_binary("--animate " + dir + "/missing/line.gif");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_NE(result.err.find("missing"), std::string::npos) << result.err;
    // Not reached when an ASSERT above fails, which is why the folder is also cleared at the
    // start.
    EXPECT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
}

} // namespace
} // namespace vantorel
