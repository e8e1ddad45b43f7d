/* Patterns, solving to a goal, the cube algebra and training subsets
 * (toolkit/pattern.h).
 *
 * Pattern is a small Python class over the pattern's text; the C++ side
 * parses it again on every call (microseconds), so that nothing of C++ is
 * owned by a Python object. solve_to copies the cubes and searches with the
 * interpreter lock released, answering Ctrl-C as solve does. Arguments are
 * checked here, naming the function and the parameter; bad values that only
 * C++ can judge (a pattern's letters, a move set) come back as ValueError
 * with its text, and "no answer" too, as for solve.
 */

%{
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pattern.h"
#include "solver.h"

namespace zelmo::patterns_binding {

inline std::string pattern_text(std::string_view pattern) { return zelmo::Pattern::parse(pattern).to_string(); }

inline std::string pattern_and(std::string_view pattern, std::string_view other) {
  return (zelmo::Pattern::parse(pattern) & zelmo::Pattern::parse(other)).to_string();
}

inline std::string pattern_of(Cube const &cube) { return zelmo::Pattern::of(cube).to_string(); }

inline std::vector<std::string> pattern_names() { return zelmo::Pattern::names(); }

inline bool matches(Cube const &cube, std::string_view pattern, bool any_orientation) {
  return zelmo::matches(cube, zelmo::Pattern::parse(pattern), any_orientation);
}

inline Cube compose(Cube const &a, Cube const &b) { return zelmo::compose(a, b); }
inline Cube inverse(Cube const &cube) { return zelmo::inverse(cube); }

// A negative timeout stands for None; metric 0 htm, 1 qtm, 2 stm.
inline zelmo::GoalOptions options_of(int max_length, double timeout, int count, std::string_view moves, int metric,
                                     bool any_orientation) {
  zelmo::GoalOptions options;
  options.max_length = max_length;
  if (!(timeout < 0)) options.timeout = std::chrono::duration<double>(timeout);
  options.count = static_cast<std::size_t>(count);
  options.moves = std::string(moves);
  options.metric = static_cast<zelmo::Metric>(metric);
  options.any_orientation = any_orientation;
  return options;
}

inline std::vector<std::vector<std::string>> solve_to_pattern(Cube const &cube, std::string_view pattern,
                                                              int max_length, double timeout, int count,
                                                              std::string_view moves, int metric,
                                                              bool any_orientation) {
  Cube const copy = cube;
  zelmo::Pattern const goal = zelmo::Pattern::parse(pattern);
  zelmo::GoalOptions const options = options_of(max_length, timeout, count, moves, metric, any_orientation);
  std::vector<std::vector<std::string>> answers;
  zelmo::toolkit_binding::interruptible_without_lock([&] { answers = zelmo::solve_to(copy, goal, options); });
  return answers;
}

inline std::vector<std::vector<std::string>> solve_to_cube(Cube const &cube, Cube const &goal, int max_length,
                                                           double timeout, int count, std::string_view moves,
                                                           int metric, bool any_orientation) {
  Cube const copy = cube;
  Cube const target = goal;
  zelmo::GoalOptions const options = options_of(max_length, timeout, count, moves, metric, any_orientation);
  std::vector<std::vector<std::string>> answers;
  zelmo::toolkit_binding::interruptible_without_lock([&] { answers = zelmo::solve_to(copy, target, options); });
  return answers;
}

inline std::vector<std::string> subset_names() { return zelmo::subset_names(); }

inline Cube subset_random_cube(uint64_t seed, std::string_view subset) { return zelmo::random_cube(seed, subset); }

inline std::vector<std::string> subset_scramble(uint64_t seed, std::string_view subset) {
  std::string const name(subset);
  std::vector<std::string> turns;
  zelmo::toolkit_binding::interruptible_without_lock([&] { turns = zelmo::scramble(seed, name); });
  return turns;
}

}  // namespace zelmo::patterns_binding
%}

/* Answers out: a list of lists of str. */
%typemap(out, noblock=1) std::vector<std::vector<std::string>> {
  {
    std::vector<std::vector<std::string>> const &answers = *(&$1);
    $result = PyList_New(static_cast<Py_ssize_t>(answers.size()));
    if (!$result) SWIG_fail;
    for (std::size_t i = 0; i < answers.size(); ++i) {
      PyObject *names = PyList_New(static_cast<Py_ssize_t>(answers[i].size()));
      for (std::size_t j = 0; names && j < answers[i].size(); ++j) {
        PyObject *name = PyUnicode_FromStringAndSize(answers[i][j].data(), static_cast<Py_ssize_t>(answers[i][j].size()));
        if (!name) Py_CLEAR(names);
        else PyList_SET_ITEM(names, static_cast<Py_ssize_t>(j), name);
      }
      if (!names) {
        Py_CLEAR($result);
        SWIG_fail;
      }
      PyList_SET_ITEM($result, static_cast<Py_ssize_t>(i), names);
    }
  }
}

/* No answer and bad values are ValueError, as for solve. */
%define ZELMO_GOAL_SEARCH_ERRORS(function)
%exception function {
  try {
    ZELMO_REQUIRE_INTACT_ARGUMENTS("$symname");
    $action
  } catch (zelmo::Interrupted const &) {
    zelmo::toolkit_binding::raise_interrupted();
    SWIG_fail;
  } catch (std::exception const &e) {
    if (dynamic_cast<zelmo::NoSolution const *>(&e) || dynamic_cast<std::invalid_argument const *>(&e)) {
      zelmo::toolkit_binding::raise_value_error(std::invalid_argument(e.what()));
    } else {
      zelmo::swig_guards::raise_current_exception();
    }
    SWIG_fail;
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
    SWIG_fail;
  }
}
%enddef
ZELMO_GOAL_SEARCH_ERRORS(zelmo::patterns_binding::solve_to_pattern)
ZELMO_GOAL_SEARCH_ERRORS(zelmo::patterns_binding::solve_to_cube)

%rename(_pattern_text) zelmo::patterns_binding::pattern_text;
%rename(_pattern_and) zelmo::patterns_binding::pattern_and;
%rename(_pattern_of) zelmo::patterns_binding::pattern_of;
%rename(_pattern_names) zelmo::patterns_binding::pattern_names;
%rename(_matches) zelmo::patterns_binding::matches;
%rename(_compose) zelmo::patterns_binding::compose;
%rename(_inverse) zelmo::patterns_binding::inverse;
%rename(_solve_to_pattern) zelmo::patterns_binding::solve_to_pattern;
%rename(_solve_to_cube) zelmo::patterns_binding::solve_to_cube;
%rename(_subset_names) zelmo::patterns_binding::subset_names;
%rename(_subset_random_cube) zelmo::patterns_binding::subset_random_cube;
%rename(_subset_scramble) zelmo::patterns_binding::subset_scramble;

namespace zelmo::patterns_binding {
std::string pattern_text(std::string_view pattern);
std::string pattern_and(std::string_view pattern, std::string_view other);
std::string pattern_of(Cube const &cube);
std::vector<std::string> pattern_names();
bool matches(Cube const &cube, std::string_view pattern, bool any_orientation);
Cube compose(Cube const &a, Cube const &b);
Cube inverse(Cube const &cube);
std::vector<std::vector<std::string>> solve_to_pattern(Cube const &cube, std::string_view pattern, int max_length,
                                                       double timeout, int count, std::string_view moves,
                                                       int metric, bool any_orientation);
std::vector<std::vector<std::string>> solve_to_cube(Cube const &cube, Cube const &goal, int max_length,
                                                    double timeout, int count, std::string_view moves, int metric,
                                                    bool any_orientation);
std::vector<std::string> subset_names();
Cube subset_random_cube(uint64_t seed, std::string_view subset);
std::vector<std::string> subset_scramble(uint64_t seed, std::string_view subset);
}  // namespace zelmo::patterns_binding

%pythoncode %{
import math as _math
import numbers as _numbers
import operator as _operator
import secrets as _secrets

_METRICS = ("htm", "qtm", "stm")
_MOST = 2**31 - 1


def _type_error(function, parameter, expected, value):
    return TypeError(f"{function}() argument '{parameter}' must be {expected}, not {type(value).__name__}")


def _flag(function, parameter, value):
    if not isinstance(value, bool):
        raise _type_error(function, parameter, "bool", value)
    return value


def _whole(function, parameter, value, least):
    if isinstance(value, bool) or not hasattr(value, "__index__"):
        raise _type_error(function, parameter, "int", value)
    number = _operator.index(value)
    if number < least:
        raise ValueError(f"{function}() argument '{parameter}' must be {least} or more, not {number}")
    return min(number, _MOST)


def _goal_seconds(timeout):
    if timeout is None:
        return -1.0
    if isinstance(timeout, bool) or not isinstance(timeout, _numbers.Real):
        raise _type_error("solve_to", "timeout", "a number of seconds or None", timeout)
    seconds = float(timeout) if abs(timeout) < 1e300 else _math.copysign(_math.inf, timeout)
    if not seconds >= 0:
        raise ValueError(f"solve_to() argument 'timeout' must be 0 or more seconds, not {timeout!r}")
    return seconds


def _subset_seed(function, seed):
    """The seed as the seed typemap would take it, its errors naming the
    caller's function."""
    if seed is None:
        return _secrets.randbits(64)
    if isinstance(seed, bool) or not hasattr(seed, "__index__"):
        raise _type_error(function, "seed", "an int or None", seed)
    number = _operator.index(seed)
    if not 0 <= number < 2**64:
        raise ValueError(f"{function}() argument 'seed' must be from 0 to 2**64 - 1, not {seed!r}")
    return number


def _pattern_text_of(function, parameter, value):
    if isinstance(value, Pattern):
        return value._text
    if isinstance(value, str):
        return value
    raise _type_error(function, parameter, "a Pattern or str", value)


class Pattern:
    """Which colours each of the 54 stickers may show, the faces named by
    the centres, so that it holds however the cube is held.

    Pattern(text) takes a name (Pattern.names(): "cross", "f2l", "oll",
    "eo", "dr", ...) or 54 characters in facelet order: U R F D L B for
    exactly that face's colour, ? for any, u r f for a colour of that axis
    (U or D, R or L, F or B), m e s for one the M, E or S slice shows (m:
    not R or L, e: not U or D, s: not F or B); patterns joined by | are
    alternatives. ValueError names an unknown name (listing the names) or
    the column and character of a bad letter; TypeError for text that is
    no str. str() gives the text back (a name's as its letters); & gives
    both patterns at once; patterns compare, hash and pickle by text.
    """

    __slots__ = ("_text",)

    def __init__(self, text):
        if isinstance(text, Pattern):
            text = text._text
        elif not isinstance(text, str):
            raise _type_error("Pattern", "text", "str", text)
        self._text = _pattern_text(text)

    @classmethod
    def of(cls, cube):
        """The pattern of exactly this cube's stickers, as to_facelets reads
        them. TypeError for a cube that is no zelmo.Cube."""
        return cls(_pattern_of(cube))

    @staticmethod
    def names():
        """The names Pattern takes, as a list of str."""
        return _pattern_names()

    def __and__(self, other):
        if not isinstance(other, (Pattern, str)):
            return NotImplemented
        return Pattern(_pattern_and(self._text, _pattern_text_of("Pattern.__and__", "other", other)))

    def __rand__(self, other):
        if not isinstance(other, str):
            return NotImplemented
        return Pattern(_pattern_and(other, self._text))

    def __eq__(self, other):
        return isinstance(other, Pattern) and other._text == self._text

    def __hash__(self):
        return hash(self._text)

    def __str__(self):
        return self._text

    def __repr__(self):
        return f"Pattern({self._text!r})"

    def __reduce__(self):
        return (Pattern, (self._text,))


def matches(cube, pattern, any_orientation=False):
    """True when the cube, as held, shows the pattern (a Pattern, or a name
    or text as Pattern takes); with any_orientation, when it does in one of
    its 24 holdings (a colour-neutral cross). TypeError for arguments of
    the wrong type, ValueError for a bad pattern."""
    text = _pattern_text_of("matches", "pattern", pattern)
    return _matches(cube, text, _flag("matches", "any_orientation", any_orientation))


def compose(a, b):
    """The cube reached by doing a's moves and then b's (cubes read as
    their pieces, relative to their centres), held the standard way.
    ValueError for a cube no moves reach."""
    return _compose(a, b)


def inverse(cube):
    """The cube whose moves undo cube's: compose(cube, inverse(cube)) is
    solved. ValueError for a cube no moves reach."""
    return _inverse(cube)


def solve_to(cube, goal, max_length=20, timeout=None, count=1, moves=None, metric="htm",
             any_orientation=False):
    """The shortest move sequences, in the metric, that bring the cube to a
    state matching the goal, as a list of lists of move names, shortest
    first: up to count distinct ones, all of one length before longer ones.
    The first is optimal for its metric and move set, proved by the search.

    goal: a Pattern, a name or text as Pattern takes, or a zelmo.Cube to
    reach (the same stickers relative to its centres). max_length: the
    longest answer, in the metric. timeout: seconds, or None to search
    until done. moves: None for the 18 face turns, or algorithm text or a
    list of names ("R U", "M U", "R2 U"): a quarter turn stands for its
    three turns, a half turn for itself; rotations are refused. metric:
    "htm" (a face or wide turn is 1, a slice 2), "qtm" (quarter turns: a
    half turn 2, a slice quarter 2) or "stm" (every turn 1). With
    any_orientation, the goal may be met in any holding.

    ValueError, naming the bound, when no sequence of at most max_length
    exists or none was found in time, and for a bad goal, move set, metric
    or cube; TypeError for arguments of the wrong type. The first search
    of a goal with a move set and metric builds its tables (up to about a
    second). The interpreter lock is released while searching; Ctrl-C
    raises KeyboardInterrupt within a fraction of a second.
    """
    length = _whole("solve_to", "max_length", max_length, 0)
    how_many = _whole("solve_to", "count", count, 1)
    seconds = _goal_seconds(timeout)
    if moves is None:
        move_text = ""
    elif isinstance(moves, str):
        move_text = moves
        if not move_text.strip():
            raise ValueError("solve_to() argument 'moves' names no move")
    elif isinstance(moves, (list, tuple)) and all(isinstance(m, str) for m in moves):
        if not moves:
            raise ValueError("solve_to() argument 'moves' names no move")
        move_text = " ".join(moves)
    else:
        raise _type_error("solve_to", "moves", "None, a str or a list of str", moves)
    if not isinstance(metric, str):
        raise _type_error("solve_to", "metric", "str", metric)
    if metric not in _METRICS:
        raise ValueError(f"solve_to() argument 'metric' must be one of htm, qtm, stm, not {metric!r}")
    every = _flag("solve_to", "any_orientation", any_orientation)
    rest = (length, seconds, how_many, move_text, _METRICS.index(metric), every)
    if isinstance(goal, zelmo.Cube):
        return _solve_to_cube(cube, goal, *rest)
    return _solve_to_pattern(cube, _pattern_text_of("solve_to", "goal", goal), *rest)


def subset_names():
    """The training subsets random_cube and scramble take, as a list of str:
    ll, oll, zbll, f2l_last, corners, edges, dr. Takes no argument (TypeError
    for any) and never fails otherwise."""
    return _subset_names()


def _subset_of(function, subset):
    if not isinstance(subset, str):
        raise _type_error(function, "subset", "a str or None", subset)
    return subset


_as_own(matches, compose, inverse, solve_to, subset_names)
%}
