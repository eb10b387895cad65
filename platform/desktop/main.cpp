// The desktop program's entry. The host owns the process: it takes the
// command line, then runs the program, which never sees it.
#include "flow/driver.h"

int main() {
    return vantorel::vantorel_main();
}
