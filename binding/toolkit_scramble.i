/* Random cubes and random-state scrambles.
 *
 * A seed is an int from 0 to 2**64 - 1 (anything with __index__ but a bool);
 * the same seed gives the same cube and the same scramble on every platform.
 * None draws a fresh seed from the system's entropy. scramble solves a cube,
 * so it releases the interpreter lock while it works, as solve does.
 */

%{
#include "scramble.h"

namespace zelmo::scramble_binding {

inline std::vector<std::string> scramble(uint64_t seed) {
  std::vector<std::string> turns;
  zelmo::toolkit_binding::without_lock([&] { turns = zelmo::scramble(seed); });
  return turns;
}

}  // namespace zelmo::scramble_binding
%}

/* A seed in: TypeError for what is no integer (a bool too, as for
 * max_length), ValueError for an integer outside 64 bits, where SWIG's own
 * conversion would raise OverflowError. */
%typemap(in, noblock=1) uint64_t seed {
  {
    if (PyBool_Check($input) || !PyIndex_Check($input)) {
      zelmo::toolkit_binding::raise_argument_type_error("$symname", "seed", "an int or None", $input);
      SWIG_fail;
    }
    PyObject *number = PyNumber_Index($input);
    if (!number) SWIG_fail;  // what __index__ raised
    unsigned long long const value = PyLong_AsUnsignedLongLong(number);
    Py_DECREF(number);
    if (PyErr_Occurred()) {
      PyErr_Clear();
      PyErr_Format(PyExc_ValueError, "%s() argument 'seed' must be from 0 to 2**64 - 1, not %R",
                   zelmo::toolkit_binding::public_name("$symname"), $input);
      SWIG_fail;
    }
    $1 = static_cast<uint64_t>(value);
  }
}

%rename(_random_cube) zelmo::random_cube;
%rename(_scramble) zelmo::scramble_binding::scramble;

namespace zelmo {
Cube random_cube(uint64_t seed);
}
namespace zelmo::scramble_binding {
std::vector<std::string> scramble(uint64_t seed);
}

%pythoncode %{
import secrets as _secrets


def _seed_or_fresh(seed):
    return _secrets.randbits(64) if seed is None else seed


def random_cube(seed=None, subset=None):
    """A cube drawn uniformly among all 43,252,003,274,489,856,000 states a
    real cube can reach, held the standard way (U white, F green, R red).

    The same seed (an int from 0 to 2**64 - 1) gives the same cube on every
    platform; None draws a fresh one. TypeError for a seed that is no
    integer, ValueError for one outside that range.

    With subset (a name of subset_names(): "ll", "oll", "zbll", "f2l_last",
    "corners", "edges", "dr"), a training state instead: uniform among the
    reachable states in which only the subset's pieces are out of place.
    TypeError for a subset that is no str, ValueError for an unknown one.
    """
    if subset is not None:
        return _subset_random_cube(_subset_seed("random_cube", seed), _subset_of("random_cube", subset))
    return _random_cube(_seed_or_fresh(seed))


def scramble(seed=None, subset=None):
    """The face turns, as a list of names such as "R", "U'", "F2", that take
    the solved cube to random_cube(seed): the inverse of a solution of it,
    at most 21 turns, never two in a row on the same face.

    A state solved in fewer than two turns is no scramble: then the next
    cube of the seed is taken instead. Seeds as for random_cube: TypeError
    for a seed that is no integer, ValueError for one outside 0 to
    2**64 - 1. The first call builds the solver's tables.

    With subset, the face turns to random_cube(seed, subset) (seeds and
    subsets as there).
    """
    if subset is not None:
        return _subset_scramble(_subset_seed("scramble", seed), _subset_of("scramble", subset))
    return _scramble(_seed_or_fresh(seed))
%}
