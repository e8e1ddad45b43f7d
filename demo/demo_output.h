// What cube_demo prints, kept apart from main so tests can capture it.

#ifndef ZELMO_DEMO_DEMO_OUTPUT_H_
#define ZELMO_DEMO_DEMO_OUTPUT_H_

#include <ostream>

// Writes the solved cube's net, whether a copy of it is solved, and the size
// of the state in bytes.
void write_demo(std::ostream& out);

// Writes the demo to out and returns cube_demo's exit status: 0, or 1 when a
// write failed (a full disk, a closed pipe), which is then said on err.
int run_demo(std::ostream& out, std::ostream& err);

#endif  // ZELMO_DEMO_DEMO_OUTPUT_H_
