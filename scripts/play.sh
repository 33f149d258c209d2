#!/bin/sh
# Installs the dependencies, builds the game and starts it in its asset folder.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-dependencies.sh
cmake -S . -B build -DQUIETMOOR_TESTS=OFF
cmake --build build -j"$(nproc)"
cd assets
exec ../build/quietmoor "$@"
