/* The Python module _zelmo_toolkit and its proxy module zelmo_toolkit: what
 * is built beside the model, for zelmo.Cube.
 *
 * The zelmo interface is imported, not wrapped again: both modules share the
 * runtime's type table, so the functions here take zelmo.Cube instances (or
 * their pointer objects) and return new zelmo.Cube instances. Everything
 * else comes in and goes out as plain Python values: str, int, tuple, list.
 * Importing this module imports zelmo first and changes nothing in it.
 *
 * One file per area, each owning its functions and their Python wrappers:
 * states, notation, solver, scrambles, batch moves, learners, the command line,
 * pictures.
 */

%define ZELMO_TOOLKIT_DOCSTRING
"The zelmo toolkit: what is built beside the model, for zelmo.Cube.

States in and out: to_facelets, from_facelets, to_colors, from_colors,
from_net, faces, from_faces, state, key. Move notation: parse, to_text,
invert, simplify, apply. Solving: solve, prepare. Scrambles: random_cube,
scramble. Many cubes at once: apply_batch, random_states, solved_mask,
to_cubes, from_cubes.

Functions take zelmo.Cube instances and return new ones; everything else is
a plain str, int, tuple or list. A wrong type is TypeError and a wrong value
ValueError, each naming the function and what was expected. Long work
(solve, scramble, prepare, apply_batch) releases the interpreter lock.

Importing the module registers zelmo.Cube with copyreg, so that pickle,
copy.deepcopy and multiprocessing carry cubes; it changes nothing else in
zelmo. python -m zelmo_toolkit runs the command line (zelmo --help)."
%enddef

%module(docstring=ZELMO_TOOLKIT_DOCSTRING) zelmo_toolkit

%include "runtime_guards.i"

%include <std_string.i>

%import "zelmo.i"

/* The class must be registered before the first cube is handed out, so that
 * every result is a zelmo.Cube; and the proxy module imports zelmo for the
 * copyreg registration. */
%pythonbegin %{
import zelmo
%}
%init %{
  {
    PyObject *zelmo_module = PyImport_ImportModule("zelmo");
    if (!zelmo_module) return -1;
    Py_DECREF(zelmo_module);
  }
  /* SWIG opens every docstring of several lines with a newline, but Python
   * reads a function's signature (help, inspect.signature) only from a
   * docstring that opens with it. The functions read their method entries'
   * docstrings when asked, so skipping the newline here is enough. */
  for (PyMethodDef *method = SwigMethods; method->ml_name; ++method) {
    if (method->ml_doc && method->ml_doc[0] == '\n') ++method->ml_doc;
  }
%}

/* The toolkit's readers and notation throw std::invalid_argument for a bad
 * value: to a Python caller, ValueError with the same message. */
%{
#include <exception>

#include "interrupt.h"

namespace zelmo::toolkit_binding {
inline void raise_value_error(std::invalid_argument const &error) {
  PyObject *message = PyUnicode_DecodeUTF8(error.what(), static_cast<Py_ssize_t>(std::strlen(error.what())),
                                           "backslashreplace");
  if (!message) return;
  PyErr_SetObject(PyExc_ValueError, message);
  Py_DECREF(message);
}

// TypeError "NAME() argument 'PARAMETER' must be EXPECTED, not TYPE", as
// Python's own functions word it: `function` is the wrapper's name, whose
// leading underscore (_solve behind solve) the caller never sees. An error
// that passes through (an interrupt, MemoryError) stays instead.
inline char const *public_name(char const *function) { return function[0] == '_' ? function + 1 : function; }

inline void raise_argument_type_error(char const *function, char const *parameter, char const *expected,
                                      PyObject *given) {
  if (zelmo::swig_guards::pending_error_passes_through()) return;
  PyErr_Clear();
  PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be %s, not %.200s", public_name(function), parameter,
               expected, given == Py_None ? "None" : Py_TYPE(given)->tp_name);
}

// TypeError for a cube whose C++ object _zelmo.delete_Cube has freed.
inline void raise_deleted_cube(char const *function, char const *parameter) {
  PyErr_Format(PyExc_TypeError, "%s() argument '%s' is a zelmo.Cube that delete_Cube has freed",
               public_name(function), parameter);
}

// Runs `work` without the interpreter lock, so that other threads go on
// while the toolkit turns, solves or scrambles; its exception, if any, is
// rethrown once the lock is held again. Nothing it touches may be a Python
// object.
template <class Work>
void without_lock(Work const &work) {
  std::exception_ptr failure;
  Py_BEGIN_ALLOW_THREADS
  try {
    work();
  } catch (...) {
    failure = std::current_exception();
  }
  Py_END_ALLOW_THREADS
  if (failure) std::rethrow_exception(failure);
}

// Whether this is the thread Python runs signal handlers on.
inline bool on_main_thread() {
  PyObject *threading = PyImport_ImportModule("threading");
  PyObject *main = threading ? PyObject_CallMethod(threading, "main_thread", nullptr) : nullptr;
  PyObject *ident = main ? PyObject_GetAttrString(main, "ident") : nullptr;
  bool const on_main = ident && PyLong_AsUnsignedLong(ident) == PyThread_get_thread_ident();
  Py_XDECREF(ident);
  Py_XDECREF(main);
  Py_XDECREF(threading);
  PyErr_Clear();
  return on_main;
}

// The poll of interruptible_without_lock: takes the lock back and runs the
// pending signal handlers; true when one raised, its exception left set.
inline bool signal_handler_raised(void *saved) noexcept {
  PyThreadState *&state = *static_cast<PyThreadState **>(saved);
  PyEval_RestoreThread(state);
  bool const raised = PyErr_CheckSignals() != 0;
  state = PyEval_SaveThread();
  return raised;
}

// As without_lock, for work that asks interrupt_requested() (interrupt.h):
// on the main thread, Ctrl-C stops it within about kPollInterval, and the
// caller gets the signal handler's exception (KeyboardInterrupt) through
// raise_interrupted. Other threads wait for no lock to poll: Python runs
// signal handlers on the main thread only.
template <class Work>
void interruptible_without_lock(Work const &work) {
  if (!on_main_thread()) return without_lock(work);
  std::exception_ptr failure;
  PyThreadState *state = PyEval_SaveThread();
  {
    zelmo::InterruptPoll poll(signal_handler_raised, &state);
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  PyEval_RestoreThread(state);
  if (failure) std::rethrow_exception(failure);
}

// For zelmo::Interrupted: the exception its poll left set, or
// KeyboardInterrupt.
inline void raise_interrupted() {
  if (!PyErr_Occurred()) PyErr_SetNone(PyExc_KeyboardInterrupt);
}
}  // namespace zelmo::toolkit_binding
%}
%exception {
  try {
    ZELMO_REQUIRE_INTACT_ARGUMENTS("$symname");
    $action
  } catch (std::invalid_argument const &error) {
    zelmo::toolkit_binding::raise_value_error(error);
    SWIG_fail;
  } catch (zelmo::Interrupted const &) {
    zelmo::toolkit_binding::raise_interrupted();
    SWIG_fail;
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
    SWIG_fail;
  }
}

/* The public name of the function called, for the functions that check
 * their arguments themselves and name it in their errors; it takes no
 * Python argument. */
%typemap(in, numinputs=0, noblock=1) char const *caller {
  // SWIG holds the parameter as char *; the function only reads it.
  $1 = const_cast<char *>(zelmo::toolkit_binding::public_name("$symname"));
}

/* A cube in: a zelmo.Cube (or its pointer object), else TypeError naming
 * the function, the parameter and the type given. */
%typemap(in, noblock=1) Cube const & (void *argp = 0, int res = 0) {
  res = SWIG_ConvertPtr($input, &argp, $descriptor, %convertptr_flags);
  if (SWIG_IsOK(res) && !argp && $input != Py_None) {
    zelmo::toolkit_binding::raise_deleted_cube("$symname", "$1_name");
    SWIG_fail;
  }
  if (!SWIG_IsOK(res) || !argp) {
    zelmo::toolkit_binding::raise_argument_type_error("$symname", "$1_name", "zelmo.Cube", $input);
    SWIG_fail;
  }
  $1 = %reinterpret_cast(argp, $ltype);
}

/* The areas hand out the extension's functions themselves, without a Python
 * frame per call, under this module's name: pickle (and so multiprocessing)
 * refers to them as zelmo_toolkit.<name>, and importing that on the other
 * side registers the pickling of cubes too. */
%pythoncode %{
def _as_own(*functions):
    for function in functions:
        function.__module__ = __name__


def __getattr__(name):
    # zelmo and this module come in one distribution, with one version.
    if name == "__version__":
        return zelmo.__version__
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
%}

%include "toolkit_states.i"
%include "toolkit_notation.i"
%include "toolkit_solver.i"
%include "toolkit_scramble.i"
%include "toolkit_patterns.i"
%include "toolkit_batch.i"
%include "toolkit_learn.i"
%include "toolkit_cli.i"
%include "toolkit_image.i"
%include "toolkit_optimal.i"
