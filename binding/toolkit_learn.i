/* Learners: each cube its own move, all children, random walks from solved,
 * and encodings a network reads, on the rows of batch moves.
 *
 * The C functions take buffers, checked as apply_batch checks its rows
 * (toolkit_batch.i's Buffer and Rows), and fill arrays that the Python
 * wrappers make with NumPy, which they import when called. Every argument
 * is checked before a byte is written; the interpreter lock is released
 * while the rows are worked on.
 */

%{
#include <cctype>
#include <cstring>
#include <optional>

#include "learn.h"

namespace zelmo::learn_binding {

using batch_binding::Argument;
using batch_binding::Buffer;
using batch_binding::native_code;
using batch_binding::Rows;

constexpr char kActions[] = "a one-dimensional buffer of integers, one per cube (a NumPy integer array)";

// The actions of step_batch: a one-dimensional buffer of integers of 8 to
// 64 bits, either signedness.
class Actions {
 public:
  bool take(PyObject *actions, char const *function) {
    Argument const argument{function, "actions"};
    if (!buffer_.take(actions, argument, kActions, false)) return false;
    Py_buffer const &view = buffer_.view();
    char const code = native_code(view.format);
    if (code == 0 || std::strchr("bBhHiIlLqQnN", code) == nullptr) {
      PyErr_Format(PyExc_TypeError,
                   "%s() argument 'actions' must hold integers (8 to 64 bits, signed or not), not items of format '%s'",
                   function, view.format ? view.format : "B");
      return false;
    }
    if (view.ndim != 1) {
      PyErr_Format(PyExc_ValueError, "%s() argument 'actions' must be one-dimensional, not of %d dimensions",
                   function, view.ndim);
      return false;
    }
    signed_ = std::islower(static_cast<unsigned char>(code)) != 0;
    return buffer_.aligned(argument);
  }

  // Calls work(span) with the actions as a span of their own type.
  template <typename Work>
  void visit(Work const &work) const {
    Py_buffer const &view = buffer_.view();
    switch (view.itemsize * (signed_ ? -1 : 1)) {
      case -1: return work(items<int8_t>());
      case -2: return work(items<int16_t>());
      case -4: return work(items<int32_t>());
      case -8: return work(items<int64_t>());
      case 1: return work(items<uint8_t>());
      case 2: return work(items<uint16_t>());
      case 4: return work(items<uint32_t>());
      default: return work(items<uint64_t>());
    }
  }

 private:
  template <typename Item>
  std::span<Item const> items() const {
    return {static_cast<Item const *>(buffer_.view().buf),
            static_cast<std::size_t>(buffer_.view().len) / sizeof(Item)};
  }

  Buffer buffer_;
  bool signed_ = false;
};

// A writable buffer of items of one of the struct-module codes `codes`
// (1-byte "B" and "?", 4-byte "f", 8-byte "d", "Q"), for `argument`.
class Items {
 public:
  bool take(PyObject *items, Argument argument, char const *codes) {
    if (!buffer_.take(items, argument, "a writable buffer (a NumPy array)", true)) return false;
    Py_buffer const &view = buffer_.view();
    code_ = native_code(view.format);
    if (code_ == 0 || std::strchr(codes, code_) == nullptr || view.itemsize != size_of(code_)) {
      PyErr_Format(PyExc_TypeError,
                   "%s() argument '%s' must hold items of one of the formats '%s' (struct codes), not '%s'",
                   argument.function, argument.name, codes, view.format ? view.format : "B");
      return false;
    }
    return buffer_.aligned(argument);
  }

  char code() const { return code_; }

  template <typename Item>
  std::span<Item> items() const {
    return {static_cast<Item *>(buffer_.view().buf), static_cast<std::size_t>(buffer_.view().len) / sizeof(Item)};
  }

 private:
  static Py_ssize_t size_of(char code) {
    return code == 'f' ? 4 : code == 'd' || code == 'Q' || code == 'L' ? 8 : 1;
  }

  Buffer buffer_;
  char code_ = 0;
};

inline PyObject *step_rows(PyObject *states, PyObject *actions, PyObject *names, PyObject *threads,
                           char const *caller) {
  std::vector<std::string> moves;
  int thread_count = 1;
  if (!batch_binding::names_of(names, moves) || !batch_binding::threads_of(threads, thread_count, caller)) {
    return nullptr;
  }
  Rows rows;
  Actions chosen;
  if (!rows.take(states, true, {caller, "states"}) || !chosen.take(actions, caller)) return nullptr;
  std::span<uint32_t> const words = rows.words();
  bool const done = batch_binding::without_lock([&] {
    chosen.visit([&](auto const items) { zelmo::step_batch(words, items, moves, thread_count); });
  });
  if (!done) return nullptr;
  Py_RETURN_NONE;
}

inline PyObject *expand_rows(PyObject *states, PyObject *names, PyObject *out, char const *caller) {
  std::vector<std::string> moves;
  if (!batch_binding::names_of(names, moves)) return nullptr;
  Rows rows, children;
  if (!rows.take(states, false, {caller, "states"}) || !children.take(out, true, {caller, "out"})) return nullptr;
  std::span<uint32_t const> const words = rows.words();
  std::span<uint32_t> const child_words = children.words();
  if (!batch_binding::without_lock([&] { zelmo::expand(words, child_words, moves); })) return nullptr;
  Py_RETURN_NONE;
}

inline PyObject *walk_rows(PyObject *states, PyObject *actions, std::size_t length, PyObject *names,
                           uint64_t seed, char const *caller) {
  std::vector<std::string> moves;
  if (!batch_binding::names_of(names, moves)) return nullptr;
  Rows rows;
  Items steps;
  if (!rows.take(states, true, {caller, "states"}) || !steps.take(actions, {caller, "actions"}, "B")) return nullptr;
  std::span<uint32_t> const words = rows.words();
  std::span<uint8_t> const step_items = steps.items<uint8_t>();
  std::size_t const walks = length == 0 ? 0 : step_items.size() / length;
  bool const done = batch_binding::without_lock(
      [&] { zelmo::random_walks(walks, length, seed, words, step_items, moves); });
  if (!done) return nullptr;
  Py_RETURN_NONE;
}

// turns < 0: uniformly random states.
inline PyObject *start_rows(PyObject *states, PyObject *seeds, long long turns, PyObject *names,
                            char const *caller) {
  std::vector<std::string> moves;
  if (!batch_binding::names_of(names, moves)) return nullptr;
  Rows rows;
  Items seed_items;
  if (!rows.take(states, true, {caller, "states"}) || !seed_items.take(seeds, {caller, "seeds"}, "QL")) {
    return nullptr;
  }
  std::span<uint32_t> const words = rows.words();
  std::span<uint64_t> const seed_words = seed_items.items<uint64_t>();
  std::optional<std::size_t> const length =
      turns < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(turns));
  bool const done =
      batch_binding::without_lock([&] { zelmo::starting_states(seed_words, length, words, moves); });
  if (!done) return nullptr;
  Py_RETURN_NONE;
}

// `function` names the caller in errors.
inline PyObject *row_count(PyObject *states, char const *function) {
  Rows rows;
  if (!rows.take(states, false, {function, "states"})) return nullptr;
  return PyLong_FromSize_t(rows.words().size() / kRowWords);
}

// An encoding of `states` into `out`, whose items are of one of `codes`.
template <typename Encode>
PyObject *encode_rows(PyObject *states, PyObject *out, char const *caller, char const *codes,
                      Encode const &encode) {
  Rows rows;
  Items items;
  if (!rows.take(states, false, {caller, "states"}) || !items.take(out, {caller, "out"}, codes)) return nullptr;
  std::span<uint32_t const> const words = rows.words();
  if (!batch_binding::without_lock([&] { encode(words, items); })) return nullptr;
  Py_RETURN_NONE;
}

inline PyObject *sticker_rows(PyObject *states, PyObject *out, char const *caller) {
  return encode_rows(states, out, caller, "B", [](auto words, Items const &items) {
    zelmo::stickers(words, items.items<uint8_t>());
  });
}

inline PyObject *facelet_rows(PyObject *states, PyObject *out, char const *caller) {
  return encode_rows(states, out, caller, "B", [](auto words, Items const &items) {
    zelmo::facelet_faces(words, items.items<uint8_t>());
  });
}

inline PyObject *one_hot_rows(PyObject *states, PyObject *out, char const *caller) {
  return encode_rows(states, out, caller, "B?fd", [](auto words, Items const &items) {
    switch (items.code()) {
      case 'f': return zelmo::one_hot(words, items.items<float>());
      case 'd': return zelmo::one_hot(words, items.items<double>());
      default: return zelmo::one_hot(words, items.items<uint8_t>());
    }
  });
}

inline PyObject *cubie_rows(PyObject *states, PyObject *out, char const *caller) {
  return encode_rows(states, out, caller, "B?", [](auto words, Items const &items) {
    zelmo::cubie_one_hot(words, items.items<uint8_t>());
  });
}

inline std::vector<std::string> face_turns() { return {kFaceTurns.begin(), kFaceTurns.end()}; }

}  // namespace zelmo::learn_binding
%}

%rename(_step_batch) zelmo::learn_binding::step_rows;
%rename(_expand) zelmo::learn_binding::expand_rows;
%rename(_random_walks) zelmo::learn_binding::walk_rows;
%rename(_starting_states) zelmo::learn_binding::start_rows;
%rename(_row_count) zelmo::learn_binding::row_count;
%rename(_stickers) zelmo::learn_binding::sticker_rows;
%rename(_facelet_rows) zelmo::learn_binding::facelet_rows;
%rename(_one_hot) zelmo::learn_binding::one_hot_rows;
%rename(_cubie_one_hot) zelmo::learn_binding::cubie_rows;
%rename(_face_turns) zelmo::learn_binding::face_turns;
namespace zelmo::learn_binding {
PyObject *step_rows(PyObject *states, PyObject *actions, PyObject *names, PyObject *threads, char const *caller);
PyObject *expand_rows(PyObject *states, PyObject *names, PyObject *out, char const *caller);
// The seed goes through toolkit_scramble.i's typemap, as random_cube's does.
PyObject *walk_rows(PyObject *states, PyObject *actions, std::size_t length, PyObject *names, uint64_t seed,
                    char const *caller);
PyObject *start_rows(PyObject *states, PyObject *seeds, long long turns, PyObject *names, char const *caller);
PyObject *row_count(PyObject *states, char const *function);
PyObject *sticker_rows(PyObject *states, PyObject *out, char const *caller);
PyObject *facelet_rows(PyObject *states, PyObject *out, char const *caller);
PyObject *one_hot_rows(PyObject *states, PyObject *out, char const *caller);
PyObject *cubie_rows(PyObject *states, PyObject *out, char const *caller);
std::vector<std::string> face_turns();
}

%pythoncode %{
FACE_TURNS = tuple(_face_turns())


def _count(function, name, value):
    """A count argument: an int (no bool) of 0 or more."""
    if isinstance(value, bool):
        raise TypeError(f"{function}: {name} must be an int, not bool")
    try:
        count = _operator.index(value)
    except TypeError:
        raise TypeError(f"{function}: {name} must be an int, not {type(value).__name__}") from None
    if count < 0:
        raise ValueError(f"{function}: {name} must be at least 0, not {count}")
    return count


def _checked_out(numpy, function, out, shape, dtypes):
    """out, when it is a NumPy array of this shape and one of the dtypes
    (any numeric dtype when dtypes is None)."""
    if not isinstance(out, numpy.ndarray):
        raise TypeError(f"{function}: out must be a NumPy array, not {type(out).__name__}")
    if out.shape != shape:
        raise ValueError(f"{function}: out must have shape {shape}, not {out.shape}")
    if dtypes is None and out.dtype.kind not in "biuf":
        raise TypeError(f"{function}: out must be of a numeric dtype, not {out.dtype}")
    if dtypes is not None and out.dtype not in dtypes:
        raise TypeError(f"{function}: out must be of dtype {' or '.join(map(str, dtypes))}, not {out.dtype}")
    return out


def step_batch(states, actions, moves=FACE_TURNS, threads=1):
    """Turn row i of ``states`` by ``moves[actions[i]]``, in place, for every row.

    ``states`` holds rows of six face words as for apply_batch (a NumPy
    (N, 6) uint32 array as a rule). ``actions`` is any one-dimensional
    C-contiguous buffer of N integers (signed or unsigned, 8 to 64 bits),
    each an index into ``moves``: FACE_TURNS by default, or algorithm text
    or any sequence of move names, read once per call. ``threads`` (>= 1)
    shares the rows among threads as apply_batch does; the interpreter lock
    is released meanwhile. Returns None.

    Raises TypeError or ValueError, naming what was expected, for states
    that apply_batch would refuse, actions of another length, type or shape,
    an action out of range, a bad move name and threads below 1; nothing is
    written then.
    """
    _step_batch(states, actions, _move_names("step_batch", moves), threads)


def expand(states, moves=FACE_TURNS, out=None):
    """The children of every row of ``states``: a NumPy (N, len(moves), 6)
    uint32 array whose [i, m] is row i turned by moves[m].

    ``states`` is read as by apply_batch, but need not be writable;
    ``moves`` as for step_batch. ``out``, when given, must be a writable
    C-contiguous uint32 array of that shape: it is filled and returned.
    TypeError or ValueError for anything else, and nothing is written.
    """
    numpy = _numpy("expand")
    names = _move_names("expand", moves)
    shape = (_row_count(states, "expand"), len(names), 6)
    if out is None:
        out = numpy.empty(shape, dtype=numpy.uint32)
    else:
        _checked_out(numpy, "expand", out, shape, (numpy.dtype(numpy.uint32),))
    _expand(states, names, out)
    return out


def random_walks(n, length, seed=None, moves=FACE_TURNS):
    """``n`` random walks of ``length`` moves each from the solved cube.

    Returns (states, actions): states a NumPy (n, length, 6) uint32 array of
    the state after each move, actions an (n, length) uint8 array of each
    move's index into ``moves`` (FACE_TURNS by default; text or names as for
    step_batch, at most 256). Each move is drawn uniformly among those
    allowed after the one before: never two of one layer letter in a row,
    and of opposite faces only U before D, R before L, F before B. The same
    seed (0 to 2**64 - 1) gives the same walks on every platform; None draws
    a fresh one. TypeError or ValueError for a count that is no int or is
    negative, a bad seed or name, and a list that lets some walk get stuck.
    """
    numpy = _numpy("random_walks")
    walks, steps = _count("random_walks", "n", n), _count("random_walks", "length", length)
    names = _move_names("random_walks", moves)
    seed = _seed_or_fresh(seed)
    states = numpy.empty((walks, steps, 6), dtype=numpy.uint32)
    actions = numpy.empty((walks, steps), dtype=numpy.uint8)
    _random_walks(states, actions, steps, names, seed)
    return states, actions


def _starts(seeds, turns, moves=FACE_TURNS):
    """An (len(seeds), 6) uint32 array: for each seed of the uint64 array
    ``seeds``, the end of its walk of ``turns`` moves (random_walks(1,
    turns, seed, moves)), or random_cube(seed) when turns is None."""
    numpy = _numpy("_starts")
    states = numpy.empty((len(seeds), 6), dtype=numpy.uint32)
    _starting_states(states, seeds, -1 if turns is None else turns, _move_names("_starts", moves))
    return states


def _encoding(function, encode, direct, states, tail, dtype, out):
    """``encode(states, array)`` into a new array of ``dtype`` or into
    ``out``: directly for the dtypes in ``direct``, through a uint8 array
    and a cast for any other numeric one."""
    numpy = _numpy(function)
    shape = (_row_count(states, function), *tail)
    if out is None:
        out = numpy.empty(shape, dtype=numpy.dtype(dtype))
        if out.dtype.kind not in "biuf":
            raise TypeError(f"{function}: dtype must be numeric, not {out.dtype}")
    else:
        _checked_out(numpy, function, out, shape, None)
    if out.dtype in direct:
        encode(states, out)
        return out
    encoded = numpy.empty(shape, dtype=numpy.uint8)
    encode(states, encoded)
    if not out.flags.writeable:
        raise ValueError(f"{function}: out is read-only")
    numpy.copyto(out, encoded, casting="unsafe")
    return out


def one_hot(states, dtype=None, out=None):
    """Each row of ``states`` as a (54, 6) one-hot array: sticker k in
    facelet order (to_facelets' places) has a 1 in channel j when its
    colour is that of face j's centre (faces U R F D L B), so that argmax
    gives the facelet string however the cube is held.

    Returns a new (N, 54, 6) array of ``dtype`` (numpy.uint8 by default;
    any numeric dtype), or ``out`` filled, whose dtype then wins. States
    are read as by solved_mask. TypeError or ValueError for a bad buffer or
    an out of another shape or a dtype that is not numeric; nothing is
    written then.
    """
    numpy = _numpy("one_hot")
    direct = (numpy.dtype(numpy.uint8), numpy.dtype(numpy.bool_), numpy.dtype(numpy.float32),
              numpy.dtype(numpy.float64))
    return _encoding("one_hot", _one_hot, direct, states, (54, 6), dtype or numpy.uint8, out)


def cubie_one_hot(states, dtype=None, out=None):
    """Each row of ``states`` as its 20 pieces, a (20, 24) one-hot array:
    the 8 corners (URF UFL ULB UBR DFR DLF DBL DRB) then the 12 edges (UR UF
    UL UB DR DF DL DB FR FL BL BR), each a 1 at place * 3 + twist (corners;
    the twist is where the U/D sticker sits, clockwise) or place * 2 + flip
    (edges), the cube read by its centres as to_facelets reads it.

    Returns a new (N, 20, 24) array of ``dtype`` (numpy.uint8 by default),
    or ``out`` filled, as for one_hot. ValueError naming the first row that
    holds no real cube, and nothing is written then.
    """
    numpy = _numpy("cubie_one_hot")
    direct = (numpy.dtype(numpy.uint8), numpy.dtype(numpy.bool_))
    return _encoding("cubie_one_hot", _cubie_one_hot, direct, states, (20, 24), dtype or numpy.uint8, out)


def stickers(states, dtype=None, out=None):
    """Each row of ``states`` as its 54 colour codes in facelet order (1
    white, 2 yellow, 3 green, 4 blue, 5 red, 6 orange): a new (N, 54) array
    of ``dtype`` (numpy.uint8 by default), or ``out`` filled, whose dtype
    then wins. TypeError or ValueError as for one_hot, and nothing is
    written then.
    """
    numpy = _numpy("stickers")
    direct = (numpy.dtype(numpy.uint8),)
    return _encoding("stickers", _stickers, direct, states, (54,), dtype or numpy.uint8, out)


def _facelet_faces(states, out=None):
    """Each row's 54 stickers as the face (0..5, U R F D L B) whose centre
    has its colour, as to_facelets names them: an (N, 54) uint8 array, or
    ``out`` filled."""
    numpy = _numpy("_facelet_faces")
    direct = (numpy.dtype(numpy.uint8),)
    return _encoding("_facelet_faces", _facelet_rows, direct, states, (54,), numpy.uint8, out)
%}
