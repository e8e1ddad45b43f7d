"""Gymnasium environments of the cube: CubeEnv, one cube, and CubeVectorEnv,
many cubes in one array stepped by zelmo_toolkit.step_batch.

    import gymnasium
    import zelmo_gym

    env = gymnasium.make("zelmo/Cube-v0", scramble=3)
    envs = gymnasium.make_vec("zelmo/Cube-v0", num_envs=1024, vectorization_mode="vector_entry_point")

An episode starts from a random cube (``scramble=None``: uniform over all
states) or from ``scramble`` random turns of random_walks, and ends when the
cube is solved (terminated) or after ``max_steps`` moves (truncated). An
action is an index into ``moves`` (zelmo_toolkit.FACE_TURNS by default).
Rewards: -1 a move (``reward="step"``), or 1 on the move that solves and 0
otherwise (``"sparse"``). Observations: ``"stickers"``, the 54 stickers in
facelet order as the face (0..5, U R F D L B) of their colour's centre, or
``"one_hot"``, as zelmo_toolkit.one_hot gives them.

Each episode's start comes from the environment's stream: reset(seed=s)
draws the stream from the generator Gymnasium seeds with s, and the k-th
episode after it starts from zelmo_toolkit's walk or random cube of the
seed stream + k. CubeVectorEnv keeps one stream per env, env i seeded with
seed + i as Gymnasium's own vector envs seed theirs, so that N envs in one
CubeVectorEnv give exactly what N CubeEnvs give, autoresets included (next
step, as Gymnasium's vector envs do by default).

Importing this module registers "zelmo/Cube-v0" with both entry points.
"""

from __future__ import annotations

from typing import Any, SupportsFloat, cast

import gymnasium
import numpy as np
from gymnasium import spaces
from gymnasium.utils import seeding
from gymnasium.vector.utils import batch_space
from numpy.typing import NDArray

import zelmo_toolkit as toolkit

__all__ = ["CubeEnv", "CubeVectorEnv", "ENV_ID"]

ENV_ID = "zelmo/Cube-v0"

_OBSERVATIONS = ("stickers", "one_hot")
_REWARDS = ("step", "sparse")
_WORDS = np.uint32
_STREAM_END = 2**64

# Gymnasium 1.1 names the autoreset modes; 1.0 knows next-step only.
try:
    from gymnasium.vector import AutoresetMode

    _NEXT_STEP: Any = AutoresetMode.NEXT_STEP
except ImportError:  # pragma: no cover - Gymnasium 1.0
    _NEXT_STEP = "NextStep"

Observation = NDArray[np.uint8]


class _Rules:
    """What CubeEnv and CubeVectorEnv share: the checked settings, the
    spaces, how rows are observed and how episodes start."""

    def __init__(self, observation: str, scramble: int | None, reward: str, max_steps: int,
                 moves: Any) -> None:
        if observation not in _OBSERVATIONS:
            raise ValueError(f"observation must be one of {_OBSERVATIONS}, not {observation!r}")
        if reward not in _REWARDS:
            raise ValueError(f"reward must be one of {_REWARDS}, not {reward!r}")
        self.scramble = _turns("scramble", scramble)
        if isinstance(max_steps, bool) or not isinstance(max_steps, int):
            raise TypeError(f"max_steps must be an int, not {type(max_steps).__name__}")
        if max_steps < 1:
            raise ValueError(f"max_steps must be at least 1, not {max_steps}")
        self.moves = toolkit.parse(moves) if isinstance(moves, str) else list(moves)
        # Checks every name now rather than at the first step.
        toolkit.step_batch(np.zeros((0, 6), _WORDS), np.zeros(0, np.uint8), self.moves)
        self.observation, self.reward, self.max_steps = observation, reward, max_steps
        self.observation_space: spaces.Space[Any]
        if observation == "stickers":
            self.observation_space = spaces.MultiDiscrete([6] * 54, dtype=np.uint8)
        else:
            self.observation_space = spaces.Box(0, 1, (54, 6), np.uint8)
        self.action_space = spaces.Discrete(len(self.moves))

    def observe(self, states: NDArray[np.uint32]) -> Observation:
        if self.observation == "stickers":
            return cast(Observation, toolkit._facelet_faces(states))
        return cast(Observation, toolkit.one_hot(states))

    def rewards(self, solved: NDArray[np.bool_]) -> NDArray[np.float64]:
        if self.reward == "step":
            return np.full(solved.shape, -1.0)
        return solved.astype(np.float64)

    def starts(self, seeds: NDArray[np.uint64], options: dict[str, Any] | None) -> NDArray[np.uint32]:
        turns = self.scramble
        if options is not None and "scramble" in options:
            turns = _turns("options['scramble']", options["scramble"])
        return cast(NDArray[np.uint32], toolkit._starts(seeds, turns, self.moves))


def _turns(name: str, value: Any) -> int | None:
    if value is None:
        return None
    if isinstance(value, bool) or not isinstance(value, (int, np.integer)):
        raise TypeError(f"{name} must be an int or None, not {type(value).__name__}")
    if value < 0:
        raise ValueError(f"{name} must be at least 0, not {value}")
    return int(value)


def _stream_of(generator: np.random.Generator) -> int:
    return int(generator.integers(_STREAM_END, dtype=np.uint64))


class CubeEnv(gymnasium.Env[Observation, np.int64]):
    """One cube. ``observation``: "stickers" (MultiDiscrete([6] * 54)) or
    "one_hot" (Box(0, 1, (54, 6), uint8)); ``scramble``: the turns of each
    episode's start, or None for a uniformly random cube; ``reward``:
    "step" or "sparse"; ``max_steps``: moves before truncation; ``moves``:
    the actions, FACE_TURNS by default. ``render_mode="ansi"`` renders the
    net as text. ValueError or TypeError for a setting out of these.
    """

    metadata = {"render_modes": ["ansi"], "render_fps": 4}

    def __init__(self, observation: str = "stickers", scramble: int | None = None, reward: str = "step",
                 max_steps: int = 100, moves: Any = toolkit.FACE_TURNS, render_mode: str | None = None) -> None:
        if render_mode not in (None, "ansi"):
            raise ValueError(f"render_mode must be None or 'ansi', not {render_mode!r}")
        self._rules = _Rules(observation, scramble, reward, max_steps, moves)
        self.observation_space = self._rules.observation_space
        self.action_space = self._rules.action_space
        self.render_mode = render_mode
        self._state: NDArray[np.uint32] = np.zeros((1, 6), _WORDS)
        self._stream: int | None = None
        self._episode = 0
        self._steps = 0

    def reset(self, *, seed: int | None = None,
              options: dict[str, Any] | None = None) -> tuple[Observation, dict[str, Any]]:
        """Starts an episode: ``options={"scramble": k}`` for k turns (None:
        a random cube) this time instead of the constructor's."""
        super().reset(seed=seed)
        if seed is not None or self._stream is None:
            self._stream, self._episode = _stream_of(self.np_random), 0
        episode_seed = np.array([(self._stream + self._episode) % _STREAM_END], np.uint64)
        self._state = self._rules.starts(episode_seed, options)
        self._episode += 1
        self._steps = 0
        return self._rules.observe(self._state)[0], {}

    def step(self, action: int | np.integer[Any]) -> tuple[Observation, SupportsFloat, bool, bool, dict[str, Any]]:
        """Turns the cube by moves[action]."""
        if not self.action_space.contains(action):
            raise ValueError(f"action must be an int from 0 to {len(self._rules.moves) - 1}, not {action!r}")
        toolkit.step_batch(self._state, np.array([action], np.int64), self._rules.moves)
        self._steps += 1
        solved = toolkit.solved_mask(self._state)
        terminated = bool(solved[0])
        truncated = not terminated and self._steps >= self._rules.max_steps
        reward = float(self._rules.rewards(solved)[0])
        return self._rules.observe(self._state)[0], reward, terminated, truncated, {}

    def render(self) -> str | None:
        """The net, as str(cube) draws it, for render_mode "ansi"."""
        if self.render_mode != "ansi":
            return None
        return str(toolkit.to_cubes(self._state)[0])


class CubeVectorEnv(gymnasium.vector.VectorEnv[Observation, NDArray[np.int64], NDArray[Any]]):
    """``num_envs`` cubes as one (num_envs, 6) array, stepped together by
    step_batch; the other settings as for CubeEnv. Autoreset: next step (an
    env that ended is reset by the step after, which ignores its action and
    gives it reward 0, terminated and truncated False).
    """

    metadata = {"render_modes": [], "autoreset_mode": _NEXT_STEP}

    def __init__(self, num_envs: int, observation: str = "stickers", scramble: int | None = None,
                 reward: str = "step", max_steps: int = 100, moves: Any = toolkit.FACE_TURNS) -> None:
        if isinstance(num_envs, bool) or not isinstance(num_envs, int):
            raise TypeError(f"num_envs must be an int, not {type(num_envs).__name__}")
        if num_envs < 1:
            raise ValueError(f"num_envs must be at least 1, not {num_envs}")
        self._rules = _Rules(observation, scramble, reward, max_steps, moves)
        self.num_envs = num_envs
        self.single_observation_space = self._rules.observation_space
        self.single_action_space = self._rules.action_space
        self.observation_space = batch_space(self.single_observation_space, num_envs)
        self.action_space = batch_space(self.single_action_space, num_envs)
        self._states = np.zeros((num_envs, 6), _WORDS)
        self._streams = np.zeros(num_envs, np.uint64)
        self._streamed = np.zeros(num_envs, bool)
        self._episodes = np.zeros(num_envs, np.uint64)
        self._steps = np.zeros(num_envs, np.int64)
        self._ended = np.zeros(num_envs, bool)

    def reset(self, *, seed: int | None = None,
              options: dict[str, Any] | None = None) -> tuple[Observation, dict[str, Any]]:
        """Starts every env's episode; env i is seeded with seed + i."""
        super().reset(seed=seed)
        for i in range(self.num_envs):
            if seed is not None or not self._streamed[i]:
                generator, _ = seeding.np_random(None if seed is None else seed + i)
                self._streams[i], self._episodes[i] = _stream_of(generator), 0
        self._streamed[:] = True
        self._start(np.ones(self.num_envs, bool), options)
        self._ended[:] = False
        return self._rules.observe(self._states), {}

    def step(self, actions: NDArray[np.int64]) -> tuple[
            Observation, NDArray[np.float64], NDArray[np.bool_], NDArray[np.bool_], dict[str, Any]]:
        """Turns env i's cube by moves[actions[i]], or resets it if it ended
        at the step before."""
        resetting = self._ended
        any_resetting = bool(resetting.any())
        chosen: NDArray[Any] = np.asarray(actions).reshape(self.num_envs)
        if any_resetting:  # their actions are ignored, and may be anything
            chosen = np.where(resetting, 0, chosen)
        toolkit.step_batch(self._states, chosen, self._rules.moves)
        self._steps += 1
        solved = toolkit.solved_mask(self._states)
        rewards = self._rules.rewards(solved)
        truncated = self._steps >= self._rules.max_steps
        if any_resetting:
            solved &= ~resetting
            truncated &= ~resetting
            rewards[resetting] = 0.0
            self._start(resetting, None)
        truncated &= ~solved
        self._ended = solved | truncated
        return self._rules.observe(self._states), rewards, solved, truncated, {}

    def _start(self, which: NDArray[np.bool_], options: dict[str, Any] | None) -> None:
        seeds = self._streams[which] + self._episodes[which]  # wraps modulo 2**64
        self._states[which] = self._rules.starts(seeds, options)
        self._episodes[which] += np.uint64(1)
        self._steps[which] = 0


if ENV_ID not in gymnasium.registry:
    gymnasium.register(ENV_ID, entry_point="zelmo_gym:CubeEnv", vector_entry_point="zelmo_gym:CubeVectorEnv")
