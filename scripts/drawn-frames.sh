#!/bin/sh
# Draws every drawn-frame benchmark scene the fast way and the plain way
# (QUIETMOOR_PLAIN_FRAME=1), turn about, ROUNDS rounds, and prints per scene
# the medians of its rounds' wall and processor times per frame both ways and
# the fast frame's ratio to the plain one: below 1 where the speed-ups pay.
# Needs a display (run it under xvfb-run).
# Usage: sh scripts/drawn-frames.sh path/to/quietmoor_benchmarks
set -e
benchmarks=$(realpath "$1")
rounds=${ROUNDS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
round=1
while [ "$round" -le "$rounds" ]; do
    for plain in 0 1; do
        QUIETMOOR_PLAIN_FRAME=$plain "$benchmarks" --benchmark_filter='DrawnFrame(SpritesAndLights|LevelShaped)' \
            --benchmark_format=csv 2>/dev/null |
            awk -F, -v plain="$plain" '/^"DrawnFrame/ { gsub(/"/, "", $1); print $1, plain, $3, $4 }' >>"$work/times"
    done
    round=$((round + 1))
done
# The median of one scene's times: field of the lines drawn plain or not.
median() {
    awk -v scene="$1" -v plain="$2" -v field="$3" '$1 == scene && $2 == plain { print $field }' "$work/times" |
        sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
printf "%-50s %19s %19s %15s\n" "Scene (ms per frame)" "Fast wall / CPU" "Plain wall / CPU" "Fast / plain"
for scene in $(awk '!seen[$1]++ { print $1 }' "$work/times"); do
    fastWall=$(median "$scene" 0 3)
    fastCpu=$(median "$scene" 0 4)
    plainWall=$(median "$scene" 1 3)
    plainCpu=$(median "$scene" 1 4)
    awk -v s="$scene" -v fw="$fastWall" -v fc="$fastCpu" -v pw="$plainWall" -v pc="$plainCpu" 'BEGIN {
        printf "%-50s %8.1f / %8.1f %8.1f / %8.1f %6.2f / %6.2f\n", s, fw, fc, pw, pc, fw / pw, fc / pc }'
done
