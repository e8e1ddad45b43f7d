// cube_demo: the Cube model at work without Python.

#include <iostream>

#include "demo_output.h"

int main() {
  write_demo(std::cout);
  return 0;
}
