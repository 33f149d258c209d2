#!/bin/sh
# Installs the dependencies, builds the game and starts it in its asset folder.
# Root in another user's clone builds and plays as that user
# (scripts/as-owner.sh).
set -e
cd "$(dirname "$0")/.."
. scripts/as-owner.sh
sh scripts/install-dependencies.sh
as_owner cmake -S . -B build -DQUIETMOOR_TESTS=OFF
as_owner cmake --build build -j"$(nproc)"
cd assets
as_owner exec ../build/quietmoor "$@"
