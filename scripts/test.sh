#!/bin/sh
# Installs the dependencies, then builds and runs every test twice: once as
# the game ships, once with AddressSanitizer and UndefinedBehaviorSanitizer.
# Tests that draw get a 1280x720 virtual screen. With --release-only, only
# the first: for a quick check of a fresh machine. Root in another user's
# clone builds and tests as that user (scripts/as-owner.sh).
set -e
cd "$(dirname "$0")/.."
. scripts/as-owner.sh
sh scripts/install-dependencies.sh

run_suite() {
    build_dir=$1
    shift
    as_owner cmake -S . -B "$build_dir" "$@"
    as_owner cmake --build "$build_dir" -j"$(nproc)"
    # Tests that drive the pointer, and the run of the built game, go alone:
    # other windows would take the focus.
    as_owner xvfb-run -a -s "-screen 0 1280x720x24 -noreset" sh -c "
        ctest --test-dir '$build_dir' --output-on-failure -j$(nproc) -LE pointer &&
        ctest --test-dir '$build_dir' --output-on-failure -L pointer"
}

run_suite build -DQUIETMOOR_TESTS=ON
if [ "${1:-}" = --release-only ]; then
    exit 0
fi
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build-sanitize -DQUIETMOOR_TESTS=ON -DQUIETMOOR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
