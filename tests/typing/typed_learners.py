"""Typed uses of the learners' functions and of zelmo_gym, checked by mypy
--strict (gates "stubs" and "wheels"), never run: the environments are the
Gymnasium types they claim to be."""

from typing import Any

import gymnasium
import numpy
from numpy.typing import NDArray
from typing_extensions import assert_type

import zelmo_gym
import zelmo_toolkit as toolkit

assert_type(toolkit.FACE_TURNS, tuple[str, ...])
states = toolkit.random_states(8, seed=1)
toolkit.step_batch(states, numpy.zeros(8, numpy.uint8), toolkit.FACE_TURNS, threads=2)
walk_states, walk_actions = toolkit.random_walks(2, 3, seed=4, moves="R U F")
inputs = toolkit.one_hot(states, dtype=numpy.float32)
toolkit.step_batch(states)  # type: ignore[call-arg]

env: gymnasium.Env[NDArray[numpy.uint8], numpy.int64] = zelmo_gym.CubeEnv(scramble=3)
observation, info = env.reset(seed=1)
assert_type(observation, NDArray[numpy.uint8])
assert_type(info, dict[str, Any])
envs: gymnasium.vector.VectorEnv[Any, Any, Any] = zelmo_gym.CubeVectorEnv(4, observation="one_hot")
zelmo_gym.CubeEnv(max_steps="5")  # type: ignore[arg-type]
