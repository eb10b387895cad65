#include "figures/text_append.h"

#include <cstdarg>
#include <cstdio>

namespace vantorel {

void append_format(std::string& out, const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length > 0) {
        out.append(buffer, length < static_cast<int>(sizeof buffer)
                               ? static_cast<std::size_t>(length)
                               : sizeof buffer - 1);
    }
}

} // namespace vantorel
