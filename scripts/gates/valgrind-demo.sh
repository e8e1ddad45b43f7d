#!/usr/bin/env bash
# cube_demo under valgrind: no memory error, no definitely lost block.
#
#   scripts/gates/valgrind-demo.sh [VENV_BIN]
source "$(dirname "${BASH_SOURCE[0]}")/_lib.sh"

dir=build-valgrind
command -v valgrind >/dev/null || die "valgrind is not on PATH (Debian: apt-get install valgrind)"

say "configuring $dir"
configure "$dir" -DZELMO_BUILD_DEMO=ON
say "building"
build "$dir" cube_demo

say "running cube_demo under valgrind"
valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
  --quiet "$dir/demo/cube_demo" >"$dir/cube_demo.out" ||
  die "valgrind or cube_demo failed (exit status $?)"
passed
