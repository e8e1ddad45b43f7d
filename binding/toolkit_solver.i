/* zelmo_toolkit: the solver (solve, prepare). */
