// Writes the palette's CSS custom properties (palette_css.h) to a file, for
// the page's build, which bundles it into page.css:
//   palette_css OUTPUT.css
// Built and run on the build machine (apps/web/CMakeLists.txt).
#include "tools/palette_css.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: palette_css OUTPUT.css\n");
        return 2;
    }
    const std::string css = vantorel::palette_css();
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(css.data(), 1, css.size(), out) == css.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
