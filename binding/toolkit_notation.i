/* Move notation: parse, to_text, invert, simplify, apply.
 *
 * Every function but parse takes its moves as algorithm text (str) or as a
 * sequence of the 54 move names (a list or tuple of str, a StringVector):
 * an unordered collection (a set, a dict or its keys) or an iterator is
 * refused, since its order is not the caller's. _move_names reads moves so
 * for the other areas' functions (apply_batch), their errors naming them.
 * Results are lists of names. A text that does not parse, or a name that is
 * no move, is ValueError with the C++ message.
 */

%{
#include <variant>

#include "notation.h"

namespace zelmo::toolkit_binding {

// Moves as a caller gave them: text, or names (a StringVector's own vector,
// or the names of a Python sequence, copied).
using Moves = std::variant<std::string_view, std::vector<std::string> const *>;

inline bool text_of(PyObject *str, std::string_view &text) {
  Py_ssize_t size = 0;
  char const *data = PyUnicode_AsUTF8AndSize(str, &size);
  if (!data) return false;
  text = std::string_view(data, static_cast<std::size_t>(size));
  return true;
}

// Fills moves from a Python argument, names going to `copied` when they
// have to be copied; false with TypeError naming `function` (the wrapper's
// name) when it is neither text nor a sequence of str.
inline bool moves_from(PyObject *input, swig_type_info *vector_type, Moves &moves,
                       std::vector<std::string> &copied, char const *function) {
  std::string_view text;
  if (PyUnicode_Check(input)) {
    if (!text_of(input, text)) return false;
    moves = text;
    return true;
  }
  void *vector = nullptr;
  if (SWIG_IsOK(SWIG_ConvertPtr(input, &vector, vector_type, 0)) && vector) {
    moves = static_cast<std::vector<std::string> const *>(vector);
    return true;
  }
  PyErr_Clear();
  if (PyBytes_Check(input) || PyByteArray_Check(input) || !PySequence_Check(input)) {
    raise_argument_type_error(function, "moves", "algorithm text (str) or a sequence of move names", input);
    return false;
  }
  PyObject *items = PySequence_Fast(input, "moves must be a sequence");
  if (!items) return false;
  Py_ssize_t const count = PySequence_Fast_GET_SIZE(items);
  bool ok = true;
  copied.reserve(static_cast<std::size_t>(count));
  for (Py_ssize_t i = 0; ok && i < count; ++i) {
    PyObject *item = PySequence_Fast_GET_ITEM(items, i);
    if (!PyUnicode_Check(item)) {
      PyErr_Format(PyExc_TypeError, "%s() argument 'moves' must hold move names (str), not %.200s (at index %zd)",
                   public_name(function), Py_TYPE(item)->tp_name, i);
      ok = false;
    } else if ((ok = text_of(item, text))) {
      copied.emplace_back(text);
    } else {  // lone surrogates: no move either
      PyErr_Clear();
      PyErr_Format(PyExc_ValueError, "invalid move name %R at index %zd", item, i);
    }
  }
  Py_DECREF(items);
  moves = &copied;
  return ok;
}

inline std::string_view deref(std::string_view text) { return text; }
inline std::vector<std::string> const &deref(std::vector<std::string> const *names) { return *names; }

// f applied to the text or to the names.
template <class F>
auto on_moves(Moves const &moves, F f) {
  return std::visit([&](auto const &given) { return f(deref(given)); }, moves);
}

inline std::string to_text(Moves const &moves) {
  return on_moves(moves, [](auto const &given) { return zelmo::to_text(given); });
}
inline std::vector<std::string> invert(Moves const &moves) {
  return on_moves(moves, [](auto const &given) { return zelmo::invert(given); });
}
inline std::vector<std::string> simplify(Moves const &moves) {
  return on_moves(moves, [](auto const &given) { return zelmo::simplify(given); });
}
inline Cube apply(Cube const &cube, Moves const &moves) {
  return on_moves(moves, [&](auto const &given) { return zelmo::apply(cube, given); });
}

// The names of moves taken as these functions take them (text parsed), for
// the other functions that take moves: the same types refused everywhere.
inline std::vector<std::string> move_names(char const *, Moves const &moves) {
  if (auto const *text = std::get_if<std::string_view>(&moves)) return zelmo::parse(*text);
  return *std::get<std::vector<std::string> const *>(moves);
}

}  // namespace zelmo::toolkit_binding
%}

/* Moves in, their errors naming FUNCTION. */
%define ZELMO_MOVES_IN(PARAMETER, FUNCTION)
%typemap(in, noblock=1) PARAMETER (zelmo::toolkit_binding::Moves moves, std::vector<std::string> copied) {
  if (!zelmo::toolkit_binding::moves_from($input, $descriptor(std::vector<std::string> *), moves, copied,
                                          FUNCTION)) {
    SWIG_fail;
  }
  $1 = &moves;
}
%enddef
ZELMO_MOVES_IN(zelmo::toolkit_binding::Moves const &, "$symname")
// _move_names reads moves for another function, which its first argument names.
ZELMO_MOVES_IN(zelmo::toolkit_binding::Moves const &callers_moves, arg1)

/* Names out: a list of str. */
%typemap(out, noblock=1) std::vector<std::string> {
  {
    std::vector<std::string> const &names = *(&$1);
    $result = PyList_New(static_cast<Py_ssize_t>(names.size()));
    if (!$result) SWIG_fail;
    for (std::size_t i = 0; i < names.size(); ++i) {
      PyObject *name = PyUnicode_FromStringAndSize(names[i].data(), static_cast<Py_ssize_t>(names[i].size()));
      if (!name) {
        Py_CLEAR($result);  // the failure path returns null and would leak the list
        SWIG_fail;
      }
      PyList_SET_ITEM($result, static_cast<Py_ssize_t>(i), name);
    }
  }
}

%feature("docstring") zelmo::parse %{parse($module, text, /)
--

The move names of the algorithm text, as a list of str: moves apart or
together ("RUR'U'"), amounts counted modulo 4 (R3 is R'), groups
"(R U R' U')3" and "(R U)'", commutators "[A, B]", conjugates "[A: B]",
nested, and // comments, all expanded; x y z read as X Y Z, Uw as u.

ValueError naming the column and what is there, when text does not
parse, expands beyond 100 000 moves or nests deeper than 100; TypeError
when it is no str.
%}
%feature("docstring") zelmo::toolkit_binding::to_text %{to_text($module, moves, /)
--

The moves as one str, the names apart by single spaces. moves is
algorithm text (a str, read as parse reads it) or a sequence of move
names (a list or tuple of str, a StringVector).

ValueError for text that does not parse or a name that is no move;
TypeError when moves is neither text nor a sequence of str.
%}
%feature("docstring") zelmo::toolkit_binding::invert %{invert($module, moves, /)
--

The inverse of moves, as a list of names: the moves in reverse order,
each inverted, so that moves then invert(moves) leave any cube as it
was. moves as for to_text: ValueError for text that does not parse or a
name that is no move; TypeError when moves is neither text nor a sequence
of str.
%}
%feature("docstring") zelmo::toolkit_binding::simplify %{simplify($module, moves, /)
--

moves with every run of moves on one axis merged, as a list of names:
the amounts of each letter added modulo 4, the letters in the order they
first appear, zero amounts dropped, until nothing changes ("R U U' R'"
vanishes, "R L R" becomes ["R2", "L"]). The same cube results. moves as
for to_text: ValueError for text that does not parse or a name that is no
move; TypeError when moves is neither text nor a sequence of str.
%}
%feature("docstring") zelmo::toolkit_binding::apply %{apply($module, cube, moves, /)
--

A new zelmo.Cube: cube after moves, cube itself unchanged. moves as for
to_text.

ValueError for text that does not parse or a name that is no move;
TypeError when cube is no zelmo.Cube or moves is neither text nor a
sequence of str.
%}

namespace zelmo {
std::vector<std::string> parse(std::string_view text);
}

namespace zelmo::toolkit_binding {
class Moves;  // taken from text or names, never as an object
std::string to_text(Moves const &moves);
std::vector<std::string> invert(Moves const &moves);
std::vector<std::string> simplify(Moves const &moves);
Cube apply(Cube const &cube, Moves const &moves);
}

%rename(_move_names) zelmo::toolkit_binding::move_names;
namespace zelmo::toolkit_binding {
std::vector<std::string> move_names(char const *function, Moves const &callers_moves);
}

%pythoncode %{
from _zelmo_toolkit import parse, to_text, invert, simplify, apply

_as_own(parse, to_text, invert, simplify, apply)
%}
