// What cube_demo prints, kept apart from main so tests can capture it.

#ifndef ZELMO_DEMO_DEMO_OUTPUT_H_
#define ZELMO_DEMO_DEMO_OUTPUT_H_

#include <ostream>

// Writes the solved cube's net, whether a copy of it is solved, and the size
// of the state in bytes.
void write_demo(std::ostream& out);

#endif  // ZELMO_DEMO_DEMO_OUTPUT_H_
