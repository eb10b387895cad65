// A module of its own for the page's "I measured..." form: the load that a
// slotted-line measurement gives, by the model's own code, without touching
// the running program. The page calls measured_line and reads the JSON:
//   {"ok":true,"load":"7.64e-05-j36.3","kind":"user"}
//   (load the exact load in the one load notation, kind "user", "open" or
//   "short"), or {"ok":false,"error":"..."}.
// The page opens a link to that load; the link says when the program's
// screens show the nearest load its questions take instead.
#include "figures/load_notation.h"
#include "model/line_state.h"
#include "model/slotted_line.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

namespace {

std::string json;

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* measured_line(double z0, double vswr, double minimum) {
    using namespace vantorel;
    // Half a wavelength on, the line is as it was: a minimum at 0.5 is one at 0.
    const SlottedLoad exact = slotted_line_load(z0, vswr, minimum == 0.5 ? 0.0 : minimum);
    if (!exact.ok) {
        json = std::string("{\"ok\":false,\"error\":\"") + exact.error + "\"}";
        return json.c_str();
    }
    const Load load{exact.load_kind, exact.resistance, exact.reactance};
    json = "{\"ok\":true,\"load\":\"" + format_load(load) + "\",\"kind\":\"" +
           vantorel::load_kind_name(exact.load_kind) + "\"}";
    return json.c_str();
}
