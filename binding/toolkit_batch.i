/* Batch moves: many cubes as rows of six 32-bit face words (storage order,
 * as faces() gives them), turned in place without a Cube object per cube.
 *
 * The rows come in through the buffer protocol, so apply_batch needs no
 * NumPy; the functions that make arrays (random_states, solved_mask,
 * from_cubes) import it when called, and nothing else in the module does.
 * Every buffer is checked in full before a word is written, and the
 * interpreter lock is released while rows are turned.
 */

%{
#include <climits>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "batch.h"

namespace zelmo::batch_binding {

// A parameter of a public function, as its errors name it:
// "apply_batch() argument 'states' must be ...".
struct Argument {
  char const *function, *name;
};

constexpr char kExpected[] =
    "a buffer of 32-bit unsigned words, six per cube (a NumPy (N, 6) uint32 array)";

// The struct-module code of a format of one native-order item ("I", "@q",
// "<B" on a little-endian machine, ...), or 0 for any other format.
inline char native_code(char const *format) {
  if (format == nullptr) return 0;
  bool const little = PY_LITTLE_ENDIAN;
  switch (*format) {
    case '@':
    case '=':
      ++format;
      break;
    case '<':
      if (!little) return 0;
      ++format;
      break;
    case '>':
    case '!':
      if (little) return 0;
      ++format;
      break;
  }
  return format[0] != 0 && format[1] == 0 ? format[0] : 0;
}

// True for a format of one native-order 32-bit unsigned item: "I", or "L"
// where that is 4 bytes, with an optional order prefix.
inline bool is_native_uint32(char const *format, Py_ssize_t itemsize) {
  char const code = native_code(format);
  return itemsize == 4 && (code == 'I' || code == 'L');
}

// The exporter's refusal names its own terms; say instead which of ours
// failed, read-only or not C-contiguous, when a plainer request shows it,
// and otherwise ask again for the exporter's own error.
inline void explain_refusal(PyObject *object, int flags, Argument argument) {
  PyErr_Clear();
  Py_buffer probe;
  if (PyObject_GetBuffer(object, &probe, PyBUF_FULL_RO) == 0) {
    bool const read_only = (flags & PyBUF_WRITABLE) && probe.readonly;
    bool const scattered = !PyBuffer_IsContiguous(&probe, 'C');
    PyBuffer_Release(&probe);
    if (read_only) {
      PyErr_Format(PyExc_ValueError, "%s() argument '%s' is read-only: it is written in place, so it must be writable",
                   argument.function, argument.name);
      return;
    }
    if (scattered) {
      PyErr_Format(PyExc_ValueError,
                   "%s() argument '%s' must be C-contiguous (numpy.ascontiguousarray makes such a copy)",
                   argument.function, argument.name);
      return;
    }
  }
  PyErr_Clear();
  if (PyObject_GetBuffer(object, &probe, flags) == 0) {  // granted this time
    PyBuffer_Release(&probe);
    PyErr_Format(PyExc_ValueError, "%s() argument '%s' refused its buffer (%.200s)", argument.function,
                 argument.name, Py_TYPE(object)->tp_name);
  }
}

// A C-contiguous buffer argument with its format (writable if asked),
// held until destruction. Each kind of argument checks its items itself.
class Buffer {
 public:
  Buffer() = default;
  Buffer(Buffer const &) = delete;
  Buffer &operator=(Buffer const &) = delete;
  ~Buffer() {
    if (taken_) PyBuffer_Release(&view_);
  }

  // False, with TypeError or ValueError set naming `argument` and saying
  // what was expected, when `object` has no such buffer.
  bool take(PyObject *object, Argument argument, char const *expected, bool writable) {
    if (!PyObject_CheckBuffer(object)) {
      zelmo::toolkit_binding::raise_argument_type_error(argument.function, argument.name, expected, object);
      return false;
    }
    int const flags = PyBUF_C_CONTIGUOUS | PyBUF_FORMAT | (writable ? PyBUF_WRITABLE : 0);
    if (PyObject_GetBuffer(object, &view_, flags) != 0) {
      explain_refusal(object, flags, argument);
      return false;
    }
    taken_ = true;
    return true;
  }

  // False with ValueError set when the items are not aligned to their size.
  // An empty buffer's address may be anything; it is never read.
  bool aligned(Argument argument) const {
    if (view_.len != 0 && reinterpret_cast<uintptr_t>(view_.buf) % view_.itemsize != 0) {
      PyErr_Format(PyExc_ValueError, "%s() argument '%s' must be aligned to %zd bytes", argument.function,
                   argument.name, view_.itemsize);
      return false;
    }
    return true;
  }

  Py_buffer const &view() const { return view_; }

 private:
  Py_buffer view_{};
  bool taken_ = false;
};

// The buffer of an argument that holds rows, held until destruction.
class Rows {
 public:
  // Takes the buffer of `states`; false, with TypeError or ValueError set
  // naming `argument` and saying what was expected, when it is not rows of
  // words (or, if `writable`, cannot be written in place).
  bool take(PyObject *states, bool writable, Argument argument) {
    if (!buffer_.take(states, argument, kExpected, writable)) return false;
    Py_buffer const &view = buffer_.view();
    if (!is_native_uint32(view.format, view.itemsize)) {
      PyErr_Format(PyExc_TypeError,
                   "%s() argument '%s' must hold 32-bit unsigned words (dtype uint32, format 'I'), "
                   "not items of format '%s', size %zd",
                   argument.function, argument.name, view.format ? view.format : "B", view.itemsize);
      return false;
    }
    if (view.len % (4 * static_cast<Py_ssize_t>(kRowWords)) != 0) {
      PyErr_Format(PyExc_ValueError,
                   "%s() argument '%s' must hold a multiple of 6 words (six face words per cube), not %zd",
                   argument.function, argument.name, view.len / 4);
      return false;
    }
    return buffer_.aligned(argument);
  }

  std::span<uint32_t> words() const {
    return {static_cast<uint32_t *>(buffer_.view().buf), static_cast<std::size_t>(buffer_.view().len / 4)};
  }

 private:
  Buffer buffer_;
};

// The names of a list of str, or false with TypeError/ValueError set.
inline bool names_of(PyObject *list, std::vector<std::string> &names) {
  if (!PyList_Check(list)) {
    PyErr_Format(PyExc_TypeError, "move names must be a list of str, not %.200s",
                 Py_TYPE(list)->tp_name);
    return false;
  }
  Py_ssize_t const count = PyList_GET_SIZE(list);
  names.reserve(static_cast<std::size_t>(count));
  for (Py_ssize_t i = 0; i < count; ++i) {
    PyObject *item = PyList_GET_ITEM(list, i);
    if (!PyUnicode_Check(item)) {
      PyErr_Format(PyExc_TypeError, "move names must be str, not %.200s (at index %zd)",
                   Py_TYPE(item)->tp_name, i);
      return false;
    }
    Py_ssize_t size;
    char const *text = PyUnicode_AsUTF8AndSize(item, &size);
    if (text == nullptr) {  // lone surrogates: no move either
      PyErr_Clear();
      PyErr_Format(PyExc_ValueError, "invalid move name %R at index %zd", item, i);
      return false;
    }
    names.emplace_back(text, static_cast<std::size_t>(size));
  }
  return true;
}

// A thread count from a Python int, huge ones capped (the rows limit the
// threads anyway); false with an error naming `function` set for no int (a
// bool included) or one below 1.
inline bool threads_of(PyObject *value, int &threads, char const *function) {
  // As solve refuses a bool for max_length: True is no count of threads.
  PyObject *number = PyBool_Check(value) ? nullptr : PyNumber_Index(value);
  if (number == nullptr) {
    zelmo::toolkit_binding::raise_argument_type_error(function, "threads", "an int", value);
    return false;
  }
  int overflow = 0;
  long const count = PyLong_AsLongAndOverflow(number, &overflow);
  Py_DECREF(number);
  if (overflow < 0 || (overflow == 0 && count < 1)) {
    PyErr_Format(PyExc_ValueError, "%s() argument 'threads' must be at least 1, not %R", function, value);
    return false;
  }
  threads = overflow > 0 || count > INT_MAX ? INT_MAX : static_cast<int>(count);
  return true;
}

// Runs `work` with the interpreter lock released; false with the Python
// error for what it threw.
template <typename Work>
inline bool without_lock(Work const &work) {
  try {
    zelmo::toolkit_binding::without_lock(work);
    return true;
  } catch (std::invalid_argument const &e) {
    zelmo::toolkit_binding::raise_value_error(e);
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
  }
  return false;
}

inline PyObject *apply_rows(PyObject *states, PyObject *names, PyObject *threads, char const *caller) {
  std::vector<std::string> moves;
  int thread_count = 1;
  if (!names_of(names, moves) || !threads_of(threads, thread_count, caller)) return nullptr;
  Rows rows;
  if (!rows.take(states, true, {caller, "states"})) return nullptr;
  std::span<uint32_t> const words = rows.words();
  if (!without_lock([&] { zelmo::apply_batch(words, moves, thread_count); })) return nullptr;
  Py_RETURN_NONE;
}

inline PyObject *solved_rows(PyObject *states, char const *caller) {
  Rows rows;
  if (!rows.take(states, false, {caller, "states"})) return nullptr;
  std::span<uint32_t const> const words = rows.words();
  std::vector<uint8_t> solved;
  if (!without_lock([&] { solved = zelmo::solved_mask(words); })) return nullptr;
  return PyByteArray_FromStringAndSize(reinterpret_cast<char const *>(solved.data()),
                                       static_cast<Py_ssize_t>(solved.size()));
}

inline PyObject *fill_random_rows(PyObject *states, uint64_t seed, char const *caller) {
  Rows rows;
  if (!rows.take(states, true, {caller, "states"})) return nullptr;
  std::span<uint32_t> const words = rows.words();
  if (!without_lock([&] { zelmo::fill_random_states(words, seed); })) return nullptr;
  Py_RETURN_NONE;
}

// Each row as a tuple of six ints.
// `function` names the caller in errors.
inline PyObject *row_tuples(PyObject *states, char const *function) {
  Rows rows;
  if (!rows.take(states, false, {function, "states"})) return nullptr;
  std::span<uint32_t const> const words = rows.words();
  PyObject *list = PyList_New(static_cast<Py_ssize_t>(words.size() / kRowWords));
  if (list == nullptr) return nullptr;
  for (std::size_t row = 0; row < words.size() / kRowWords; ++row) {
    PyObject *tuple = PyTuple_New(kRowWords);
    if (tuple == nullptr) {
      Py_DECREF(list);
      return nullptr;
    }
    PyList_SET_ITEM(list, static_cast<Py_ssize_t>(row), tuple);
    for (std::size_t i = 0; i < kRowWords; ++i) {
      PyObject *word = PyLong_FromUnsignedLong(words[kRowWords * row + i]);
      if (word == nullptr) {
        Py_DECREF(list);
        return nullptr;
      }
      PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), word);
    }
  }
  return list;
}

}  // namespace zelmo::batch_binding
%}

%rename(_apply_batch) zelmo::batch_binding::apply_rows;
%rename(_solved_mask) zelmo::batch_binding::solved_rows;
%rename(_random_states) zelmo::batch_binding::fill_random_rows;  // its errors name random_states
%rename(_rows) zelmo::batch_binding::row_tuples;
namespace zelmo::batch_binding {
PyObject *apply_rows(PyObject *states, PyObject *names, PyObject *threads, char const *caller);
PyObject *solved_rows(PyObject *states, char const *caller);
// The seed goes through toolkit_scramble.i's typemap, as random_cube's does.
PyObject *fill_random_rows(PyObject *states, uint64_t seed, char const *caller);
PyObject *row_tuples(PyObject *states, char const *function);
}

%pythoncode %{
import operator as _operator


def _numpy(function):
    try:
        import numpy
    except ImportError:
        raise ImportError(
            f"zelmo_toolkit.{function} needs NumPy: pip install 'zelmo[batch]' (or numpy)"
        ) from None
    return numpy


def apply_batch(states, moves, threads=1):
    """Turn every cube of ``states`` by ``moves``, in place.

    ``states`` is any writable C-contiguous buffer of 32-bit unsigned words
    holding a multiple of six, usually a NumPy (N, 6) uint32 array: each row
    is the six face words of one cube in storage order, as faces() gives
    them. ``moves`` is algorithm text ("R U R' U'", read by parse) or a
    sequence of move names; it is read once for all rows. ``threads`` (>= 1)
    splits the rows among that many threads (at most 256; helper threads
    are kept for the calling thread's next call); the interpreter lock is
    released meanwhile. Rows are turned exactly as Cube's moves turn them.

    Raises TypeError or ValueError, naming what was expected, for a buffer
    that is read-only, not C-contiguous, not of 32-bit unsigned items or not
    a multiple of six of them, for a bad move name or text, and for threads
    below 1; nothing is written then.
    """
    _apply_batch(states, _move_names("apply_batch", moves), threads)


def random_states(n, seed=None):
    """A NumPy (n, 6) uint32 array of n cubes drawn uniformly from all
    reachable states, held the standard way (the cubes random_cube draws).

    The same seed (an int from 0 to 2**64 - 1) gives the same rows on every
    platform; None draws a fresh one. TypeError for an n or a seed that is
    no integer, ValueError for an n below 0 or a seed outside that range;
    ImportError, naming the extra zelmo[batch], without NumPy.
    """
    numpy = _numpy("random_states")
    count = _operator.index(n)
    if count < 0:
        raise ValueError(f"random_states() argument 'n' must be at least 0, not {count}")
    seed = _seed_or_fresh(seed)
    states = numpy.empty((count, 6), dtype=numpy.uint32)
    _random_states(states, seed)
    return states


def solved_mask(states):
    """A NumPy bool array, one entry per row of ``states``: True where that
    cube is solved (every face of its centre's colour, however held).

    ``states`` is read as by apply_batch, but need not be writable: TypeError
    or ValueError as there for a buffer of another shape or item type;
    ImportError, naming the extra zelmo[batch], without NumPy.
    """
    numpy = _numpy("solved_mask")
    return numpy.frombuffer(_solved_mask(states), dtype=numpy.bool_)


def to_cubes(states):
    """The rows of ``states`` as a list of new zelmo.Cube objects.

    ``states`` is read as by apply_batch, but need not be writable. Raises
    ValueError for a row that from_faces refuses.
    """
    return [from_faces(words) for words in _rows(states, "to_cubes")]


def from_cubes(cubes):
    """A NumPy (N, 6) uint32 array of the face words of the zelmo.Cube
    objects in ``cubes`` (any iterable), one row each, as faces() gives them.
    TypeError, as faces raises it, for an item that is no zelmo.Cube;
    ImportError, naming the extra zelmo[batch], without NumPy.
    """
    numpy = _numpy("from_cubes")
    rows = [faces(cube) for cube in cubes]
    return numpy.array(rows, dtype=numpy.uint32).reshape(len(rows), 6)
%}
