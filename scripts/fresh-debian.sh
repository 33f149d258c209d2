#!/bin/sh
# Tries the README's commands as a new user would: makes a fresh minimal
# Debian of the given release in a chroot (debootstrap --variant=minbase),
# clones this checkout's committed HEAD into it and, as root there, runs
# `sh scripts/test.sh`; with --play also `sh scripts/play.sh -level
# levels/Moor.json` on a 1280x720 virtual screen, counting the frames it
# draws. After the install, the tests and the game run in a network
# namespace of their own, so their virtual screens never meet the machine's
# other X servers. Run as root on Debian, with Debian's archive in reach;
# debootstrap is installed where it is missing.
#
# Usage: sh scripts/fresh-debian.sh [OPTIONS] RELEASE
#   --folder DIR    make the chroot in DIR, which must not exist yet
#                   (default: a new folder under /var/tmp)
#   --keep          keep the chroot afterwards (default: it is removed)
#   --tests WHICH   full (default): both halves of scripts/test.sh;
#                   release: only the release suite; build: only its
#                   install and whole build, no test run; none: nothing;
#                   references: the install and build, then the levels'
#                   frame hashes written anew for that release's Mesa and
#                   copied back into this checkout's
#                   tests/assets/references/ (docs/reference-pictures.md)
#   --play SECONDS  play levels/Moor.json for SECONDS once it draws
#   --cpus N        run everything in the chroot on N processors
#                   (scripts/test.sh builds and tests with that many jobs)
#   --mirror URL    Debian mirror (default: http://deb.debian.org/debian)
# Ends with the status of the first command that failed.
set -eu

folder=""
keep=0
tests=full
play=0
cpus=""
mirror=http://deb.debian.org/debian
while [ $# -gt 1 ]; do
    case $1 in
        --folder) folder=$2; shift 2 ;;
        --keep) keep=1; shift ;;
        --tests) tests=$2; shift 2 ;;
        --play) play=$2; shift 2 ;;
        --cpus) cpus=$2; shift 2 ;;
        --mirror) mirror=$2; shift 2 ;;
        *) break ;;
    esac
done
if [ $# -ne 1 ]; then
    sed -n '/^# Usage/,/^# Ends/p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
release=$1
case $tests in full | release | build | none | references) ;; *) echo "--tests takes full, release, build, none or references" >&2; exit 2 ;; esac

source=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "$folder" ]; then
    folder=$(mktemp -d /var/tmp/quietmoor-"$release".XXXXXX)
elif [ -e "$folder" ]; then
    echo "$folder already exists: give a folder the chroot can be made in" >&2
    exit 2
else
    mkdir -p "$folder"
fi
folder=$(cd "$folder" && pwd)
# mktemp makes it 0700; a Debian root lets every user through, as the tests
# that run as another user need.
chmod 755 "$folder"
project=/root/quietmoor

# What this script binds into the chroot, in the order it binds them.
binds="proc sys dev dev/pts"
mounted=""

# Every process still running with the chroot as its root was started by
# this run (xvfb-run's server, a test's child): end each by its id.
end_leftovers() {
    for link in /proc/[0-9]*/root; do
        if [ "$(readlink "$link" 2>/dev/null)" = "$folder" ]; then
            pid=${link#/proc/}
            kill -KILL "${pid%/root}" 2>/dev/null || true
        fi
    done
}

# Unmounts what was bound, innermost first, whatever way the run ends; the
# chroot is removed only when nothing is mounted in it any more, and only on
# its own file system.
clean_up() {
    status=$?
    trap - EXIT INT TERM
    end_leftovers
    unmounted=1
    for bind in $mounted; do
        umount "$folder/$bind" || umount -l "$folder/$bind" || unmounted=0
    done
    if [ "$keep" = 1 ] || [ "$unmounted" = 0 ]; then
        echo "The chroot stays in $folder"
    else
        rm -rf --one-file-system "$folder"
    fi
    exit "$status"
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# step TEXT: prints what comes next and when, for the log's reader.
step() {
    echo "== $(date +%T) $*"
}

if ! command -v debootstrap >/dev/null; then
    step "Installing debootstrap"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
fi
step "Making a fresh Debian $release in $folder"
debootstrap --variant=minbase "$release" "$folder" "$mirror"
for bind in $binds; do
    mount --bind "/$bind" "$folder/$bind"
    mounted="$bind $mounted"
done
cp /etc/resolv.conf "$folder/etc/resolv.conf"

# Set once the install is done: from then on the chroot's commands run in a
# network namespace of their own (see below).
offline=0

# inside COMMAND: runs a shell command as root in the chroot, in a clean
# environment as a login would give it, on --cpus processors when given.
inside() {
    set -- chroot "$folder" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/sh -c "$1"
    if [ "$offline" = 1 ]; then
        set -- unshare -n "$@"
    fi
    if [ -n "$cpus" ]; then
        set -- taskset -c "0-$((cpus - 1))" "$@"
    fi
    "$@"
}

step "Installing git and ca-certificates"
inside "export DEBIAN_FRONTEND=noninteractive; apt-get update -q && apt-get install -y -q --no-install-recommends git ca-certificates"

step "Cloning $(git -C "$source" rev-parse --short HEAD) into $project"
git -C "$source" bundle create "$folder/root/quietmoor.bundle" HEAD
inside "git clone -q /root/quietmoor.bundle $project && rm /root/quietmoor.bundle"

if [ "$tests" != none ] || [ "$play" != 0 ]; then
    step "sh scripts/install-dependencies.sh"
    inside "cd $project && sh scripts/install-dependencies.sh"
fi
# An X server listens on an abstract socket too, and those are shared by
# every process in a network namespace, chroot or not: a virtual screen that
# `xvfb-run -a` starts in here, seeing only the chroot's /tmp, could take a
# display number that a server outside already holds, and its clients would
# reach that other server. Everything after the install runs in a network
# namespace of its own; the install the scripts start again finds no network,
# warns that it keeps the package lists it has, and finds everything there.
offline=1

case $tests in
    full)
        step "sh scripts/test.sh"
        inside "cd $project && sh scripts/test.sh"
        ;;
    release)
        step "sh scripts/test.sh --release-only"
        inside "cd $project && sh scripts/test.sh --release-only"
        ;;
    build | references)
        step "The build of sh scripts/test.sh"
        inside "cd $project && cmake -S . -B build -DQUIETMOOR_TESTS=ON && cmake --build build -j\$(nproc)"
        ;;
esac
if [ "$tests" = references ]; then
    step "Writing the levels' frame hashes for this release's Mesa"
    inside "cd $project && QUIETMOOR_WRITE_REFERENCES=1 xvfb-run -a -s '-screen 0 1280x720x24 -noreset' \
        ctest --test-dir build --output-on-failure -j\$(nproc) -R LevelPictures"
    cp -R "$folder$project/tests/assets/references/." "$source/tests/assets/references/"
    step "Copied into $source/tests/assets/references/; git status there shows what changed"
fi
step "Tests done"

if [ "$play" != 0 ]; then
    step "sh scripts/play.sh -level levels/Moor.json, for $play s once it draws"
    # A save folder of its own with a windowed Window.cfg (the default is
    # fullscreen). The game ends by SIGTERM, which it takes as a quit.
    cat > "$folder/root/play-moor.sh" <<'PLAY'
set -u
seconds=$1
home=$(mktemp -d)
mkdir -p "$home/Documents/Orlmark/Quietmoor"
printf 'Quietmoor\n1280\n720\n1\n0\n0\n0\n0' > "$home/Documents/Orlmark/Quietmoor/Window.cfg"
log=$home/play.log
USERPROFILE=$home sh scripts/play.sh -level levels/Moor.json > "$log" 2>&1 &
game=$!
# The install and the build come first: wait for the first frame.
until grep -q "Start frame" "$log"; do
    kill -0 "$game" 2>/dev/null || break
    sleep 1
done
sleep "$seconds"
kill -TERM "$game" 2>/dev/null
wait "$game"
status=$?
frames=$(grep -c "Start frame" "$log")
echo "The game drew $frames frames in $seconds s and ended with status $status"
[ "$frames" -gt 0 ] && [ "$status" = 0 ]
PLAY
    inside "cd $project && xvfb-run -a -s '-screen 0 1280x720x24 -noreset' sh /root/play-moor.sh $play"
fi
step "Done"
