"""Tables and helpers shared by the Python tests."""

import os
import shutil
import subprocess
import sys
import sysconfig
import textwrap

import _zelmo

LAYERS = "UDLRFBudlrfb"
MOVE_METHODS = (
    list(LAYERS)
    + [x + "_prime" for x in LAYERS]
    + [x + "2" for x in LAYERS]
    + ["M", "E", "S", "M_prime", "E_prime", "S_prime", "M2", "E2", "S2"]
    + ["X", "Y", "Z", "X_prime", "Y_prime", "Z_prime", "X2", "Y2", "Z2"]
)


def notation(method):
    """The move name that apply_moves maps to a move method."""
    return method.replace("_prime", "'")


# The function table, in order, with its calling conventions: "O" takes
# exactly one object, "V" a tuple it checks itself.
FUNCTIONS = [
    ("delete_SwigPyIterator", "O"),
    ("SwigPyIterator_value", "O"),
    ("SwigPyIterator_incr", "V"),
    ("SwigPyIterator_decr", "V"),
    ("SwigPyIterator_distance", "V"),
    ("SwigPyIterator_equal", "V"),
    ("SwigPyIterator_copy", "O"),
    ("SwigPyIterator_next", "O"),
    ("SwigPyIterator___next__", "O"),
    ("SwigPyIterator_previous", "O"),
    ("SwigPyIterator_advance", "V"),
    ("SwigPyIterator___eq__", "V"),
    ("SwigPyIterator___ne__", "V"),
    ("SwigPyIterator___iadd__", "V"),
    ("SwigPyIterator___isub__", "V"),
    ("SwigPyIterator___add__", "V"),
    ("SwigPyIterator___sub__", "V"),
    ("SwigPyIterator_swigregister", "O"),
    ("new_Cube", "V"),
    ("delete_Cube", "O"),
    *[("Cube_" + m, "O") for m in MOVE_METHODS],
    ("Cube_apply_moves", "V"),
    ("Cube_isSolved", "O"),
    ("Cube_toString", "O"),
    ("Cube_state_array", "O"),
    ("Cube___str__", "O"),
    ("Cube___repr__", "O"),
    ("Cube___eq__", "V"),
    ("Cube___ne__", "V"),
    ("Cube_swigregister", "O"),
    ("Cube_swiginit", "V"),
]

# Glyph of each colour code in the default (emoji) net.
GLYPHS = {
    "\u2b1c": 1,
    "\U0001f7e8": 2,
    "\U0001f7e9": 3,
    "\U0001f7e6": 4,
    "\U0001f7e5": 5,
    "\U0001f7e7": 6,
}


def face_words(net):
    """The six face words, keyed U F L R B D, read back from an emoji net."""
    rows = [[GLYPHS[g] for g in line if g != " "] for line in net.split("\n")[1:10]]
    stickers = {face: [] for face in "UFLRBD"}
    for r in range(3):
        stickers["U"] += rows[r]
        stickers["D"] += rows[6 + r]
        for i, face in enumerate("LFRB"):
            stickers[face] += rows[3 + r][3 * i : 3 * i + 3]
    return {f: sum(c << (3 * k) for k, c in enumerate(s)) for f, s in stickers.items()}


def run_child(code, path=(), timeout=600, **env):
    """Runs code in a fresh interpreter that imports the same modules.

    Probes that could crash the interpreter run here, so that a crash fails
    one test instead of ending the test run. path adds folders to import
    from, env environment variables; a child that runs past timeout seconds
    (a hang) raises subprocess.TimeoutExpired.
    """
    modules = os.path.dirname(os.path.abspath(_zelmo.__file__))
    tests = os.path.dirname(os.path.abspath(__file__))
    inherited = [p for p in [os.environ.get("PYTHONPATH")] if p]
    return subprocess.run(
        [sys.executable, "-c", textwrap.dedent(code)],
        env=dict(os.environ, PYTHONPATH=os.pathsep.join([modules, tests, *path, *inherited]),
                 PYTHONIOENCODING="utf-8", **env),
        capture_output=True,
        text=True,
        encoding="utf-8",
        timeout=timeout,
    )


def assert_quiet_exit(code, **options):
    """Runs code with run_child, then print('ok'): the child must exit
    normally having printed nothing else, on stdout or stderr."""
    result = run_child(textwrap.dedent(code) + "print('ok')\n", **options)
    assert (result.returncode, result.stdout, result.stderr) == (0, "ok\n", ""), result


def rss_growth(setup, *loops):
    """Runs setup, then each loop, in a child interpreter: how many bytes its
    resident memory grew over each loop. Under a sanitizer build ASan keeps
    freed blocks in quarantine, which looks like growth; the quarantine is
    turned off, so that RSS shows leaks alone."""
    measured = "\n".join(
        f"start = rss()\n{textwrap.dedent(loop)}\ngrowth.append(rss() - start)" for loop in loops)
    code = textwrap.dedent(setup) + textwrap.dedent("""
        import os
        def rss():
            with open("/proc/self/statm") as statm:
                return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")
        growth = []
        """) + measured + "\nprint(*growth)\n"
    asan = os.environ.get("ASAN_OPTIONS", "")
    quiet = ":".join(filter(None, [asan, "quarantine_size_mb=0", "thread_local_quarantine_size_kb=0"]))
    result = run_child(code, ASAN_OPTIONS=quiet)
    assert result.returncode == 0, result.stderr
    return [int(n) for n in result.stdout.split()]


# Another SWIG module of the same runtime version, as any other project
# might build one: its own class Cube (one byte) and its own vector of str.
FOREIGN_INTERFACE = """
%module zelmo_foreign
%include <std_string.i>
%include <std_vector.i>
%template(StringVector) std::vector<std::string>;
%inline %{
struct Cube { char tag; };
%}
"""


def build_foreign_module(folder):
    """Builds zelmo_foreign and _zelmo_foreign into folder with the SWIG
    beside the interpreter (or on PATH) and the C++ compiler on PATH."""
    here = os.path.dirname(sys.executable)
    swig = shutil.which("swig", path=os.pathsep.join([here, os.environ.get("PATH", "")]))
    compiler = shutil.which(os.environ.get("CXX", "c++")) or shutil.which("g++")
    if not swig or not compiler:
        raise RuntimeError("building another SWIG module needs swig and a C++ compiler")
    interface = os.path.join(folder, "zelmo_foreign.i")
    wrapper = os.path.join(folder, "zelmo_foreign_wrap.cxx")
    with open(interface, "w") as out:
        out.write(FOREIGN_INTERFACE)
    subprocess.run([swig, "-c++", "-python", "-outdir", folder, "-o", wrapper, interface], check=True)
    library = os.path.join(folder, "_zelmo_foreign" + sysconfig.get_config_var("EXT_SUFFIX"))
    subprocess.run([compiler, "-shared", "-fPIC", "-O0", "-w", "-I" + sysconfig.get_paths()["include"],
                    wrapper, "-o", library], check=True)
    return folder


def sticker_centres(svg):
    """(place, fill, x, y) of each sticker of a picture that svg drew, its
    centre in the picture's pixels."""
    import xml.etree.ElementTree as ET

    ns = "{http://www.w3.org/2000/svg}"
    root = ET.fromstring(svg)
    scale = int(root.get("width")) / float(root.get("viewBox").split()[2])
    for element in root.iter():
        place = element.get("data-sticker")
        if not place:
            continue
        if element.tag == ns + "rect":
            x = float(element.get("x")) + float(element.get("width")) / 2
            y = float(element.get("y")) + float(element.get("height")) / 2
        else:
            points = [tuple(map(float, p.split(","))) for p in element.get("points").split()]
            x, y = (sum(c) / len(points) for c in zip(*points))
        yield place, element.get("fill"), x * scale, y * scale
