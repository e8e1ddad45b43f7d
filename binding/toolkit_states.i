/* States in and out: facelet and colour strings, nets, face words. */

%{
#include "states.h"
%}

/* Six face words out: a tuple of six ints. */
%typemap(out, noblock=1) std::array<uint32_t, 6> {
  $result = PyTuple_New(6);
  if (!$result) SWIG_fail;
  for (Py_ssize_t i = 0; i < 6; ++i) {
    PyObject *word = PyLong_FromUnsignedLong($1[i]);
    if (!word) SWIG_fail;
    PyTuple_SET_ITEM($result, i, word);
  }
}

namespace zelmo {

std::string to_facelets(Cube const &cube);
std::string to_colors(Cube const &cube);
std::array<uint32_t, 6> faces(Cube const &cube);
std::array<uint32_t, 6> state(Cube const &cube);

}  // namespace zelmo
