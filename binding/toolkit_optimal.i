/* Optimal solving: solve_optimal, distance and prepare_optimal, searching
 * with the interpreter lock released and Ctrl-C noticed on the main thread
 * (interruptible_without_lock). A search stopped by its timeout raises
 * NoSolution, a ValueError whose `proved` is the length up to which no
 * solution exists.
 */

%{
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "optimal.h"

namespace zelmo::optimal_binding {

PyObject *names_list(std::vector<std::vector<std::string>> const &solutions) {
  PyObject *list = PyList_New(static_cast<Py_ssize_t>(solutions.size()));
  for (std::size_t i = 0; list && i < solutions.size(); ++i) {
    PyObject *names = PyList_New(static_cast<Py_ssize_t>(solutions[i].size()));
    for (std::size_t k = 0; names && k < solutions[i].size(); ++k) {
      PyObject *name = PyUnicode_FromStringAndSize(solutions[i][k].data(), static_cast<Py_ssize_t>(solutions[i][k].size()));
      if (!name) Py_CLEAR(names);
      else PyList_SET_ITEM(names, static_cast<Py_ssize_t>(k), name);
    }
    if (!names) Py_CLEAR(list);
    else PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), names);
  }
  return list;
}

// A negative timeout stands for None. A stop by the timeout returns the
// length proved as an int, for the Python wrapper to raise NoSolution.
PyObject *solve(Cube const &cube, double timeout, unsigned threads, unsigned long long count) {
  Cube const copy = cube;
  OptimalOptions options;
  if (!(timeout < 0)) options.timeout = std::chrono::duration<double>(timeout);
  options.threads = threads;
  options.count = static_cast<std::size_t>(count);
  std::vector<std::vector<std::string>> solutions;
  try {
    zelmo::toolkit_binding::interruptible_without_lock([&] { solutions = zelmo::solve_optimal(copy, options); });
  } catch (OptimalTimeout const &stopped) {
    return PyLong_FromLong(stopped.proved());
  }
  return names_list(solutions);
}

// The memory's table, read from or written to `name` (str or bytes, as
// os.fspath gives it) when it is not None.
PyObject *prepare(PyObject *name, unsigned long long memory) {
  OptimalTableSize const size = optimal_table_size(static_cast<std::size_t>(memory));
  if (name == Py_None) {
    zelmo::toolkit_binding::interruptible_without_lock([&] { prepare_optimal(size); });
    Py_RETURN_NONE;
  }
  PyObject *encoded = nullptr;
  if (!PyUnicode_FSConverter(name, &encoded)) return nullptr;
  std::filesystem::path const file(std::string(PyBytes_AS_STRING(encoded), static_cast<std::size_t>(PyBytes_GET_SIZE(encoded))));
  Py_DECREF(encoded);
  if (file.empty()) {
    PyErr_SetString(PyExc_ValueError, "prepare_optimal: cache must not be an empty path");
    return nullptr;
  }
  try {
    zelmo::toolkit_binding::interruptible_without_lock([&] { prepare_optimal(file, size); });
  } catch (std::filesystem::filesystem_error const &error) {
    zelmo::solver_binding::raise_os_error(error, name);
    return nullptr;
  }
  Py_RETURN_NONE;
}

unsigned long long table_bytes(int size) { return optimal_table_bytes(static_cast<OptimalTableSize>(size)); }

}  // namespace zelmo::optimal_binding
%}

%rename(_solve_optimal) zelmo::optimal_binding::solve;
%rename(_prepare_optimal) zelmo::optimal_binding::prepare;
%rename(_optimal_table_bytes) zelmo::optimal_binding::table_bytes;

namespace zelmo::optimal_binding {
PyObject *solve(Cube const &cube, double timeout, unsigned threads, unsigned long long count);
PyObject *prepare(PyObject *name, unsigned long long memory);
unsigned long long table_bytes(int size);
}  // namespace zelmo::optimal_binding

%pythoncode %{
class NoSolution(ValueError):
    """The search stopped at its timeout before finding a solution. No
    solution of `proved` moves or fewer exists (a lower bound on the
    distance)."""

    proved = -1

    def __init__(self, message, proved):
        super().__init__(message)
        self.proved = proved


def _optimal_whole(value, name, least):
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} must be an int, not {type(value).__name__}")
    if value < least:
        raise ValueError(f"{name} must be {least} or more, not {value}")
    return value


_MOST_THREADS = 256
_MOST_COUNT = 2**63


def solve_optimal(cube, timeout=None, threads=1, count=1):
    """The shortest solutions of the cube, shortest first: a list of
    solutions, each a list of face-turn names such as "R", "U2", "F'"
    (half-turn metric). The first is proved shortest; with count > 1 further
    distinct solutions of the same length follow (all of them when count is
    at least their number). A solved cube gives [[]].

    cube: a zelmo.Cube, held any way (its centres name the faces).
    timeout: seconds (a number, 0 or more) or None to search to the end.
    threads: threads searching (1 or more, 0 for every core); the answers
        are the same on any number.
    count: how many solutions (1 or more).

    Raises NoSolution (a ValueError) when the timeout stops the search, its
    ``proved`` the length below which none exists; ValueError for a cube no
    face turns reach or a bad value; TypeError for a wrong type;
    KeyboardInterrupt on Ctrl-C. The interpreter lock is released while
    searching; without prepare_optimal the first call builds the phase-1
    table (seconds)."""
    seconds = _solve_seconds(timeout)
    threads = min(_optimal_whole(threads, "solve_optimal: threads", 0), _MOST_THREADS)
    count = min(_optimal_whole(count, "solve_optimal: count", 1), _MOST_COUNT)
    result = _solve_optimal(cube, seconds, threads, count)
    if isinstance(result, int):
        raise NoSolution(
            f"solve_optimal: no solution of at most {result} moves exists; the search stopped at its "
            f"timeout of {seconds} s before finding one", result)
    return result


def distance(cube, timeout=None, threads=1):
    """The number of face turns of the shortest solution of the cube (0 to
    20).

    cube: a zelmo.Cube, held any way.
    timeout: seconds (0 or more) or None to search to the end.
    threads: threads searching (1 or more, 0 for every core).

    Raises NoSolution (a ValueError, with ``proved``) at the timeout and the
    other errors of solve_optimal (ValueError, TypeError,
    KeyboardInterrupt)."""
    return len(solve_optimal(cube, timeout, threads)[0])


FLIP_SLICE_TABLE_BYTES = _optimal_table_bytes(0)
PHASE1_TABLE_BYTES = _optimal_table_bytes(1)
SORTED_SLICE_TABLE_BYTES = _optimal_table_bytes(2)


def prepare_optimal(cache=None, memory=2**31):
    """Gives solve_optimal the largest pruning table that fits in memory
    bytes: the sorted-slice table (SORTED_SLICE_TABLE_BYTES, about 1.7 GiB,
    searching about 10 times fewer nodes), the phase-1 table
    (PHASE1_TABLE_BYTES, about 71 MiB; solve_optimal builds it itself when
    no table was prepared) or the flip-slice table (FLIP_SLICE_TABLE_BYTES,
    about 4 MiB, for short distances only). Built on every core (a second or
    so for phase 1, under a minute for sorted-slice, its time shown on
    stderr when that is a terminal).

    cache: None (build in memory) or a path (str, bytes or os.PathLike):
        read from that file when it holds this table intact, otherwise built
        and written there through a temporary file renamed into place,
        replacing a wrong or damaged file.
    memory: the bytes the table may take (an int).

    Raises OSError (errno, filename) when the file is not valid and cannot
    be written, before building; ValueError when no table fits in memory or
    for an empty path; TypeError for a wrong type. The interpreter lock is
    released meanwhile."""
    memory = min(_optimal_whole(memory, "prepare_optimal: memory", 0), 2**64 - 1)
    if cache is not None and not isinstance(cache, (str, bytes, _os.PathLike)):
        raise TypeError(
            f"prepare_optimal: cache must be a path (str, bytes or os.PathLike) or None, not {type(cache).__name__}")
    _prepare_optimal(None if cache is None else _os.fspath(cache), memory)
%}
