// cube_demo: the Cube model at work without Python.

#include <iostream>

#include "demo_output.h"

int main() { return run_demo(std::cout, std::cerr); }
