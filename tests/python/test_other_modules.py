"""Another SWIG module of the same runtime, with a class Cube of its own.

Its objects are never taken for ours and its registration never reaches
ours, whichever module is imported first; our own modules still accept one
another's objects. Each order runs in a child interpreter.
"""

import textwrap

import pytest

from support import assert_quiet_exit, build_foreign_module


@pytest.fixture(scope="module")
def foreign_folder(tmp_path_factory):
    return str(build_foreign_module(tmp_path_factory.mktemp("foreign")))


IMPORT_ORDERS = {
    "ours_first": "import zelmo, zelmo_strings, zelmo_foreign",
    "theirs_first": "import zelmo_foreign, zelmo, zelmo_strings",
    "theirs_between": "import zelmo, zelmo_foreign, zelmo_strings",
}

PROBE = """
    import gc, sys, _zelmo, _zelmo_strings, zelmo, zelmo_foreign as other
    from zelmo_strings import StringVector
    def refused(call, text):
        try:
            call()
        except TypeError as error:
            assert str(error) == text, str(error)
        else:
            raise AssertionError(text)
    theirs, their_names = other.Cube(), other.StringVector(["R"])
    for cube in (theirs, theirs.this):
        refused(lambda: zelmo.Cube.R(cube), "in method 'Cube_R', argument 1 of type 'Cube const *'")
        refused(lambda: _zelmo.delete_Cube(cube), "in method 'delete_Cube', argument 1 of type 'Cube *'")
        refused(lambda: zelmo.Cube(cube),
                "Wrong number or type of arguments for overloaded function 'new_Cube'.\\n"
                "  Possible C/C++ prototypes are:\\n    Cube::Cube()\\n    Cube::Cube(Cube const &)\\n")
        assert (zelmo.Cube() == cube) is False and (zelmo.Cube() != cube) is True
    vector = "argument 2 of type 'std::vector< std::string > const &'"
    for names in (their_names, their_names.this):
        refused(lambda: zelmo.Cube().apply_moves(names), "in method 'Cube_apply_moves', " + vector)
    # Our results are our classes, freed by our destructors; theirs stay theirs.
    assert type(zelmo.Cube().R()) is zelmo.Cube and type(other.Cube()) is other.Cube
    assert type(StringVector(["a"]).iterator()).__module__ == "zelmo_strings"
    assert list(StringVector(their_names)) == ["R"]  # read as any iterable of str
    theirs.tag = "x"
    assert theirs.tag == "x" and list(their_names) == ["R"]
    # Our own modules still trust each other.
    assert zelmo.Cube().apply_moves(StringVector(["R"]).this) == zelmo.Cube().R()
    runtime = sys.modules["swig_runtime_data5"]
    assert all(hasattr(runtime, name) for name in
               ("SwigPyObject", "SwigPyPacked", "SwigVarLink", "type_pointer_capsule"))
    made = [(zelmo.Cube().R(), other.Cube(), other.StringVector(["U"]), StringVector(["F"]))
            for _ in range(1000)]
    del made, theirs, their_names
    gc.collect()
"""


@pytest.mark.parametrize("imports", IMPORT_ORDERS.values(), ids=IMPORT_ORDERS.keys())
def test_another_module_with_a_cube_class_is_not_ours(foreign_folder, imports):
    assert_quiet_exit(imports + "\n" + textwrap.dedent(PROBE), path=[foreign_folder])
