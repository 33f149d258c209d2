#!/bin/sh
# Installs the dependencies, builds the game and takes the README's pictures
# of it on a 1280x720 virtual screen: the title, the first level, another
# level and the pause menu, played with real key presses and clicks from
# xdotool. Writes docs/screenshots/*.png. Run as root on a fresh Debian machine.
set -e
cd "$(dirname "$0")/.."

if [ "$1" != "--on-display" ]; then
    sh scripts/install-dependencies.sh
    cmake -S . -B build -DQUIETMOOR_TESTS=OFF
    cmake --build build -j"$(nproc)" --target quietmoor screenshot
    exec xvfb-run -a -s "-screen 0 1280x720x24 -noreset" sh "$0" --on-display
fi

root=$PWD
pictures=$root/docs/screenshots
mkdir -p "$pictures"
# A save folder of its own with a windowed configuration (the default one is
# fullscreen), so the player's settings are left alone.
home=$(mktemp -d)
trap 'kill "$game" 2>/dev/null; rm -rf "$home"' EXIT
mkdir -p "$home/Documents/Orlmark/Quietmoor"
printf 'Quietmoor\n1280\n720\n1\n0\n0\n0\n0' > "$home/Documents/Orlmark/Quietmoor/Window.cfg"
export USERPROFILE="$home"
log=$home/game.log

# start ARGUMENTS: starts the game in its asset folder, printing into $log.
start() {
    (cd "$root/assets" && exec "$root/build/quietmoor" "$@") > "$log" 2>&1 &
    game=$!
}

# count TEXT: how many lines holding TEXT the game has printed since it started.
count() {
    grep -cF -- "$1" "$log" || true
}

# wait_for TEXT [COUNT]: waits until the game has printed COUNT lines (default
# one) that hold TEXT since it started; two minutes at most.
wait_for() {
    tries=0
    while [ "$(count "$1")" -lt "${2:-1}" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 1200 ] || ! kill -0 "$game" 2>/dev/null; then
            echo "The game never printed \"$1\"" >&2
            exit 1
        fi
        sleep 0.1
    done
}

# frames N: waits until the game has drawn N more frames.
frames() {
    wait_for "Update Renderer" $(($(count "Update Renderer") + $1))
}

shoot() {
    "$root/build/tools/screenshot" "$pictures/$1.png"
    echo "Took $1.png"
}

# key FILE NAME: the player's key NAME ("RightKey") in a level file, as
# xdotool names it.
key() {
    code=$(grep -o "\"$2\" *: *[0-9]*" "$root/assets/$1" | head -n 1 | grep -o '[0-9]*$')
    printf "\\$(printf %o "$code")"
}
walk_key() { key "$1" RightKey; }

# pause: Escape, then waits until the pause menu is up.
pause() {
    pauses=$(count "$pause_menu")
    xdotool key Escape
    wait_for "$pause_menu" $((pauses + 1))
}
pause_menu="Menu added an item: Resume Game"

# Pauses, chooses "Quit Game" and confirms it.
quit_from_pause() {
    pause
    frames 10
    xdotool mousemove 300 677 click 1
    wait_for "QuitConfirm activated."
    frames 5
    xdotool mousemove 300 562 click 1
    wait "$game" || { echo "The game ended with status $?; its last lines:" >&2; tail -n 20 "$log" >&2; exit 1; }
}

first_level=$(sed -n 's/.*"File" *: *"\([^"]*\)".*/\1/p' assets/Game.json | sed -n 1p)
other_level=$(sed -n 's/.*"File" *: *"\([^"]*\)".*/\1/p' assets/Game.json | sed -n 2p)

# The whole game from its start: the logo (skipped), loading, the title with
# "Play" under the pointer, the first level during a walk, the pause menu.
start
wait_for "Start frame"
frames 30
xdotool mousemove 640 360 key Return
wait_for "Menu activated."
xdotool mousemove 300 461
frames 90
shoot title
xdotool click 1
wait_for "Level Update"
xdotool keydown "$(walk_key "$first_level")"
frames 25
shoot level-first
xdotool keyup "$(walk_key "$first_level")"
pause
xdotool mousemove 300 533
frames 60
shoot pause
xdotool key Escape
frames 10
quit_from_pause

# Another level on its own, as it starts.
if [ -n "$other_level" ]; then
    start -level "$other_level"
    wait_for "Level Update"
    xdotool mousemove 640 360
    frames 40
    shoot level-other
    kill "$game"
fi
