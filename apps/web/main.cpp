#include "flow/driver.h"

int main() {
    return vantorel::vantorel_main();
}
