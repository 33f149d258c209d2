#!/bin/sh
# Makes the game's pictures, meshes and mesh animations again from the tools
# in tools/ and writes them into assets/. The results are committed, so the
# game never needs this to build or run; run it after changing a tool.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-tools -DQUIETMOOR_TESTS=OFF
cmake --build build-tools -j"$(nproc)" --target artmaker meshmaker levelmaker
mkdir -p assets/images assets/meshes assets/animations
build-tools/tools/artmaker assets/images /usr/share/fonts/truetype/liberation assets/Quietmoor.ico
build-tools/tools/meshmaker assets/meshes assets/animations
mkdir -p assets/blueprints assets/levels
build-tools/tools/levelmaker assets
