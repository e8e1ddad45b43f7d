/* States in and out: facelet and colour strings, nets, face words, keys,
 * and pickling of zelmo.Cube.
 *
 * Text comes in as str only (bytes and other objects are TypeError), words
 * as a tuple or list of exactly six ints. The readers' faults are ValueError
 * with the C++ message.
 */

%{
#include "key.h"
#include "states.h"

namespace zelmo::toolkit_binding {

constexpr char kStorageLetters[] = "UFLRBD";

// The six words of a sequence of six ints, or false with TypeError (not a
// sequence of six ints) or ValueError (an int no 32-bit word holds, named as
// from_faces names a word with bits above its stickers).
inline bool words_from(PyObject *input, std::array<uint32_t, 6> &words) {
  if (!PyTuple_Check(input) && !PyList_Check(input)) {
    PyErr_Format(PyExc_TypeError, "from_faces() argument 'words' must be a tuple of 6 ints, not %.200s",
                 input == Py_None ? "None" : Py_TYPE(input)->tp_name);
    return false;
  }
  Py_ssize_t const count = PySequence_Fast_GET_SIZE(input);
  if (count != 6) {
    PyErr_Format(PyExc_TypeError, "from_faces() argument 'words' must be a tuple of 6 ints, not of %zd", count);
    return false;
  }
  for (Py_ssize_t i = 0; i < 6; ++i) {
    PyObject *item = PySequence_Fast_GET_ITEM(input, i);
    if (!PyLong_Check(item)) {
      PyErr_Format(PyExc_TypeError, "from_faces() argument 'words': face word %zd must be an int, not %.200s", i,
                   Py_TYPE(item)->tp_name);
      return false;
    }
    unsigned long long const word = PyLong_AsUnsignedLongLong(item);
    if ((word == static_cast<unsigned long long>(-1) && PyErr_Occurred()) || word > UINT32_MAX) {
      PyErr_Clear();
      PyErr_Format(PyExc_ValueError, "face word %c (index %zd) is %R, which has bits above its nine stickers",
                   kStorageLetters[i], i, item);
      return false;
    }
    words[i] = static_cast<uint32_t>(word);
  }
  return true;
}

// A key as an int: word i of the key in bits 32 i to 32 i + 31.
inline PyObject *int_of(CubeKey const &key) {
  unsigned char bytes[24];
  for (std::size_t i = 0; i < 6; ++i) {
    for (std::size_t b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<unsigned char>(key.words()[i] >> (8 * b));
  }
  return _PyLong_FromByteArray(bytes, sizeof bytes, /*little_endian=*/1, /*is_signed=*/0);
}

}  // namespace zelmo::toolkit_binding
%}

/* Text in: a str, as UTF-8. */
%typemap(in, noblock=1) std::string_view (Py_ssize_t size = 0, char const *data = nullptr) {
  if (!PyUnicode_Check($input)) {
    zelmo::toolkit_binding::raise_argument_type_error("$symname", "$1_name", "str", $input);
    SWIG_fail;
  }
  data = PyUnicode_AsUTF8AndSize($input, &size);
  if (!data) SWIG_fail;
  $1 = std::string_view(data, static_cast<std::size_t>(size));
}

/* Six face words in (a tuple or list of six ints) and out (a tuple). */
%typemap(in, noblock=1) std::array<uint32_t, 6> const & (std::array<uint32_t, 6> words) {
  if (!zelmo::toolkit_binding::words_from($input, words)) SWIG_fail;
  $1 = &words;
}
%typemap(out, noblock=1) std::array<uint32_t, 6> {
  $result = PyTuple_New(6);
  if (!$result) SWIG_fail;
  for (Py_ssize_t i = 0; i < 6; ++i) {
    PyObject *word = PyLong_FromUnsignedLong($1[i]);
    if (!word) {
      Py_CLEAR($result);  // the failure path returns null and would leak the tuple
      SWIG_fail;
    }
    PyTuple_SET_ITEM($result, i, word);
  }
}

%typemap(out, noblock=1) zelmo::CubeKey {
  $result = zelmo::toolkit_binding::int_of($1);
  if (!$result) SWIG_fail;
}

%feature("valuewrapper") zelmo::CubeKey;  // it has no default constructor

/* Docstrings open with the signature that help() and inspect.signature
 * show; the functions take their arguments by position only. */
%feature("docstring") zelmo::to_facelets %{to_facelets($module, cube, /)
--

The facelet string of cube (a zelmo.Cube), as a str of 54 letters
U R F D L B: faces in the order U R F D L B, each sticker as the face on
which the centre of its colour sits now. from_facelets reads it back.
TypeError when cube is no zelmo.Cube.
%}
%feature("docstring") zelmo::from_facelets %{from_facelets($module, facelets, /)
--

A new zelmo.Cube with the stickers of facelets, a str of 54 letters
U R F D L B as to_facelets writes it, held the standard way (U white,
F green, R red; each centre its own face's letter).

ValueError naming the first fault and where it is, when facelets is no
state a real cube can be in (length and letters, nine of each, centres,
pieces, twists, flips, parity); TypeError when it is no str.
%}
%feature("docstring") zelmo::to_colors %{to_colors($module, cube, /)
--

The colours of cube's 54 stickers, as a str of the letters W Y G B R O
in the places to_facelets uses: exact however the cube is held.
from_colors reads it back. TypeError when cube is no zelmo.Cube.
%}
%feature("docstring") zelmo::from_colors %{from_colors($module, colors, /)
--

A new zelmo.Cube with exactly the colours of colors, a str of 54 letters
W Y G B R O as to_colors writes it, held as its centres say.

ValueError naming the first fault and where it is, when colors is no
state a real cube can be in; TypeError when it is no str.
%}
%feature("docstring") zelmo::from_net %{from_net($module, net, /)
--

A new zelmo.Cube read back from its net: the text of str(cube) or
cube.toString(), in emoji or in letters, with or without the blank first
line.

ValueError naming the first fault and where it is (the layout, a glyph,
then as from_colors); TypeError when net is no str.
%}
%feature("docstring") zelmo::faces %{faces($module, cube, /)
--

The six face words cube stores, as a tuple of six ints in the order
U F L R B D: nine 3-bit sticker codes each. from_faces reads them back,
and apply_batch turns rows of them. TypeError when cube is no zelmo.Cube.
%}
%feature("docstring") zelmo::state %{state($module, cube, /)
--

The six face words of cube in cube.state_array() order, by centre colour
W G R B O Y, as a tuple of six ints. TypeError when cube is no
zelmo.Cube.
%}
%feature("docstring") zelmo::from_faces %{from_faces($module, words, /)
--

A new zelmo.Cube whose stored face words are words, a tuple or list of
six ints in the order faces gives them (U F L R B D).

ValueError naming the first fault, when the words hold bits above their
stickers or are no state a real cube can be in; TypeError when words is
no tuple or list of six ints.
%}
%feature("docstring") zelmo::key %{key($module, cube, /)
--

An int of up to 192 bits that is equal for two cubes exactly when they
are equal by ==: zelmo.Cube is unhashable (its == matches faces by their
centre colours, which no hash of the stored words follows), so sets and
dicts hold key(cube) instead. TypeError when cube is no zelmo.Cube.
%}

namespace zelmo {

class CubeKey;  // handed out as an int, never as an object

std::string to_facelets(Cube const &cube);
Cube from_facelets(std::string_view facelets);
std::string to_colors(Cube const &cube);
Cube from_colors(std::string_view colors);
Cube from_net(std::string_view net);
std::array<uint32_t, 6> faces(Cube const &cube);
std::array<uint32_t, 6> state(Cube const &cube);
Cube from_faces(std::array<uint32_t, 6> const &words);
CubeKey key(Cube const &cube);

}  // namespace zelmo

%pythoncode %{
from _zelmo_toolkit import (to_facelets, from_facelets, to_colors, from_colors, from_net,
                            faces, state, from_faces, key)

_as_own(to_facelets, from_facelets, to_colors, from_colors, from_net, faces, state, from_faces, key)

import copyreg as _copyreg


# A cube travels as its six stored words; from_faces checks them on the way in.
def _reduce_cube(cube):
    return from_faces, (faces(cube),)


_copyreg.pickle(zelmo.Cube, _reduce_cube)
%}
