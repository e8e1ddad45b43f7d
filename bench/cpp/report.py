#!/usr/bin/env python3
"""Runs zelmo_bench and prints the ratios it is judged by.

    bench/cpp/report.py [path/to/zelmo_bench] [extra benchmark flags...]

The ratios compare benchmarks of one run (medians of its repetitions), so
they mean more than the absolute figures on a shared or virtual machine. The
instruction counts come from the disassembly of the executable, which holds
the core's code as compiled: both kernels of each move (SSE2 and AVX-512),
the one in use named, and the method's own few instructions around the call
of it. A kernel is straight-line when it has no jump and no call, and then
its static count is also what it executes.
"""

import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_EXE = os.path.join(HERE, "..", "..", "build-bench", "bench", "cpp", "zelmo_bench")

FACE_CHAIN_LIMIT = 2.5   # face turn in a chain, in Cube copies
ANY_CHAIN_LIMIT = 3.5    # any of the 54 moves in a chain, in Cube copies
APPLY_OVERHEAD_LIMIT = 20.0  # ns apply_moves may add to each name
SEQUENCE_LENGTH = 20

KINDS = {
    "face": "UDLRFB",
    "wide": "udlrfb",
    "slice": "MES",
    "rotation": "XYZ",
}


def run(exe, extra):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(
            [exe, "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
             "--benchmark_out=" + out.name, "--benchmark_out_format=json", *extra],
            check=True)
        results = json.load(open(out.name))["benchmarks"]
    # Benchmarks with their own minimum time carry it in their names.
    return {r["run_name"].split("/min_time:")[0]: r
            for r in results if r.get("aggregate_name") == "median"}


def ns(result):
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[result["time_unit"]]
    return result["real_time"] * scale


def disassembly(exe, symbol):
    text = subprocess.run(["objdump", "-d", "--no-show-raw-insn", "--disassemble=" + symbol, exe],
                          check=True, capture_output=True, text=True).stdout
    body = text.split("<%s>:" % symbol, 1)[1]
    return [m.group(1) for m in re.finditer(r"^\s+[0-9a-f]+:\s+(\S+)", body, re.M)]


def moves_of(kind):
    """The move names of one kind as the benchmarks spell them: R, R', R2."""
    return [letter + suffix for letter in KINDS[kind] for suffix in ("", "'", "2")]


def verdict(value, limit):
    return "goal <= %.1f: %s" % (limit, "met" if value <= limit else "MISSED")


def figures_by_kind(results, prefix, scale):
    """Prints one line of figures per kind; returns the largest of each kind."""
    largest = {}
    for kind in KINDS:
        figures = {m: ns(results[prefix + m]) / scale
                   for m in moves_of(kind) if prefix + m in results}
        if not figures:
            continue
        largest[kind] = max(figures.values())
        print("  %-8s %5.2f..%5.2f   %s" % (
            kind, min(figures.values()), largest[kind],
            ", ".join("%s %.2f" % item for item in figures.items())))
    return largest


def chain_report(results):
    copy = ns(results["copy_chain"])
    print("  Cube copy (floor)                   %7.2f ns" % copy)
    if "call_chain" in results:
        print("  call returning a copy               %7.2f copies (no move can be cheaper)"
              % (ns(results["call_chain"]) / copy))
    print("\nDependent chain, in Cube copies:")
    largest = figures_by_kind(results, "move_chain/", copy)
    if largest:
        print("  face turns   at most %.2f  %s" % (largest["face"],
                                                verdict(largest["face"], FACE_CHAIN_LIMIT)))
        worst = max(largest.values())
        print("  all 54 moves at most %.2f  %s" % (worst, verdict(worst, ANY_CHAIN_LIMIT)))


def throughput_report(results):
    print("\nIndependent cubes, ns a move:")
    figures_by_kind(results, "move_independent/", 1.0)


def kernel_in_use():
    """The kernel the moves pick here: avx512 where the CPU has AVX-512F and VL."""
    try:
        flags = open("/proc/cpuinfo").read().split()
    except OSError:
        flags = []
    return "avx512" if "avx512f" in flags and "avx512vl" in flags else "sse2"


def kernel_symbol(name, kernel):
    function = "%s_%s" % (name, kernel)
    return "_ZN5zelmo6detail7kernels%d%sERK4Cube" % (len(function), function)


def instruction_report(exe):
    running = kernel_in_use()
    method = disassembly(exe, "_ZNK4Cube1UEv")
    print("\nInstructions of each move's kernels (ret included); each method adds its own %d "
          "around an indirect call of the kernel in use, here %s:" % (len(method), running))
    for kernel in ("sse2", "avx512"):
        print("  %s%s" % (kernel, " (runs here)" if kernel == running else ""))
        for kind, letters in KINDS.items():
            counts, irregular = {}, []
            for letter in letters:
                for suffix in ("", "_prime", "2"):
                    name = letter + suffix
                    code = disassembly(exe, kernel_symbol(name, kernel))
                    counts[name] = len(code)
                    if any(op.startswith("j") or op.startswith("call") for op in code):
                        irregular.append(name)
            shown = ", ".join("%s %d" % item for item in counts.items())
            straight = ("straight-line" if not irregular
                        else "JUMPS OR CALLS in " + " ".join(irregular))
            print("    %-8s %3d..%3d, mean %.1f, %s\n             %s" % (
                kind, min(counts.values()), max(counts.values()),
                sum(counts.values()) / len(counts), straight, shown))


def main():
    args = sys.argv[1:]
    exe = args.pop(0) if args and not args[0].startswith("-") else DEFAULT_EXE
    results = run(exe, args)
    have = lambda *names: all(n in results for n in names)

    print("\nRatios (medians):")
    if have("copy_chain"):
        chain_report(results)
    throughput_report(results)
    if have("sequence20_direct", "sequence20_apply_moves"):
        direct = ns(results["sequence20_direct"]) / SEQUENCE_LENGTH
        named = ns(results["sequence20_apply_moves"]) / SEQUENCE_LENGTH
        overhead = named - direct
        print("  apply_moves over direct calls       %7.2f ns a name (%.2f vs %.2f)  goal <= %.0f: %s"
              % (overhead, named, direct, APPLY_OVERHEAD_LIMIT,
                 "met" if overhead <= APPLY_OVERHEAD_LIMIT else "MISSED"))
    instruction_report(exe)


if __name__ == "__main__":
    main()
