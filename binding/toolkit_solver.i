/* The solver: solve and prepare, searching with the interpreter lock
 * released, so that threads solve in parallel.
 *
 * The cube is copied before the lock is released: another thread may delete
 * or reinitialise the Python object meanwhile. The solution becomes a list
 * of names through the notation's typemap for name lists.
 */

%{
#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "solver.h"

namespace zelmo::solver_binding {

// A negative timeout stands for None.
std::vector<std::string> solve(Cube const &cube, int max_length, double timeout) {
  Cube const copy = cube;
  SolveOptions options{max_length, std::nullopt};
  if (!(timeout < 0)) options.timeout = std::chrono::duration<double>(timeout);
  std::vector<std::string> moves;
  zelmo::toolkit_binding::without_lock([&] { moves = zelmo::solve(copy, options); });
  return moves;
}

void prepare() { zelmo::toolkit_binding::without_lock([] { zelmo::prepare(); }); }

}  // namespace zelmo::solver_binding
%}

/* Both "no solution" and an unreachable cube are bad values to a caller. */
%exception zelmo::solver_binding::solve {
  try {
    ZELMO_REQUIRE_INTACT_ARGUMENTS("$symname");
    $action
  } catch (std::exception const &e) {
    if (dynamic_cast<zelmo::NoSolution const *>(&e) || dynamic_cast<std::invalid_argument const *>(&e)) {
      PyErr_SetString(PyExc_ValueError, e.what());
    } else {
      zelmo::swig_guards::raise_current_exception();
    }
    SWIG_fail;
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
    SWIG_fail;
  }
}

%rename(_solve) zelmo::solver_binding::solve;
%rename(_prepare) zelmo::solver_binding::prepare;

namespace zelmo::solver_binding {
std::vector<std::string> solve(Cube const &cube, int max_length, double timeout);
void prepare();
}  // namespace zelmo::solver_binding

%pythoncode %{
import numbers as _numbers
import operator as _operator

# Bounds past every cube's distance (20) change nothing but the C int.
_LONGEST_BOUND = 2**31 - 1


def _solve_bound(max_length):
    if isinstance(max_length, bool):
        raise TypeError("max_length must be an int, not bool")
    bound = _operator.index(max_length)
    if bound < 0:
        raise ValueError(f"max_length must be 0 or more, not {bound}")
    return min(bound, _LONGEST_BOUND)


def _solve_seconds(timeout):
    if timeout is None:
        return -1.0
    if isinstance(timeout, bool) or not isinstance(timeout, _numbers.Real):
        raise TypeError(f"timeout must be a number of seconds or None, not {type(timeout).__name__}")
    seconds = float(timeout)
    if not seconds >= 0:
        raise ValueError(f"timeout must be 0 or more seconds, not {timeout!r}")
    return seconds


def solve(cube, max_length=21, timeout=None):
    """Face turns that solve the cube, as a list of names such as "R", "U2",
    "F'": at most max_length of them (half-turn metric, the 18 face turns).

    The cube is solved as it is held: its centres name the faces, and a
    solved cube in any orientation gives []. Without a timeout the first
    solution found is returned, the same every time; with one (seconds) the
    search goes on for shorter ones until then and returns the shortest.
    ValueError, naming the length and the budget, when there is none within
    max_length (or none was found in time), and for a cube no face turns
    reach; TypeError for arguments of the wrong type. The interpreter lock
    is released while searching; the first call builds the tables.
    """
    return _solve(cube, _solve_bound(max_length), _solve_seconds(timeout))


def prepare():
    """Builds the solver's tables now (a few hundred ms, about 10 MiB),
    unless a call already has; solve does it on first use otherwise. The
    interpreter lock is released meanwhile."""
    _prepare()
%}
