/* zelmo_toolkit: random cubes and scrambles. */
