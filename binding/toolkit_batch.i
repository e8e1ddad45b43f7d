/* zelmo_toolkit: batch moves over many cubes. */
