#!/bin/sh
# Installs the dependencies, builds the game optimised and runs every
# benchmark on a 1280x720 virtual screen. Extra arguments go to Google
# Benchmark (for example --benchmark_filter=DrawnFrame).
set -e
cd "$(dirname "$0")/.."
sh scripts/install-dependencies.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUIETMOOR_TESTS=OFF
cmake --build build-bench -j"$(nproc)" --target quietmoor_benchmarks
xvfb-run -a -s "-screen 0 1280x720x24" build-bench/bench/quietmoor_benchmarks "$@"
