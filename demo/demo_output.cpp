#include "demo_output.h"

#include <cerrno>
#include <cstring>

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

int run_demo(std::ostream& out, std::ostream& err) {
  errno = 0;
  write_demo(out);
  out.flush();
  if (out) return 0;
  int const reason = errno;  // the failed write's, if the stream is a file's
  err << "cube_demo: cannot write the output";
  if (reason != 0) err << ": " << std::strerror(reason);
  err << std::endl;
  return 1;
}
