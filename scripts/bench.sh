#!/bin/sh
# Installs the dependencies, builds the game optimised and runs every
# benchmark on a 1280x720 virtual screen, then each drawn-frame scene fast
# and plain (scripts/drawn-frames.sh), then plays each shipped level
# uncapped beside an empty level, with every core and again with the software
# rasteriser held to two threads (scripts/level-frames.sh). Extra arguments go
# to Google Benchmark (for example --benchmark_filter=DrawnFrame). Root in
# another user's clone builds and measures as that user (scripts/as-owner.sh).
set -e
cd "$(dirname "$0")/.."
. scripts/as-owner.sh
sh scripts/install-dependencies.sh
as_owner cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUIETMOOR_TESTS=OFF
as_owner cmake --build build-bench -j"$(nproc)" --target quietmoor_benchmarks quietmoor
screen="-screen 0 1280x720x24 -noreset"
as_owner xvfb-run -a -s "$screen" build-bench/bench/quietmoor_benchmarks "$@"
echo "Drawn frames, fast against plain (QUIETMOOR_PLAIN_FRAME=1):"
as_owner xvfb-run -a -s "$screen" sh scripts/drawn-frames.sh build-bench/bench/quietmoor_benchmarks
echo "Shipped levels, every rasteriser thread:"
as_owner xvfb-run -a -s "$screen" sh scripts/level-frames.sh build-bench/quietmoor
echo "Shipped levels, two rasteriser threads (LP_NUM_THREADS=2):"
LP_NUM_THREADS=2 as_owner xvfb-run -a -s "$screen" sh scripts/level-frames.sh build-bench/quietmoor
