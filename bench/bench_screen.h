// Set-up shared by the benchmarks.
#pragma once

namespace vantorel::bench {

// Resets the headless host and opens graphics with the driver and the three
// fonts registered, as the program does.
void open_screen();

// Sets a user load R + jX on a line of z0 ohms and analyses it.
void analyse_user_load(float z0, float r, float x);

} // namespace vantorel::bench
