#!/bin/sh
# Fuzzes every reader of outside data, and the play of levels, for SECONDS
# seconds each (default 600), all at once, under a virtual display. Seeds
# come from fuzz/cases/<reader>/; an input that crashes a reader is saved
# there, so the test suite replays it from then on. Run as root on a fresh
# Debian machine. With --check-seeds it only checks that every seed fits the
# input limit, as every run first does.
set -e
cd "$(dirname "$0")/.."
readers="level blueprint gamefile windowconfig mesh meshanimation font picture soundbank soundfile levelplay"
# The fuzzer cuts every input to this many bytes, the seeds too, and a level
# cut short never parses: the limit stays well above the largest shipped file
# (a mesh of 255 KiB; the levels are under 100 KB).
max_len=524288
# The longest play of one input took 41 s on a loaded machine.
timeout=600

# Fails, naming each, when a file in the folders given is longer than the
# limit, rather than have the fuzzer start from its first bytes.
check_seeds() {
    too_long=0
    for folder in "$@"; do
        for seed in "$folder"/*; do
            [ -f "$seed" ] || continue
            size=$(wc -c < "$seed")
            if [ "$size" -gt "$max_len" ]; then
                echo "fuzz.sh: $seed is $size bytes, more than the input limit of $max_len: raise max_len" >&2
                too_long=1
            fi
        done
    done
    return "$too_long"
}

seeds=""
for reader in $readers; do
    seeds="$seeds fuzz/cases/$reader build-fuzz/corpus/$reader"
done
# One word per folder: no folder name holds a blank.
check_seeds $seeds
if [ "${1:-}" = --check-seeds ]; then
    exit 0
fi

sh scripts/install-dependencies.sh
# The release's own clang and its sanitizer and fuzzer runtimes, by the names
# every release gives them (Debian 12 has clang 14, Debian 13 clang 19).
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends clang libclang-rt-dev
seconds=${1:-600}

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
        -max_total_time="$seconds" -max_len="$max_len" -timeout="$timeout" -rss_limit_mb=4096 -detect_leaks=0 \
        -artifact_prefix="$root/fuzz/cases/$reader/" > "$root/build-fuzz/$reader.log" 2>&1 &
done
wait
for reader in $readers; do
    printf '%s: %s\n' "$reader" "$(grep -E '^#[0-9]+.*DONE|Done [0-9]+ runs' "build-fuzz/$reader.log" | tail -n 1)"
done
