/* The Python module _zelmo and its proxy module zelmo.
 *
 * The order of declarations below is the order of the module's function
 * table, which Python code can see: keep it. Build with SWIG 4.4 in its
 * default proxy mode, without -builtin, -fastproxy/-O or -threads; each of
 * those changes the table or releases the interpreter lock.
 */

%module zelmo

%include "runtime_guards.i"

%include <std_string.i>

/* Included for the iterator class it brings, but instantiated here for no
 * element type: to _zelmo a vector of strings stays an opaque pointer.
 * Python code builds one with the companion module zelmo_strings. */
%include <std_vector.i>

%{
#include "cube.h"

// The generator sees state_array's result as a plain template `array`, so
// that it stays an opaque type named "array< uint32_t,6 > *".
using std::array;

namespace zelmo::swig_guards {

// apply_moves throws std::out_of_range for a name outside its table, with a
// message that does not say which one. The culprit is the first name that is
// not a move on its own; apply_moves stops at exactly that one.
inline void raise_invalid_move(std::vector<std::string> const &moves) {
  try {
    for (std::size_t i = 0; i < moves.size(); ++i) {
      try {
        Cube().apply_moves({moves[i]});
      } catch (std::out_of_range const &) {
        PyObject *name = PyUnicode_DecodeUTF8(moves[i].data(),
            static_cast<Py_ssize_t>(moves[i].size()), "surrogateescape");
        if (name) {
          PyErr_Format(PyExc_ValueError, "invalid move name %R at index %zu", name, i);
          Py_DECREF(name);
        }
        return;
      }
    }
    PyErr_SetString(PyExc_ValueError, "invalid move name");
  } catch (...) {
    raise_current_exception();
  }
}

}  // namespace zelmo::swig_guards
%}

%typemap(out, noblock=1) Cube {
  $result = zelmo::swig_guards::hand_over($1, $&descriptor);
  if (!$result) SWIG_fail;
}

/* The six words of state_array: a bare pointer object, freed when collected. */
%typemap(out, noblock=1) array< uint32_t,6 > {
  $result = zelmo::swig_guards::own_without_class(
      new (std::nothrow) $1_ltype($1), $&descriptor);
  if (!$result) SWIG_fail;
}

/* The list of move names: only a vector pointer object is accepted, and the
 * messages name the type without its allocator. The descriptor is spelled
 * the same way so that the type record also carries that shorter name. */
%typemap(in, noblock=1) std::vector<std::string> const & (void *argp = 0, int res = 0) {
  res = SWIG_ConvertPtr($input, &argp, $descriptor(std::vector<std::string> *), %convertptr_flags);
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "std::vector< std::string > const &", $symname, $argnum);
  }
  if (!argp) {
    %argument_nullref("std::vector< std::string > const &", $symname, $argnum);
  }
  $1 = %reinterpret_cast(argp, $ltype);
}

/* A bad move name is a bad value, not a bad index: ValueError, naming it. */
%exception Cube::apply_moves {
  try {
    ZELMO_REQUIRE_INTACT_ARGUMENTS("$symname");
    $action
  } catch (std::out_of_range const &) {
    zelmo::swig_guards::raise_invalid_move(*arg2);
    SWIG_fail;
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
    SWIG_fail;
  }
}

class Cube {
 public:
  Cube();
  Cube(Cube const &);
  ~Cube();

  Cube U() const;
  Cube D() const;
  Cube L() const;
  Cube R() const;
  Cube F() const;
  Cube B() const;
  Cube u() const;
  Cube d() const;
  Cube l() const;
  Cube r() const;
  Cube f() const;
  Cube b() const;
  Cube U_prime() const;
  Cube D_prime() const;
  Cube L_prime() const;
  Cube R_prime() const;
  Cube F_prime() const;
  Cube B_prime() const;
  Cube u_prime() const;
  Cube d_prime() const;
  Cube l_prime() const;
  Cube r_prime() const;
  Cube f_prime() const;
  Cube b_prime() const;
  Cube U2() const;
  Cube D2() const;
  Cube L2() const;
  Cube R2() const;
  Cube F2() const;
  Cube B2() const;
  Cube u2() const;
  Cube d2() const;
  Cube l2() const;
  Cube r2() const;
  Cube f2() const;
  Cube b2() const;
  Cube M() const;
  Cube E() const;
  Cube S() const;
  Cube M_prime() const;
  Cube E_prime() const;
  Cube S_prime() const;
  Cube M2() const;
  Cube E2() const;
  Cube S2() const;
  Cube X() const;
  Cube Y() const;
  Cube Z() const;
  Cube X_prime() const;
  Cube Y_prime() const;
  Cube Z_prime() const;
  Cube X2() const;
  Cube Y2() const;
  Cube Z2() const;

  Cube apply_moves(std::vector<std::string> const &moves);
  bool isSolved();
  std::string toString();
  array<uint32_t, 6> state_array() const;

  %extend {
    std::string __str__() { return $self->toString(); }
    std::string __repr__() { return $self->toString(); }
    bool __eq__(Cube const &other) { return *$self == other; }
    bool __ne__(Cube const &other) { return !(*$self == other); }
  }
};

/* zelmo.__version__: the installed distribution's version, read from its
 * metadata when first asked for, so that the import stays as quick as the
 * extension's own. */
%pythoncode %{
def __getattr__(name):
    if name == "__version__":
        import importlib.metadata

        version = importlib.metadata.version("zelmo")
        globals()["__version__"] = version
        return version
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
%}
