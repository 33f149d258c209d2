#!/bin/sh
# Fuzzes every reader of outside data, and the play of levels, for SECONDS
# seconds each (default 600), all at once, under a virtual display. Seeds
# come from fuzz/cases/<reader>/; an input that crashes a reader is saved
# there, so the test suite replays it from then on. Run as root on a fresh
# Debian machine.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-dependencies.sh
# The release's own clang and its sanitizer and fuzzer runtimes, by the names
# every release gives them (Debian 12 has clang 14, Debian 13 clang 19).
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends clang libclang-rt-dev
seconds=${1:-600}
readers="level blueprint gamefile windowconfig mesh meshanimation font picture soundbank soundfile levelplay"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQUIETMOOR_FUZZ=ON -DQUIETMOOR_TESTS=OFF
cmake --build build-fuzz -j"$(nproc)"

# The targets work in folders of their own, so every path is absolute. SDL
# and Mesa keep allocations until exit that are not ours: no leak checks.
root=$PWD
for reader in $readers; do
    mkdir -p "$root/build-fuzz/corpus/$reader"
    # A target's dictionary, where it has one, holds the words of its files.
    dictionary=""
    [ -f "fuzz/$reader.dict" ] && dictionary="-dict=$root/fuzz/$reader.dict"
    ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 640x480x24 -noreset" \
        "$root/build-fuzz/fuzz/fuzz_$reader" "$root/build-fuzz/corpus/$reader" "$root/fuzz/cases/$reader" $dictionary \
        -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 -detect_leaks=0 \
        -artifact_prefix="$root/fuzz/cases/$reader/" > "$root/build-fuzz/$reader.log" 2>&1 &
done
wait
for reader in $readers; do
    printf '%s: %s\n' "$reader" "$(grep -E '^#[0-9]+.*DONE|Done [0-9]+ runs' "build-fuzz/$reader.log" | tail -n 1)"
done
