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
 * states, notation, solver, scrambles, batch moves, the command line.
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

%include "toolkit_states.i"
%include "toolkit_notation.i"
%include "toolkit_solver.i"
%include "toolkit_scramble.i"
%include "toolkit_batch.i"
%include "toolkit_cli.i"
