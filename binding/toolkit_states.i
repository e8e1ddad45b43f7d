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
    PyErr_Format(PyExc_TypeError, "face words must be a tuple of 6 ints, not %.200s",
                 Py_TYPE(input)->tp_name);
    return false;
  }
  Py_ssize_t const count = PySequence_Fast_GET_SIZE(input);
  if (count != 6) {
    PyErr_Format(PyExc_TypeError, "face words must be a tuple of 6 ints, not of %zd", count);
    return false;
  }
  for (Py_ssize_t i = 0; i < 6; ++i) {
    PyObject *item = PySequence_Fast_GET_ITEM(input, i);
    if (!PyLong_Check(item)) {
      PyErr_Format(PyExc_TypeError, "face word %zd must be an int, not %.200s", i, Py_TYPE(item)->tp_name);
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
    %argument_fail(SWIG_TypeError, "str", $symname, $argnum);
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
