// A module of its own for the page's "I measured..." form: the load that a
// slotted-line measurement gives, by the model's own code, without touching
// the running program. The page calls measured_line and reads the JSON:
//   {"ok":true,"kind":"user","r":R,"x":X,"load":"24-j25","rounded":true}
//   (r and x the exact load in ohms, load the nearest the questions take,
//   "open" or "short" for those), or {"ok":false,"error":"..."}.
#include "model/line_state.h"
#include "model/slotted_line.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

namespace {

char json[512];

const char* kind_name(std::int16_t kind) {
    return kind == vantorel::LOAD_OPEN ? "open" : kind == vantorel::LOAD_SHORT ? "short" : "user";
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* measured_line(double z0, double vswr, double minimum) {
    using namespace vantorel;
    const SlottedLoad exact = slotted_line_load(z0, vswr, minimum);
    if (!exact.ok) {
        std::snprintf(json, sizeof json, "{\"ok\":false,\"error\":\"%s\"}", exact.error);
        return json;
    }
    const DialogueLoad taken = dialogue_load(z0, exact);
    char load[32];
    if (taken.load_kind == LOAD_USER) {
        std::snprintf(load, sizeof load, "%d%cj%d", taken.resistance,
                      taken.reactance < 0 ? '-' : '+', std::abs(taken.reactance));
    } else {
        std::snprintf(load, sizeof load, "%s", kind_name(taken.load_kind));
    }
    const bool user = exact.load_kind == LOAD_USER;
    std::snprintf(json, sizeof json,
                  "{\"ok\":true,\"kind\":\"%s\",\"r\":%.12g,\"x\":%.12g,\"gamma\":%.12g,"
                  "\"gamma_angle\":%.12g,\"load\":\"%s\",\"rounded\":%s}",
                  kind_name(exact.load_kind), user ? exact.resistance : 0.0,
                  user ? exact.reactance : 0.0, exact.gamma_magnitude, exact.gamma_angle, load,
                  taken.rounded ? "true" : "false");
    return json;
}
