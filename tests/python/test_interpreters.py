"""Loading the extensions: only in the main interpreter, and alone quietly.

Each probe runs in a child interpreter.
"""

import os

import pytest

from support import assert_quiet_exit, rss_growth

SUBINTERPRETER = """
    import _testcapi
    {before}
    for module in ("zelmo", "zelmo_strings", "_zelmo", "_zelmo_strings"):
        code = f"try:\\n import {{module}}\\nexcept ImportError:\\n pass\\nelse:\\n raise SystemExit(3)"
        assert _testcapi.run_in_subinterp(code) == 0, module
    import zelmo
    from zelmo_strings import StringVector
    assert zelmo.Cube().apply_moves(StringVector(["R"])) == zelmo.Cube().R()
    assert type(zelmo.Cube().R()) is zelmo.Cube
"""


@pytest.mark.parametrize("before", ["", "import zelmo, zelmo_strings; zelmo.Cube().R()"],
                         ids=["first_in_a_subinterpreter", "first_in_the_main_interpreter"])
def test_a_subinterpreter_is_refused_and_the_main_one_unharmed(before):
    pytest.importorskip("_testcapi")
    assert_quiet_exit(SUBINTERPRETER.format(before=before))


def test_the_extension_alone_frees_its_objects_quietly():
    assert_quiet_exit(
        """
        import gc, _zelmo, _zelmo_strings
        cube = _zelmo.new_Cube()
        for _ in range(100):
            cube = _zelmo.Cube_R(_zelmo.Cube_U(cube))
        assert repr(cube).startswith("<Swig Object of type 'Cube *' at ")
        names = _zelmo_strings.new_StringVector()
        _zelmo_strings.StringVector_append(names, "R")
        it = _zelmo_strings.StringVector_iterator(names)
        assert _zelmo.SwigPyIterator_value(_zelmo.SwigPyIterator_copy(it)) == "R"
        assert _zelmo.Cube_isSolved(_zelmo.Cube_apply_moves(cube, names)) is False
        del cube, names, it
        gc.collect()
        """
    )


@pytest.mark.skipif(not os.path.exists("/proc/self/statm"), reason="reads RSS from /proc")
def test_the_extension_alone_leaks_nothing():
    (growth,) = rss_growth(
        """
        import _zelmo
        cube = _zelmo.new_Cube()
        for _ in range(1000):
            cube = _zelmo.Cube_R(cube)
        """,
        """
        for _ in range(300000):
            cube = _zelmo.Cube_R(cube)
        """,
    )
    assert growth < 4 << 20  # leaking would cost at least 9 MB


# The interpreter ends a daemon thread that takes its lock back during exit
# by unwinding it; a call that released the lock must let that through.
@pytest.mark.parametrize("call", [
    "tk.apply_batch(rows, \"R U R' U'\", threads=4)",
    "tk.solve(cube, timeout=0.002)",
], ids=["apply_batch", "solve"])
def test_a_daemon_thread_inside_a_call_ends_quietly_at_exit(call):
    pytest.importorskip("numpy")
    assert_quiet_exit(
        f"""
        import threading, time
        import zelmo_toolkit as tk
        tk.prepare()
        rows = tk.random_states(200_000, seed=1)
        cube = tk.random_cube(1)
        started = threading.Event()
        def busy():
            while True:
                try:
                    {call}
                except ValueError:
                    pass
                started.set()
        threading.Thread(target=busy, daemon=True).start()
        started.wait()
        time.sleep(0.02)
        """
    )
