// The desktop program's entry. The host owns the process: it reads the
// command line, then runs the program, which never sees it.
#include "flow/driver.h"
#include "flow/line_text.h"
#include "hosts/desktop/host_sdl.h"
#include "hosts/desktop/options.h"

#include <iostream>

int main(int argc, char** argv) {
    vantorel::DesktopOptions options;
    int status = vantorel::read_options(argc, argv, &options, std::cout, std::cerr);
    if (status >= 0)
        return status;
    vantorel::host_sdl_configure(options);
    vantorel::name_lines_with(vantorel::line_text); // for the window's title
    return vantorel::vantorel_main();
}
