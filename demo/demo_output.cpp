#include "demo_output.h"

#include "cube.h"

void write_demo(std::ostream& out) {
  Cube cube;
  // The net is built whole before any of it is written, so the renderer has
  // already switched a Windows console to UTF-8.
  out << cube.toString() << std::endl;
  Cube copy(cube);
  out << (copy.isSolved() ? "Cube is solved :)" : "Cube is not solved :(")
      << std::endl
      << std::endl;
  out << "Cube is " << sizeof(Cube) << "B" << std::endl;
}
