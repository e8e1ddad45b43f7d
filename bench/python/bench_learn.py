"""The learners' functions against the NumPy ways, and the ratios they aim for.

    PYTHONPATH=build/binding .venv/bin/python bench/python/bench_learn.py

In one run, one thread, 100,000 random cubes (stickers as an (N, 54) uint8
array for NumPy, the face of each sticker's colour as one_hot reads it):
step_batch with random actions against one take_along_axis by the per-row
permutation perm[actions]; expand over the 18 face turns against one
gather by all 18 permutations; one_hot against numpy.eye(6, dtype=uint8)
indexed by the stickers; CubeVectorEnv.step with 65,536 envs against
step_batch alone on such a batch, with each observation (and a step in
which every env resets, which a batch of episodes that all end together
pays once an episode); step_batch on four threads against one. Figures are
the best of several rounds of a few calls made back to back, as in
bench_batch.py. A measurement, not a test: it reports a missed goal but
always exits 0.
"""

import os
import sys

import numpy

import zelmo_gym
import zelmo_toolkit as tk
from bench_batch import best_seconds, gather_indices, stickers_of

CUBES = 100_000
ENVS = 65_536
MANY_CUBES = 10 * CUBES


def main():
    states = tk.random_states(CUBES, seed=2026)
    rng = numpy.random.default_rng(1)
    actions = rng.integers(0, 18, CUBES).astype(numpy.uint8)
    perms = numpy.stack([gather_indices(name) for name in tk.FACE_TURNS])  # storage order
    stickers = stickers_of(states)

    # The same children both ways, or the comparison means nothing.
    expected = stickers_of(tk.expand(states).reshape(-1, 6)).reshape(CUBES, 18, 54)
    assert numpy.array_equal(stickers[:, perms], expected), "NumPy and expand disagree"
    faces = tk._facelet_faces(states)
    eye = numpy.eye(6, dtype=numpy.uint8)
    assert numpy.array_equal(eye[faces], tk.one_hot(states)), "NumPy and one_hot disagree"

    rows, kept = states.copy(), {}
    many_rows = numpy.tile(states, (MANY_CUBES // CUBES, 1))
    many_actions = numpy.tile(actions, MANY_CUBES // CUBES)
    env_actions = rng.integers(0, 18, ENVS)
    env_rows = states[:ENVS].copy()
    envs = {}
    for observation in ("stickers", "one_hot"):
        envs[observation] = zelmo_gym.CubeVectorEnv(ENVS, observation=observation, max_steps=10**9)
        envs[observation].reset(seed=0)
    resetting = zelmo_gym.CubeVectorEnv(ENVS, max_steps=1)
    resetting.reset(seed=0)

    def keep(name, value):
        kept[name] = value

    seconds = best_seconds({
        "step_batch": lambda: tk.step_batch(rows, actions),
        "NumPy step": lambda: keep("step", numpy.take_along_axis(stickers, perms[actions], axis=1)),
        "expand": lambda: keep("children", tk.expand(states)),
        "NumPy expand": lambda: keep("expanded", stickers[:, perms]),
        "one_hot": lambda: keep("hot", tk.one_hot(states)),
        "NumPy one-hot": lambda: keep("eye", eye[faces]),
        "env rows": lambda: tk.step_batch(env_rows, env_actions),
        "env stickers": lambda: envs["stickers"].step(env_actions),
        "env one_hot": lambda: envs["one_hot"].step(env_actions),
        "env resets": lambda: resetting.step(env_actions),
        "one thread": lambda: tk.step_batch(many_rows, many_actions),
        "four threads": lambda: tk.step_batch(many_rows, many_actions, threads=4),
        "four threads, 100000": lambda: tk.step_batch(rows, actions, threads=4),
    }, rounds=10)

    print(f"Python {sys.version.split()[0]}, NumPy {numpy.__version__}, {CUBES} cubes, best of 10 "
          f"rounds; load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    print("Milliseconds a call")
    for name, value in seconds.items():
        print(f"  {name:<30}{value * 1e3:9.3f}")
    print(f"step_batch: {CUBES / seconds['step_batch'] / 1e6:.0f} million cube-steps a second "
          f"(goal >= 100)")
    goals = [
        ("step_batch / NumPy", seconds["NumPy step"] / seconds["step_batch"], 5.0, ">="),
        ("expand / NumPy", seconds["NumPy expand"] / seconds["expand"], 5.0, ">="),
        ("one_hot / NumPy", seconds["NumPy one-hot"] / seconds["one_hot"], 3.0, ">="),
        ("env step / step_batch", seconds["env stickers"] / seconds["env rows"], 3.0, "<="),
        ("  the same, one_hot", seconds["env one_hot"] / seconds["env rows"], None, ""),
        ("  the same, every env resets", seconds["env resets"] / seconds["env rows"], None, ""),
        ("4 threads / 1, 1000000 cubes", seconds["one thread"] / seconds["four threads"], 3.0, ">="),
        ("  the same, 100000 cubes", seconds["step_batch"] / seconds["four threads, 100000"], None, ""),
    ]
    print("Ratios")
    for name, ratio, goal, sense in goals:
        if goal is None:
            print(f"  {name:<30}{ratio:9.2f}")
            continue
        met = ratio >= goal if sense == ">=" else ratio <= goal
        print(f"  {name:<30}{ratio:9.2f}   goal {sense} {goal:<5} {'met' if met else 'MISSED'}")


if __name__ == "__main__":
    main()
