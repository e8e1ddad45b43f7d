/* The solver: solve and prepare, searching with the interpreter lock
 * released, so that threads solve in parallel.
 *
 * The cube is copied before the lock is released: another thread may delete
 * or reinitialise the Python object meanwhile. The solution becomes a list
 * of names through the notation's typemap for name lists.
 *
 * prepare's cache file comes as os.fspath gives it (str or bytes) and goes
 * to C++ as os.fsencode spells it, so that any name the file system holds
 * works, undecodable bytes included. A file that cannot be used is OSError
 * (FileNotFoundError, PermissionError, ...) naming the file as the caller
 * wrote it.
 */

%{
#include <cerrno>
#include <chrono>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "solver.h"

namespace zelmo::solver_binding {

// A negative timeout stands for None.
std::vector<std::string> solve(Cube const &cube, int max_length, double timeout) {
  Cube const copy = cube;
  SolveOptions options{max_length, std::nullopt};
  if (!(timeout < 0)) options.timeout = std::chrono::duration<double>(timeout);
  std::vector<std::string> moves;
  zelmo::toolkit_binding::interruptible_without_lock([&] { moves = zelmo::solve(copy, options); });
  return moves;
}

void prepare() { zelmo::toolkit_binding::without_lock([] { zelmo::prepare(); }); }

// An OSError of the errno the file system reported, with its usual text and
// the file as the caller named it.
inline void raise_os_error(std::filesystem::filesystem_error const &error, PyObject *name) {
  errno = error.code().value();
  PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, name);
}

// `name` is a str or bytes (os.fspath's result); nullptr with the Python
// error set when it cannot be a path (embedded NUL, empty) or the file
// cannot be used.
inline PyObject *prepare_with_cache(PyObject *name) {
  PyObject *encoded = nullptr;
  if (!PyUnicode_FSConverter(name, &encoded)) return nullptr;
  std::filesystem::path const file(std::string(PyBytes_AS_STRING(encoded),
                                               static_cast<std::size_t>(PyBytes_GET_SIZE(encoded))));
  Py_DECREF(encoded);
  // An empty path would put the file in the working folder.
  if (file.empty()) {
    PyErr_SetString(PyExc_ValueError, "prepare() argument 'cache' must not be an empty path");
    return nullptr;
  }
  try {
    zelmo::toolkit_binding::interruptible_without_lock([&] { zelmo::prepare(file); });
  } catch (std::filesystem::filesystem_error const &error) {
    raise_os_error(error, name);
    return nullptr;
  } catch (zelmo::Interrupted const &) {
    zelmo::toolkit_binding::raise_interrupted();
    return nullptr;
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
    return nullptr;
  }
  Py_RETURN_NONE;
}

}  // namespace zelmo::solver_binding
%}

/* Both "no solution" and an unreachable cube are bad values to a caller. */
%exception zelmo::solver_binding::solve {
  try {
    ZELMO_REQUIRE_INTACT_ARGUMENTS("$symname");
    $action
  } catch (zelmo::Interrupted const &) {
    zelmo::toolkit_binding::raise_interrupted();
    SWIG_fail;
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
%rename(_prepare_cache) zelmo::solver_binding::prepare_with_cache;

namespace zelmo::solver_binding {
std::vector<std::string> solve(Cube const &cube, int max_length, double timeout);
void prepare();
PyObject *prepare_with_cache(PyObject *name);
}  // namespace zelmo::solver_binding

%pythoncode %{
import math as _math
import numbers as _numbers
import operator as _operator
import os as _os

# Bounds past every cube's distance (20) change nothing but the C int.
_LONGEST_BOUND = 2**31 - 1


# The argument checks name the function they check for (solve, or another
# that takes the same arguments), as Python's own functions do.
def _solve_bound(max_length, function="solve"):
    if isinstance(max_length, bool) or not hasattr(type(max_length), "__index__"):
        raise TypeError(
            f"{function}() argument 'max_length' must be an int, not {type(max_length).__name__}")
    bound = _operator.index(max_length)
    if bound < 0:
        raise ValueError(f"{function}() argument 'max_length' must be 0 or more, not {bound}")
    return min(bound, _LONGEST_BOUND)


def _solve_seconds(timeout, function="solve"):
    if timeout is None:
        return -1.0
    if isinstance(timeout, bool) or not isinstance(timeout, _numbers.Real):
        raise TypeError(f"{function}() argument 'timeout' must be a number of seconds or None, "
                        f"not {type(timeout).__name__}")
    try:
        seconds = float(timeout)
    except OverflowError:  # an int or Fraction past float's range
        seconds = _math.inf if timeout > 0 else -_math.inf
    if not seconds >= 0:
        raise ValueError(f"{function}() argument 'timeout' must be 0 or more seconds, not {timeout!r}")
    return seconds


def solve(cube, max_length=21, timeout=None):
    """Face turns that solve the cube, as a list of names such as "R", "U2",
    "F'": at most max_length of them (half-turn metric, the 18 face turns).

    The cube is solved as it is held: its centres name the faces, and a
    solved cube in any orientation gives []. Without a timeout the first
    solution found is returned, the same every time, and a shortest one
    when there is one of at most 10 turns; with one (seconds) the
    search goes on for shorter ones until then and returns the shortest.
    ValueError, naming the length and the budget, when there is none within
    max_length (or none was found in time), and for a cube no face turns
    reach; TypeError for arguments of the wrong type. A timeout of inf,
    or past float's range, is no limit. The interpreter lock is released
    while searching; the first call builds the tables. Ctrl-C raises
    KeyboardInterrupt within a fraction of a second.
    """
    return _solve(cube, _solve_bound(max_length), _solve_seconds(timeout))


def prepare(cache=None):
    """Builds the solver's tables now (a few hundred ms, about 10 MiB),
    unless a call already has; solve does it on first use otherwise.

    With ``cache`` (a path: str, bytes or os.PathLike), solve also gets the
    exact tables (about 90 MiB), which make it several times faster: they
    are read from that file when it holds valid ones (about 0.1 s),
    otherwise built (seconds, on every core) and written there, replacing a
    wrong or damaged file. Without a timeout solutions stay the same; only
    their speed changes. OSError (with errno and filename) when the file is
    not valid and cannot be written, raised before the exact tables are
    built, and at once for a path that is no regular file (a device, a
    FIFO: EINVAL; a folder: EISDIR), which is left as it is; TypeError for
    a cache of another type, ValueError for an empty path. The interpreter
    lock is released meanwhile; Ctrl-C stops a build with
    KeyboardInterrupt, writing nothing."""
    if cache is None:
        _prepare()
    elif isinstance(cache, (str, bytes, _os.PathLike)):
        _prepare_cache(_os.fspath(cache))
    else:
        raise TypeError(
            "prepare() argument 'cache' must be a path (str, bytes or os.PathLike) or None, "
            f"not {type(cache).__name__}")
%}
