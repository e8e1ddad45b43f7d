"""What the browser gate checks, in headless Chromium through Selenium.

    PYTHONPATH=build/binding python scripts/gates/browser_check.py CHROMIUM CHROMEDRIVER PAGE_DIR

- Pictures: for each view, one page of random cubes' SVGs side by side (a
  mask on some); in its screenshot the pixel at each sticker's centre is the
  sticker's fill.
- The player, for a random cube's solution: its first state, then after
  each press of forward and back (buttons and arrow keys), last, first and
  the slider, the marked move and every sticker's fill are those of the
  cube after that many moves.
- Text of the caller's in the player's title and algorithm, markup that
  would fetch and run things, shows as text.
- No page makes a network request (the browser's performance log sees the
  page's own file alone) or logs an error.
Prints how long the player page took to open, and its size.
"""

import io
import json
import pathlib
import sys
import time

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import zelmo_toolkit as toolkit

# The tests' reading of a picture's stickers.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "python"))
from support import sticker_centres  # noqa: E402

HEX = {"W": "#ffffff", "R": "#b71234", "G": "#009b48", "Y": "#ffd500", "O": "#ff5800", "B": "#0046ad"}
GREY = "#808080"
PLACES = [face + str(i) for face in "URFDLB" for i in range(9)]
PICTURE = 160
COLUMNS = 6
CUBES_PER_VIEW = 24
VIEWPORT = (COLUMNS * PICTURE, CUBES_PER_VIEW // COLUMNS * PICTURE)


def browser(chromium, chromedriver):
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                     "--force-color-profile=srgb", "--force-device-scale-factor=1",
                     "--disable-background-networking", "--disable-component-update", "--no-first-run",
                     f"--window-size={VIEWPORT[0]},{VIEWPORT[1]}"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver = webdriver.Chrome(options=options, service=Service(executable_path=chromedriver))
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": VIEWPORT[0], "height": VIEWPORT[1], "deviceScaleFactor": 1, "mobile": False})
    return driver


def requests_and_errors(driver):
    """The URLs requested since the last call, and the browser's errors."""
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    errors = [entry["message"] for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]
    return urls, errors


def open_page(driver, path, text):
    path.write_text(text, encoding="utf-8")
    requests_and_errors(driver)  # forget what came before
    start = time.perf_counter()
    driver.get(path.resolve().as_uri())
    seconds = time.perf_counter() - start
    urls, errors = requests_and_errors(driver)
    assert urls == [path.resolve().as_uri()], f"{path.name} requested {urls}"
    assert not errors, f"{path.name} logged {errors}"
    return seconds


def check_pictures(driver, folder):
    for number, view in enumerate(("cube", "net", "top")):
        pictures = []
        for i in range(CUBES_PER_VIEW):
            mask = (None, "f2l", "oll", "cross")[i % 4]
            cube = toolkit.random_cube(1000 * number + i)
            svg = toolkit.svg(cube, view=view, size=PICTURE, mask=mask)
            left, top = i % COLUMNS * PICTURE, i // COLUMNS * PICTURE
            pictures.append((cube, mask, svg, left, top))
        body = "".join(f'<div style="position:absolute;left:{left}px;top:{top}px">{svg}</div>'
                       for _, _, svg, left, top in pictures)
        open_page(driver, folder / f"{view}.html",
                  f'<!DOCTYPE html><html><head><meta charset="utf-8"/></head>'
                  f'<body style="margin:0;background:#fff">{body}</body></html>')
        shot = Image.open(io.BytesIO(driver.get_screenshot_as_png())).convert("RGB")
        checked = 0
        for cube, mask, svg, left, top in pictures:
            colours = toolkit.to_colors(cube)
            for place, fill, x, y in sticker_centres(svg):
                want = fill
                assert fill in (HEX[colours[PLACES.index(place)]], GREY), (view, place, fill)
                got = "#%02x%02x%02x" % shot.getpixel((int(left + x), int(top + y)))
                close = all(abs(int(got[k:k + 2], 16) - int(want[k:k + 2], 16)) <= 3 for k in (1, 3, 5))
                assert close, f"{view} view, mask {mask}: {place} is {got} on screen, not {want}"
                checked += 1
        print(f"browser: {view} view, {len(pictures)} cubes, {checked} stickers as drawn")


def shown_state(driver):
    """{place: fill} of the player's stickers, and the marked moves."""
    fills = driver.execute_script(
        "return Array.from(document.querySelectorAll('[data-sticker]'),"
        " e => [e.getAttribute('data-sticker'), e.getAttribute('fill')]);")
    marked = driver.execute_script(
        "return Array.from(document.querySelectorAll('.moves li'), (e, i) => [i, e.getAttribute('aria-current')])"
        ".filter(p => p[1] !== null);")
    return dict(fills), marked


def expected_state(cube, moves, step):
    state = toolkit.apply(cube, moves[:step])
    colours = toolkit.to_colors(state)
    fills = {p: HEX[colours[i]] for i, p in enumerate(PLACES) if p[0] in "UFR"}
    return fills, ([[step - 1, "step"]] if step else [])


def check_player(driver, folder):
    cube = toolkit.random_cube(2027)
    moves = toolkit.solve(cube)
    page = toolkit.html_player(cube, moves)
    seconds = open_page(driver, folder / "player.html", page)
    print(f"browser: the player page of a {len(moves)}-move solution, {len(page.encode())} bytes, "
          f"opened in {seconds * 1000:.0f} ms")
    buttons = {b.get_attribute("aria-label"): b for b in driver.find_elements(By.TAG_NAME, "button")}
    body = driver.find_element(By.TAG_NAME, "body")
    slider = driver.find_element(By.CSS_SELECTOR, "input[type=range]")
    last = len(moves)
    steps = [
        (lambda: None, 0),
        (lambda: buttons["forward"].click(), 1),
        (lambda: buttons["forward"].click(), 2),
        (lambda: body.send_keys(Keys.ARROW_RIGHT), 3),
        (lambda: body.send_keys(Keys.ARROW_LEFT), 2),
        (lambda: buttons["back"].click(), 1),
        (lambda: body.send_keys(Keys.ARROW_LEFT), 0),
        (lambda: buttons["back"].click(), 0),
        (lambda: buttons["last"].click(), last),
        (lambda: buttons["forward"].click(), last),
        (lambda: body.send_keys(Keys.ARROW_LEFT), last - 1),
        (lambda: buttons["first"].click(), 0),
        (lambda: driver.execute_script(
            "arguments[0].value = '7'; arguments[0].dispatchEvent(new Event('input'));", slider), 7),
        (lambda: body.send_keys(Keys.ARROW_RIGHT), 8),
    ]
    for number, (act, step) in enumerate(steps):
        act()
        assert shown_state(driver) == expected_state(cube, moves, step), f"step {number} of the check: not {step}"
        assert slider.get_attribute("value") == str(step)
    _, errors = requests_and_errors(driver)
    assert not errors, errors
    print(f"browser: the player stepped {len(steps)} times by buttons, keys and slider, as apply turns")


def check_escaping(driver, folder):
    title = "<img src=\"http://127.0.0.1:9/t.png\"><script>document.title='x'</script> & \"T\""
    algorithm = "R U // <img src='http://127.0.0.1:9/a.png' onerror='alert(1)'> &amp;"
    open_page(driver, folder / "escaped.html", toolkit.html_player(toolkit.random_cube(3), algorithm, title=title))
    assert driver.title == title, driver.title
    assert driver.find_element(By.TAG_NAME, "h1").text == title
    assert driver.find_element(By.CSS_SELECTOR, "p.algorithm").text == algorithm
    assert not driver.find_elements(By.CSS_SELECTOR, "img")
    print("browser: the caller's markup showed as text and fetched nothing")


def main(chromium, chromedriver, folder):
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    driver = browser(chromium, chromedriver)
    try:
        check_pictures(driver, folder)
        check_player(driver, folder)
        check_escaping(driver, folder)
    finally:
        driver.quit()


if __name__ == "__main__":
    main(*sys.argv[1:])
