/*
 * Makes a problem sheet, its worked answers and a JSON copy of the answers from one request. The
 * seed, count and kinds give a list of problems, each solved once, and all three documents are
 * built from that list in the same order, so problem 3 on the sheet is answer 3 in the others.
 * Small helpers turn givens, steps and links into HTML fragments, which are joined into whole
 * strings in memory. Files are touched after that, when the finished strings are handed over
 * together.
 */
#include "apps/report/report_worksheet.h"

#include "apps/report/whole_files.h"
#include "exercises/exercise_json.h"
#include "exercises/sheet.h"
#include "figures/load_notation.h"
#include "figures/number_text.h"
#include "figures/smith_chart.h"
#include "model/line_state.h"

#include <cstdio>

namespace vantorel {

namespace {

// Works in one pass over the input, so the "&" of an entity it has just written is not escaped
// again. The result fits element text and double-quoted attributes; a single quote passes
// unchanged, so an attribute holding it must not be single-quoted. Bytes of UTF-8 characters pass
// through as they are.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One style for both sheets: a single column that fits A4 and Letter alike.
constexpr const char* STYLE = R"(<style>
  :root { color: #000; background: #fff; }
  body { font: 10.5pt/1.35 "DejaVu Serif", Georgia, serif; max-width: 170mm; margin: 12mm auto; padding: 0 6mm; }
  h1 { font-size: 16pt; margin: 0 0 2mm; }
  .meta { margin: 0 0 6mm; color: #333; }
  .who { display: flex; gap: 12mm; margin: 0 0 6mm; }
  .who span { flex: 1; border-bottom: 1px solid #000; padding-bottom: 1mm; }
  ol.problems { padding-left: 7mm; margin: 0; }
  ol.problems > li { break-inside: avoid; page-break-inside: avoid; margin: 0 0 4mm; }
  .statement { margin: 0 0 2mm; }
  .givens { margin: 0 0 2mm; padding: 0; list-style: none; display: flex; flex-wrap: wrap; gap: 1mm 8mm; }
  .find-head { margin: 0 0 2mm; }
  .find { display: inline; margin: 0; padding: 0; list-style: none; counter-reset: step; }
  .find li { display: inline; counter-increment: step; }
  .find li::before { content: "(" counter(step, lower-alpha) ") "; }
  .find li:not(:last-child)::after { content: "; "; }
  .work { display: flex; gap: 4mm; }
  .space { flex: 1; border: 1px dashed #777; border-radius: 2mm; }
  .chart { width: 75mm; height: 75mm; flex: none; }
  .check { margin: 1mm 0 0; font-size: 9.5pt; }
  .check a { display: block; color: #00e; font-family: "DejaVu Sans Mono", monospace; white-space: nowrap; }
  table { border-collapse: collapse; margin: 2mm 0; }
  th, td { border: 1px solid #777; padding: 1mm 3mm; text-align: left; vertical-align: top; }
  .worked { margin: 2mm 0 0 5mm; padding: 0; }
  @page { size: A4; margin: 12mm 12mm; }
  @media print {
    body { margin: 0 auto; padding: 0; }
    .check a { color: #000; }
  }
</style>)";

// The links' type size: each link whole on a printed line of its own, as
// large as the longest allows, from 8.5 pt down to 6 pt; a link longer
// than that (a long --page) may break rather than run off the paper.
std::string link_size_style(const std::vector<std::string>& links) {
    // The body's 170 mm less the list's 7 mm left padding, about 462 points. It has to follow
    // STYLE if either width changes there, or links will be sized for the wrong column.
    constexpr double LINE_PT = 163.0 * 72.0 / 25.4; // the problems' column, in points
    constexpr double MONO_ADVANCE = 0.602;          // a monospace character's width, in em
    // Starting at 1 keeps the division below defined when there are no links.
    std::size_t longest = 1;
    for (const std::string& link : links) {
        longest = std::max(longest, link.size()); // ASCII: a byte a character
    }
    // A longest link of 100 characters gives 462.05 / 60.2, so 7.68pt. Up to 90 characters the
    // size stays at 8.5pt, and from 128 on it is held at 6pt and the wrapping rule is added. The
    // links are measured before HTML escaping, since "&amp;" prints as one character.
    const double size = LINE_PT / (MONO_ADVANCE * static_cast<double>(longest));
    char style[160];
    std::snprintf(style, sizeof style, "<style>.check a { font-size: %.2fpt;%s }</style>\n",
                  std::clamp(size, 6.0, 8.5),
                  size < 6.0 ? " white-space: normal; overflow-wrap: anywhere;" : "");
    return style;
}

// Lists what the student is given, the same on both sheets. A slotted-line problem shows its VSWR
// and first minimum in place of the load; the distance and the generator's figures are added just
// for the kinds that use them.
std::string givens_html(const ExerciseGivens& g) {
    std::string out = "<ul class=\"givens\"><li>Z0 = " + number_text(g.z0) + " ohms</li>";
    if (g.kind == ExerciseKind::SLOTTED_LINE) {
        out += "<li>VSWR S = " + number_text(g.vswr) + "</li><li>first voltage minimum " +
               number_text(g.first_minimum) + " wavelengths from the load</li>";
    } else {
        out += "<li>load Z = " + escaped(format_load(g.load)) + " ohms</li>";
    }
    if (g.kind == ExerciseKind::INPUT_IMPEDANCE) {
        out += "<li>d = " + number_text(g.distance) + " wavelengths</li>";
    }
    if (g.kind == ExerciseKind::BOUNCE) {
        out += "<li>Rg = " + number_text(g.rg) + " ohms</li><li>step Vs = " + number_text(g.volts) +
               " V at t = 0</li><li>at " + number_text(g.at) +
               " of the line from the generator, t = " + number_text(g.time) +
               " T</li><li>within " + number_text(g.percent) + " %</li>";
    }
    return out + "</ul>";
}

std::string unit_text(const ExerciseStep& s) {
    return s.unit.empty() ? std::string() : " (" + s.unit + ")";
}

// Six significant digits, as the worked lines write them; answers.json has twelve.
std::string six_digits(double value) {
    char text[32];
    // Negative zero compares equal to 0.0, so it is replaced by plain zero here; otherwise %g
    // would print "-0".
    std::snprintf(text, sizeof text, "%.6g", value == 0.0 ? 0.0 : value);
    return text;
}

// The imaginary part's sign is written before the j and its size after it, so 25 with an imaginary
// part of -30 reads 25−j30. An imaginary part of zero takes the plus sign. For other step types
// the real part alone is shown.
std::string answer_text(const ExerciseStep& s, std::complex<double> v) {
    if (s.type == StepType::COMPLEX) {
        return six_digits(v.real()) + (v.imag() < 0 ? "−j" : "+j") + six_digits(std::abs(v.imag()));
    }
    return six_digits(v.real());
}

// more_style goes in after STYLE because its ".check a" rule has the same weight as the one there,
// and in CSS the later of two such rules wins. Placed earlier, it could not undo the nowrap for
// long links.
std::string page_head(const std::string& title, const std::string& more_style = "") {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           escaped(title) + "</title>\n" + STYLE + "\n" + more_style + "</head>\n<body>\n";
}

struct Problem {
    ExerciseGivens givens;
    ExerciseSolution solution;
};

std::vector<Problem> problems_of(const WorksheetRequest& request) {
    std::vector<Problem> out;
    for (const ExerciseGivens& g : make_exercises(request.seed, request.problems, request.kinds)) {
        out.push_back({g, solve_exercise(g)});
    }
    return out;
}

// The link to the page's exercise mode for one problem, short enough for
// one printed line: exercise= holds the problem itself, its givens joined by
// "~" in the order the page's exercise module takes them (kind, z0, load,
// distance, vswr, vmin, then a bounce's rg, volts, point, time and percent),
// the empty ones at the end left off (?exercise=stub~50~100+j50); the page
// reads "+" there as itself.
std::string exercise_link(const std::string& page, const ExerciseGivens& g, bool hide_answers) {
    const bool slotted = g.kind == ExerciseKind::SLOTTED_LINE;
    const bool bounce = g.kind == ExerciseKind::BOUNCE;
    // Gives a bounce's figures as text and an empty field for other kinds, so that each given
    // keeps its fixed place in the list.
    const auto bounce_given = [bounce](double value) { return bounce ? number_text(value) : ""; };
    std::vector<std::string> fields = {
        exercise_kind_name(g.kind),
        number_text(g.z0),
        slotted ? "" : format_load(g.load),
        g.kind == ExerciseKind::INPUT_IMPEDANCE ? number_text(g.distance) : "",
        slotted ? number_text(g.vswr) : "",
        slotted ? number_text(g.first_minimum) : "",
        bounce_given(g.rg),
        bounce_given(g.volts),
        bounce_given(g.at),
        bounce_given(g.time),
        bounce_given(g.percent)};
    // Drops empty fields from the end alone; those in the middle stay, because position tells the
    // reader which given is which. A slotted line with Z0 50, VSWR 3 and a minimum at 0.2 ends as
    // its kind name followed by "~50~~~3~0.2". At least one field must have text, as back() on an
    // empty vector is undefined.
    while (fields.back().empty()) {
        fields.pop_back();
    }
    std::string query = "?exercise=";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        query += (i == 0 ? "" : "~") + fields[i];
    }
    // A plain "&" here, as this is the bare URL; make_worksheet escapes it when it goes into the
    // HTML.
    if (hide_answers) {
        query += "&answers=hidden";
    }
    return page + query;
}

// A blank Smith chart as an image the sheet can show beside each problem.
std::string blank_chart_image() {
    SmithOptions options;
    options.size = 400;
    std::string uri = "data:image/svg+xml,";
    // In a data URI "#" would start a fragment and "%" an escape, so both are percent-encoded.
    // Double quotes become single ones, which SVG attributes accept equally, and line breaks
    // become spaces. The angle brackets and ampersands are left for escaped() below, which the
    // browser undoes before it reads the URI.
    for (const char c : smith_chart_blank_svg(options)) {
        switch (c) {
        case '#':
            uri += "%23";
            break;
        case '%':
            uri += "%25";
            break;
        case '"':
            uri += "'";
            break;
        case '\n':
            uri += ' ';
            break;
        default:
            uri += c;
        }
    }
    return "<img class=\"chart\" alt=\"A blank Smith chart\" src=\"" + escaped(uri) + "\">";
}

// The three files' contents, for the sheet the request makes.
struct Worksheet {
    std::string worksheet_html;
    std::string answers_html;
    std::string answers_json;
};

// Builds all three documents in memory. The links come first, because the head of the worksheet
// already needs the longest of them to set the type size.
Worksheet make_worksheet(const WorksheetRequest& request) {
    const std::vector<Problem> problems = problems_of(request);
    const std::string seed = std::to_string(request.seed);
    Worksheet sheet;

    std::vector<std::string> links;
    for (const Problem& p : problems) {
        links.push_back(exercise_link(request.page, p.givens, request.hide_answers));
    }
    std::string& ws = sheet.worksheet_html;
    ws = page_head("Worksheet " + seed + ": the lossless line", link_size_style(links));
    ws += "<h1>The lossless line: worksheet " + seed + "</h1>\n";
    ws += "<div class=\"who\"><span>Name</span><span>Date</span></div>\n";
    ws += "<p class=\"meta\">" + std::to_string(problems.size()) +
          " problems. Work each one out, then check your steps at the link below it.</p>\n";
    ws += "<ol class=\"problems\">\n";
    // Drawn once and repeated under each problem; left empty when no chart is asked for, so it can
    // be joined in without a test.
    const std::string chart = request.chart ? blank_chart_image() : "";
    char space[64];
    std::snprintf(space, sizeof space, "<div class=\"space\" style=\"height: %gcm\"></div>",
                  request.space_cm);
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const Problem& p = problems[i];
        // Serves both as the href and as the visible text, so the escaped form is needed in both
        // places.
        const std::string link = escaped(links[i]);
        ws += "<li id=\"problem-" + std::to_string(i + 1) + "\" data-kind=\"" +
              exercise_kind_name(p.givens.kind) + "\">\n<p class=\"statement\">" +
              escaped(p.solution.statement) + "</p>\n" + givens_html(p.givens) +
              "\n<div class=\"find-head\">Find: <ol class=\"find\" type=\"a\">\n";
        for (const ExerciseStep& s : p.solution.steps) {
            ws += "<li>" + escaped(s.label) + escaped(unit_text(s)) + "</li>\n";
        }
        ws += "</ol></div>\n";
        // With neither a chart nor space the row is left out. With a chart and a space of 0 the
        // box is still written, 0cm high, and takes up the free width beside the chart.
        if (request.chart || request.space_cm > 0.0) {
            ws += "<div class=\"work\">" + std::string(space) + chart + "</div>\n";
        }
        ws += "<p class=\"check\">Check your steps at <a href=\"" + link + "\">" + link +
              "</a></p>\n</li>\n";
    }
    ws += "</ol>\n</body>\n</html>\n";

    std::string& as = sheet.answers_html;
    as = page_head("Answers to worksheet " + seed + ": the lossless line");
    as +=
        "<h1>The lossless line: answers to worksheet " + seed + "</h1>\n<ol class=\"problems\">\n";
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const Problem& p = problems[i];
        as += "<li id=\"answer-" + std::to_string(i + 1) + "\" data-kind=\"" +
              exercise_kind_name(p.givens.kind) + "\">\n<p class=\"statement\">" +
              escaped(p.solution.statement) + "</p>\n" + givens_html(p.givens) + "\n";
        as += "<table>\n<tr><th scope=\"col\">Step</th>";
        // The heading gets one column per solution, while each row below fills a second cell just
        // when there are two. The columns line up for 1 or 2 solutions, so a kind with more would
        // need the rows changed too.
        for (int k = 0; k < p.solution.solutions; ++k) {
            as += p.solution.solutions == 1
                      ? std::string("<th scope=\"col\">Answer</th>")
                      : "<th scope=\"col\">Solution " + std::to_string(k + 1) + "</th>";
        }
        as += "</tr>\n";
        for (const ExerciseStep& s : p.solution.steps) {
            as += "<tr><th scope=\"row\">" + escaped(s.label) + escaped(unit_text(s)) +
                  "</th><td>" + escaped(answer_text(s, s.value)) + "</td>";
            if (p.solution.solutions == 2) {
                as += "<td>" + escaped(answer_text(s, s.second)) + "</td>";
            }
            as += "</tr>\n";
        }
        as += "</table>\n<ol class=\"worked\">\n";
        for (const std::string& line : p.solution.worked) {
            as += "<li>" + escaped(line) + "</li>\n";
        }
        as += "</ol>\n</li>\n";
    }
    as += "</ol>\n</body>\n</html>\n";

    std::string& js = sheet.answers_json;
    js = "[\n";
    for (std::size_t i = 0; i < problems.size(); ++i) {
        // The comma goes before each item but the first, so no trailing comma can break the JSON.
        // An empty list still gives a valid empty array.
        js += (i == 0 ? "" : ",\n") + exercise_json(problems[i].givens, problems[i].solution);
    }
    js += "\n]\n";
    return sheet;
}

} // namespace

bool write_worksheet(const WorksheetRequest& request, std::string* error) {
    const Worksheet sheet = make_worksheet(request);
    // Wraps a string in a writer without copying it. The inner lambda holds a reference to the
    // caller's string, so what is passed must outlive the write: the members of sheet do, as it
    // lives until this function returns, but a temporary would not.
    auto text = [](const std::string& contents) {
        return [&contents](std::FILE* file, std::string* reason) {
            return write_file_contents(file, contents, reason);
        };
    };
    return write_whole_files(request.dir,
                             {{"worksheet.html", text(sheet.worksheet_html)},
                              {"answers.html", text(sheet.answers_html)},
                              {"answers.json", text(sheet.answers_json)}},
                             true, error);
}

} // namespace vantorel
