# Applies ZELMO_SANITIZE to every target of the build.
