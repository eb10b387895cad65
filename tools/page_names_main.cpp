// Writes the page's names module (page_names.h) to a file, for the page's
// build, which bundles it into the core's script:
//   page_names OUTPUT.js
// Built and run on the build machine (apps/web/CMakeLists.txt), and in the
// native build for the test that each name is written once.
#include "tools/page_names.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_names OUTPUT.js\n");
        return 2;
    }
    const std::string module = vantorel::page_names_module();
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(module.data(), 1, module.size(), out) == module.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
