/* zelmo_toolkit: the command line (python -m zelmo_toolkit, zelmo). */
