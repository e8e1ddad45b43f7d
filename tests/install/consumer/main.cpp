#include <cube.h>
#include <notation.h>

#include <iostream>

int main() {
  Cube cube;
  Cube sexy = cube.apply_moves({"R", "U", "R'", "U'"});
  bool const ok = !sexy.isSolved() && sexy.U().R().U_prime().R_prime().isSolved() &&
                  zelmo::apply(cube, "(R U R' U')6").isSolved();
  std::cout << (ok ? "zelmo package works" : "zelmo package is broken") << "\n";
  return ok ? 0 : 1;
}
