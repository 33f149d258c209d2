#!/bin/sh
# Plays each level of assets/Game.json uncapped (-fps 1000) beside an empty
# level of a camera and a renderer only, and prints each level's frame time
# and its ratio to the empty frame, and beside them the processor time the
# game and its rasteriser threads spent per frame, which a busy machine
# disturbs less. A level's frames are counted over MEASURE seconds after
# WARMUP seconds of play; the levels take turns, ROUNDS rounds of them, so
# that a noisy machine weighs on all alike, and each figure is the median of
# its rounds. Needs a display (run it under xvfb-run) and Linux's /proc.
# Usage: sh scripts/level-frames.sh path/to/quietmoor
set -e
game=$(realpath "$1")
rounds=${ROUNDS:-3}
warmup=${WARMUP:-3}
measure=${MEASURE:-4}
cd "$(dirname "$0")/../assets"
empty=$(realpath ../bench/levels/Empty.json)
levels="$empty $(sed -n 's/.*"File" : "\(.*\)".*/\1/p' Game.json)"
ticksPerSecond=$(getconf CLK_TCK)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A save folder of its own: the default window, and no player's settings.
export USERPROFILE="$work"
# Processor time, user and system, of the process so far, in clock ticks.
ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}
round=1
while [ "$round" -le "$rounds" ]; do
    for level in $levels; do
        "$game" -level "$level" -fps 1000 >"$work/run.log" 2>&1 &
        pid=$!
        sleep "$warmup"
        before=$(grep -c "^Start frame" "$work/run.log" || true)
        ticksBefore=$(ticks "$pid")
        sleep "$measure"
        after=$(grep -c "^Start frame" "$work/run.log" || true)
        ticksAfter=$(ticks "$pid")
        kill "$pid"
        wait "$pid" || true
        echo "$level $before $after $ticksBefore $ticksAfter" >>"$work/frames"
    done
    round=$((round + 1))
done
# Per level, the medians of its rounds' frame and processor times, in the
# order played.
awk -v measure="$measure" -v tick="$ticksPerSecond" -v empty="$empty" '
    {
        name = $1
        if (!(name in count)) order[++levels] = name
        frames = $3 - $2
        n = ++count[name]
        wall[name, n] = frames > 0 ? measure * 1000 / frames : -1
        cpu[name, n] = frames > 0 ? ($5 - $4) * 1000 / tick / frames : -1
    }
    function median(times, name,    n, i, j, t) {
        n = count[name]
        for (i = 1; i <= n; i++) sorted[i] = times[name, i]
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
                t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
            }
        return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    }
    END {
        wallFloor = median(wall, empty)
        cpuFloor = median(cpu, empty)
        printf "%-24s %10s %7s %14s %7s\n", "Level", "Frame", "Ratio", "CPU per frame", "Ratio"
        for (i = 1; i <= levels; i++) {
            name = order[i]
            label = name == empty ? "(empty level)" : name
            frame = median(wall, name)
            spent = median(cpu, name)
            if (frame < 0) printf "%-24s %10s\n", label, "no frames"
            else printf "%-24s %7.2f ms %6.2fx %11.2f ms %6.2fx\n", label, frame, frame / wallFloor, spent, spent / cpuFloor
        }
    }' "$work/frames"
