// The figures module's decimal_value (figures/decimal_value.h): the
// browser's Number, correctly rounded as strtod is, in place of the C
// library's strtod and the long double arithmetic it brings.
#include "figures/decimal_value.h"

#include <emscripten.h>

EM_JS(double, page_decimal_value, (const char* text), { return Number(UTF8ToString(text)); });

namespace vantorel {

double decimal_value(const char* digits_and_exponent) {
    return page_decimal_value(digits_and_exponent);
}

} // namespace vantorel
