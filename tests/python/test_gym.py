"""The Gymnasium environments: Gymnasium's own checker, the vector env
against as many single envs stepped by Gymnasium's SyncVectorEnv (autoresets
included), the rules of an episode, registration, and bad settings."""

import copy

import gymnasium
import numpy
import pytest
from gymnasium.utils.env_checker import check_env

import zelmo_gym
import zelmo_toolkit as tk

SETTINGS = [dict(observation=o, reward=r) for o in ("stickers", "one_hot") for r in ("step", "sparse")]


@pytest.mark.parametrize("observation", ["stickers", "one_hot"])
@pytest.mark.parametrize("scramble", [None, 4])
def test_gymnasiums_checker_passes(observation, scramble):
    env = gymnasium.make(zelmo_gym.ENV_ID, observation=observation, scramble=scramble, render_mode="ansi")
    check_env(env.unwrapped)


@pytest.mark.parametrize("settings", SETTINGS, ids=lambda s: "-".join(s.values()))
def test_the_vector_env_gives_what_single_envs_give(settings):
    """One-turn scrambles and three-step episodes: some envs solve, the
    others truncate, and both kinds autoreset."""
    count, options = 48, dict(scramble=1, max_steps=3, **settings)
    ours = zelmo_gym.CubeVectorEnv(count, **options)
    theirs = gymnasium.vector.SyncVectorEnv([lambda: zelmo_gym.CubeEnv(**options)] * count)
    for a, b in zip(ours.reset(seed=7), theirs.reset(seed=7)):
        numpy.testing.assert_equal(a, b)
    actions = numpy.random.default_rng(1).integers(0, 18, (12, count))
    ended = 0
    for step in actions:
        for a, b in zip(ours.step(step), theirs.step(step)):
            numpy.testing.assert_equal(a, b)
        ended += int(ours._ended.sum())
    assert ended > count  # every env ended at least once, several solved
    ours.reset(seed=None, options={"scramble": 0})
    theirs.reset(seed=None, options={"scramble": 0})
    for a, b in zip(ours.step(actions[0]), theirs.step(actions[0])):
        numpy.testing.assert_equal(a, b)


def test_an_episode_ends_solved_or_truncated():
    env = zelmo_gym.CubeEnv(scramble=1, reward="sparse", max_steps=2, render_mode="ansi")
    observation, _ = env.reset(seed=3)
    assert observation.shape == (54,) and observation.dtype == numpy.uint8
    outcomes = [copy.deepcopy(env).step(action)[1:4] for action in range(18)]
    assert sorted(outcomes, key=str) == sorted([(1.0, True, False)] + [(0.0, False, False)] * 17, key=str)
    solved, _ = env.reset(options={"scramble": 0})
    numpy.testing.assert_array_equal(solved, numpy.repeat(numpy.arange(6), 9))
    env.step(0)
    assert env.step(0)[1:4] == (0.0, False, True)  # U U: truncated at the second move
    assert "\n" in env.render()


def test_step_rewards_and_one_hot_observations():
    env = zelmo_gym.CubeEnv(observation="one_hot", max_steps=5)
    observation, _ = env.reset(seed=1)
    assert observation.shape == (54, 6)
    _, reward, terminated, truncated, info = env.step(numpy.int64(3))
    assert (reward, terminated, truncated, info) == (-1.0, False, False, {})


def test_make_and_make_vec_give_the_environments():
    for name in (zelmo_gym.ENV_ID, "zelmo_gym:" + zelmo_gym.ENV_ID):
        env = gymnasium.make(name, scramble=2)
        assert isinstance(env.unwrapped, zelmo_gym.CubeEnv)
        envs = gymnasium.make_vec(name, num_envs=3, vectorization_mode="vector_entry_point", observation="one_hot")
        assert isinstance(envs.unwrapped, zelmo_gym.CubeVectorEnv)
        observations, _ = envs.reset(seed=0)
        assert observations.shape == (3, 54, 6) and observations in envs.observation_space
    assert zelmo_gym.CubeVectorEnv.metadata["autoreset_mode"] == gymnasium.vector.AutoresetMode.NEXT_STEP


@pytest.mark.parametrize("make, error, words", [
    (lambda: zelmo_gym.CubeEnv(observation="pixels"), ValueError, "observation must be one of"),
    (lambda: zelmo_gym.CubeEnv(reward="dense"), ValueError, "reward must be one of"),
    (lambda: zelmo_gym.CubeEnv(max_steps=0), ValueError, "max_steps must be at least 1"),
    (lambda: zelmo_gym.CubeEnv(max_steps=1.5), TypeError, "max_steps must be an int"),
    (lambda: zelmo_gym.CubeEnv(scramble=-1), ValueError, "scramble must be at least 0"),
    (lambda: zelmo_gym.CubeEnv(scramble="3"), TypeError, "scramble must be an int or None"),
    (lambda: zelmo_gym.CubeEnv(moves=["U", "Q"]), ValueError, "invalid move name 'Q'"),
    (lambda: zelmo_gym.CubeEnv(render_mode="human"), ValueError, "render_mode"),
    (lambda: zelmo_gym.CubeVectorEnv(0), ValueError, "num_envs must be at least 1"),
    (lambda: zelmo_gym.CubeVectorEnv(True), TypeError, "num_envs must be an int"),
    (lambda: zelmo_gym.CubeEnv().reset(options={"scramble": -2}), ValueError, "options['scramble']"),
])
def test_bad_settings_are_refused(make, error, words):
    with pytest.raises(error, match=words.replace("[", r"\[").replace("]", r"\]")):
        make()


def test_an_action_out_of_range_changes_nothing():
    env = zelmo_gym.CubeEnv(moves=tk.parse("R U"))
    observation, _ = env.reset(seed=5)
    for bad in (2, -1, 0.5):
        with pytest.raises(ValueError, match="action must be an int from 0 to 1"):
            env.step(bad)
    numpy.testing.assert_array_equal(tk._facelet_faces(env._state)[0], observation)
