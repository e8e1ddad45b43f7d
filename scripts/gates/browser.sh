#!/usr/bin/env bash
# The pictures in a real browser: headless Chromium (Debian's chromium and
# chromium-driver, which ./run installs) driven by Selenium renders SVGs of
# random cubes in every view, and each sticker's centre pixel of the
# screenshot must be its colour; the player page steps forward and back by
# its buttons, its slider and the arrow keys, marking the move and showing
# the stickers that apply gives; and no page makes a network request.
#
#   scripts/gates/browser.sh [VENV_BIN]
source "$(dirname "${BASH_SOURCE[0]}")/_lib.sh"

dir=build-browser
build_type=Release
for program in chromium chromedriver; do
  command -v "$program" >/dev/null ||
    die "$program is not on PATH (Debian: apt-get install chromium chromium-driver)"
done
python="${gate_pythons[0]}"
"$python" -c 'import selenium, PIL' 2>/dev/null ||
  die "$python has no selenium and pillow (install requirements-dev.txt)"

say "configuring $dir"
configure "$dir" -DZELMO_BUILD_PYTHON=ON -DPython_EXECUTABLE="$python"
say "building"
build "$dir" zelmo_python_modules

say "checking the pictures and the player in headless Chromium"
PYTHONPATH="$repo_root/$dir/binding" PYTHONDONTWRITEBYTECODE=1 \
  "$python" scripts/gates/browser_check.py "$(command -v chromium)" "$(command -v chromedriver)" "$dir/pages" ||
  die "the browser check failed"
passed
