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
 * states, notation, solver, scrambles, batch moves, learners, the command line.
 */

%module zelmo_toolkit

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
%}

/* The toolkit's readers and notation throw std::invalid_argument for a bad
 * value: to a Python caller, ValueError with the same message. */
%{
#include <exception>

namespace zelmo::toolkit_binding {
inline void raise_value_error(std::invalid_argument const &error) {
  PyObject *message = PyUnicode_DecodeUTF8(error.what(), static_cast<Py_ssize_t>(std::strlen(error.what())),
                                           "backslashreplace");
  if (!message) return;
  PyErr_SetObject(PyExc_ValueError, message);
  Py_DECREF(message);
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
}  // namespace zelmo::toolkit_binding
%}
%exception {
  try {
    ZELMO_REQUIRE_INTACT_ARGUMENTS("$symname");
    $action
  } catch (std::invalid_argument const &error) {
    zelmo::toolkit_binding::raise_value_error(error);
    SWIG_fail;
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
    SWIG_fail;
  }
}

/* The areas hand out the extension's functions themselves, without a Python
 * frame per call, under this module's name: pickle (and so multiprocessing)
 * refers to them as zelmo_toolkit.<name>, and importing that on the other
 * side registers the pickling of cubes too. */
%pythoncode %{
def _as_own(*functions):
    for function in functions:
        function.__module__ = __name__
%}

%include "toolkit_states.i"
%include "toolkit_notation.i"
%include "toolkit_solver.i"
%include "toolkit_scramble.i"
%include "toolkit_batch.i"
%include "toolkit_learn.i"
%include "toolkit_cli.i"
