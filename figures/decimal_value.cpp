/*
 * Converts with strtod and drops the position where reading stopped.
 */
#include "figures/decimal_value.h"

#include <cstdlib>

namespace vantorel {

double decimal_value(const char* digits_and_exponent) {
    return std::strtod(digits_and_exponent, nullptr);
}

} // namespace vantorel
