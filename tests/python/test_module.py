"""The extension module as Python sees it: its table, its runtime, its registration."""

import re
import sys

import pytest

import _zelmo
import zelmo
import zelmo_strings
from support import FUNCTIONS, run_child

STANDARD_ATTRIBUTES = {"__name__", "__doc__", "__package__", "__loader__", "__spec__", "__file__"}


def table_of(module):
    return [name for name in vars(module) if name not in STANDARD_ATTRIBUTES]


def test_the_84_functions_in_table_order_and_nothing_else():
    assert len(FUNCTIONS) == 84
    assert table_of(_zelmo) == [name for name, _ in FUNCTIONS]
    assert _zelmo.__doc__ is None
    assert set(vars(_zelmo)) - set(table_of(_zelmo)) <= STANDARD_ATTRIBUTES


@pytest.mark.parametrize("name, convention", FUNCTIONS)
def test_calling_convention(name, convention):
    function = getattr(_zelmo, name)
    assert function.__doc__ is None
    with pytest.raises(TypeError, match="takes no keyword arguments"):
        function(x=None)
    one_object_only = re.escape(f"{name}() takes exactly one argument (2 given)")
    if convention == "O":
        with pytest.raises(TypeError, match=one_object_only):
            function(None, None)
    else:
        try:
            function(None, None)
        except (TypeError, AttributeError) as error:
            assert not re.search(one_object_only, str(error))


def test_runtime_data_module_is_shared_by_both_modules():
    runtime = sys.modules["swig_runtime_data5"]
    for attribute in ("SwigPyObject", "SwigPyPacked", "SwigVarLink", "type_pointer_capsule"):
        assert hasattr(runtime, attribute)
    # A vector made by the companion module is one _zelmo accepts, bare or proxied.
    vector = zelmo_strings.StringVector(["R"])
    cube = zelmo.Cube()
    assert repr(vector.this).startswith("<Swig Object of type 'std::vector< std::string > *' at ")
    assert _zelmo.Cube_apply_moves(cube, vector.this) == cube.R()
    assert _zelmo.Cube_apply_moves(cube, vector) == cube.R()


def test_reimport_after_removal_from_the_registry():
    result = run_child(
        """
        import gc, sys, weakref, _zelmo, zelmo
        first = _zelmo
        del sys.modules["_zelmo"]
        import _zelmo as second
        assert second is not first
        names = lambda m: [n for n in vars(m) if not n.startswith("__")]
        assert names(second) == names(first) and len(names(second)) == 84
        cube = second.Cube_R(zelmo.Cube())
        assert type(cube) is zelmo.Cube and cube == zelmo.Cube().R()
        # Importing the proxy again registers its classes again; the earlier
        # ones are released with their last instance.
        earlier = weakref.ref(zelmo.Cube)
        del sys.modules["zelmo"]
        import zelmo
        assert type(zelmo.Cube().R()) is zelmo.Cube and earlier() is type(cube)
        del cube, first, second
        gc.collect()
        assert earlier() is None
        print("ok")
        """
    )
    assert (result.returncode, result.stdout, result.stderr) == (0, "ok\n", "")


def test_new_cube_is_a_bare_pointer_object_and_moves_return_proxies():
    for made in (_zelmo.new_Cube(), _zelmo.new_Cube(zelmo.Cube())):
        assert type(made).__name__ == "SwigPyObject"
        assert repr(made).startswith("<Swig Object of type 'Cube *' at ")
        turned = _zelmo.Cube_U(made)
        assert type(turned) is zelmo.Cube
        assert repr(turned.this).startswith("<Swig Object of type 'Cube *' at ")
    assert _zelmo.delete_Cube(None) is None


def test_state_array_is_a_bare_pointer_object_of_its_own_type():
    words = zelmo.Cube().state_array()
    assert type(words).__name__ == "SwigPyObject"
    assert repr(words).startswith("<Swig Object of type 'array< uint32_t,6 > *' at ")


def test_reinitialising_a_proxy_keeps_its_cube():
    cube = zelmo.Cube().R()
    net = str(cube)
    cube.__init__(zelmo.Cube().U())
    assert str(cube) == net
