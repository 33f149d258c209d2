#!/usr/bin/env python3
"""Writes the seeds of the level-playing fuzz target into fuzz/cases/levelplay:
every shipped level, and every shipped blueprint placed beside the fox in the
collision test level (with the moor's useful-object and menu level
components), each followed by a zero byte and a script of frames (see
fuzz/ScriptedLevel.h). Levels with a route in tests/assets/routes follow its
first presses at twelve frames a second; the others, and the blueprints, get
one script that presses every key and drags, clicks and moves the pointer at
frame times from the shortest to the longest. Scripts stay short, so a run
takes a fraction of a second. Also writes fuzz/levelplay.dict, every key of
those levels as a word for the fuzzer to insert. Run from anywhere; the
output is the same on every run."""

import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CASES = ROOT / "fuzz" / "cases" / "levelplay"
DICTIONARY = ROOT / "fuzz" / "levelplay.dict"

# The order of ScriptedLevel's event set: nothing, each key down and up, a
# pointer move, left and right buttons down and up.
KEYS = ["a", "d", "w", "e", " ", "Escape", "p", "r", "f", "b", "n", "m"]
MOVE = 1 + 2 * len(KEYS)
LEFT_DOWN, LEFT_UP, RIGHT_DOWN, RIGHT_UP = MOVE + 1, MOVE + 2, MOVE + 3, MOVE + 4
SEED_FRAMES = 80
SIXTIETH, THIRTIETH, TWELFTH, LONGEST, SHORTEST = 13, 30, 82, 255, 0
ROUTE_FRAMES_PER_FRAME = 5


def key(name, down):
    return 1 + 2 * KEYS.index(name) + (0 if down else 1)


def frame(time, event=0, x=128, y=128):
    return bytes([time, event, x, y])


def route_event(words):
    """A route line's key or left button; the pointer's place in the world
    becomes the middle of the window, where the fox stands."""
    if words[0] == "mouse":
        return {"down": LEFT_DOWN, "up": LEFT_UP, "move": MOVE}[words[3]]
    return key(" " if words[0] == "space" else words[0], words[1] == "down")


def route_script(route):
    """The route's presses, five of its frames to one of ours; presses that
    fall on one frame go on the following ones."""
    events = {}
    for line in route.read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        words = line.split()
        wanted = int(words[0]) // ROUTE_FRAMES_PER_FRAME
        while wanted in events:
            wanted += 1
        events[wanted] = route_event(words[1:])
    return b"".join(frame(TWELFTH, events.get(i, 0)) for i in range(SEED_FRAMES))


def busy_script():
    frames = [frame(SIXTIETH, key("d", True))]
    for name in KEYS:
        if name in ("Escape", "n"):
            continue
        frames += [frame(SIXTIETH, key(name, True)), frame(SIXTIETH), frame(SIXTIETH, key(name, False))]
    frames += [frame(SIXTIETH, MOVE, 32, 32), frame(SIXTIETH, LEFT_DOWN, 32, 32), frame(SIXTIETH, MOVE, 40, 30),
               frame(SIXTIETH, MOVE, 48, 28), frame(SIXTIETH, LEFT_UP, 48, 28), frame(SIXTIETH, RIGHT_DOWN, 16, 48),
               frame(SIXTIETH, RIGHT_UP, 16, 48)]
    frames += [frame(time) for time in (SHORTEST, LONGEST, THIRTIETH, LONGEST, SHORTEST)]
    frames += [frame(LONGEST, key("w", True)), frame(LONGEST, key("w", False)), frame(SIXTIETH, key("Escape", True)),
               frame(SIXTIETH, key("Escape", False)), frame(SIXTIETH, key("d", False)), frame(SIXTIETH, key("n", True))]
    frames += [frame(THIRTIETH)] * 20
    return b"".join(frames[:SEED_FRAMES])


def with_blueprint(host, lender, blueprint):
    """The host level, with the lender's useful-object and menu level
    components, and the blueprint's entity one step right of the fox."""
    level = json.loads(host.read_text())
    lent = [c for c in json.loads(lender.read_text())["State"]["LevelComponents"] if "UsefulObject" in c or "Menu" in c]
    level["State"]["LevelComponents"] = lent + level["State"]["LevelComponents"]
    entities = level["State"]["Entities"]
    entity = json.loads(blueprint.read_text())["Entity"]
    entity["ID"] = max(e["Entity"]["ID"] for e in entities) + 1
    fox = next(e["Entity"] for e in entities if e["Entity"]["Name"] == "Player")
    fox_position = next(c["Transform"]["Position"] for c in fox["Components"] if "Transform" in c)
    for component in entity["Components"]:
        if "Transform" in component:
            component["Transform"]["Position"] = {"X": fox_position["X"] + 1.5, "Y": fox_position["Y"]}
    entities.append({"Entity": entity})
    return json.dumps(level, indent="\t", sort_keys=True).encode()


def keys(value, found):
    if isinstance(value, dict):
        for name, inner in value.items():
            found.add(name)
            keys(inner, found)
    elif isinstance(value, list):
        for inner in value:
            keys(inner, found)
    return found


def write_dictionary(levels):
    found = set()
    for level in levels:
        keys(json.loads(level.read_text()), found)
    DICTIONARY.write_text("".join('"\\"%s\\":"\n' % name for name in sorted(found)))


def main():
    CASES.mkdir(parents=True, exist_ok=True)
    for level in sorted((ROOT / "assets" / "levels").iterdir()):
        route = ROOT / "tests" / "assets" / "routes" / (level.stem + ".route")
        script = route_script(route) if route.exists() else busy_script()
        (CASES / ("level-" + level.stem)).write_bytes(level.read_bytes() + b"\0" + script)
    write_dictionary(sorted((ROOT / "assets" / "levels").iterdir()))
    host = ROOT / "assets" / "levels" / "Collision_Test"
    lender = ROOT / "assets" / "levels" / "Moor.json"
    for blueprint in sorted((ROOT / "assets" / "blueprints").iterdir()):
        level = with_blueprint(host, lender, blueprint)
        (CASES / ("blueprint-" + blueprint.name)).write_bytes(level + b"\0" + busy_script())


if __name__ == "__main__":
    main()
