// vantorel-report's slotted-line block: the load found from a measured VSWR
// and first voltage minimum, how it was found, and the load the tables use.
#pragma once

#include "model/slotted_line.h"

#include <string>

namespace vantorel {

struct SlottedMeasurement {
    double z0;
    double vswr; // may be +infinity
    double minimum_wavelengths;
};

// A measurement, the exact load found from it and the load the tables use.
struct SlottedReport {
    SlottedMeasurement measured;
    SlottedLoad exact;
    DialogueLoad tables;
};

// The text block printed before the tables: the measurement, the steps, the
// exact load and, when it differs, the load the tables are drawn for.
std::string format_slotted(const SlottedMeasurement& measured, const SlottedLoad& exact,
                           const DialogueLoad& tables);

} // namespace vantorel
