// The double nearest a decimal written as digits, "e" and an exponent
// ("30500e-3"), ties to even: the one step of reading a number that needs
// the C library's strtod. The page's figures module links its own
// (apps/web/decimal_value_page.cpp), the browser's Number, which rounds the
// same way, so that it carries no copy of strtod.
#pragma once

namespace vantorel {

double decimal_value(const char* digits_and_exponent);

} // namespace vantorel
