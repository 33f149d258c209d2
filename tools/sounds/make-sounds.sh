#!/bin/sh
# Makes every sound of the game from nothing but sox's synthesiser and
# writes them as Ogg Vorbis files into assets/sounds/. sox runs with fixed
# random numbers, so each run writes the same files. Needs sox (Debian:
# apt-get install sox); the game itself never runs it.
#
#   sh tools/sounds/make-sounds.sh
set -e
cd "$(dirname "$0")/../.."
OUT=assets/sounds
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
RATE=44100

# sox with repeatable random numbers and no dither, quietly.
s() { sox -R -D -q "$@"; }

# tone FILE SECONDS SYNTH-ARGUMENTS... [EFFECTS...]: a mono synthesised sound.
tone() {
    file=$1 seconds=$2
    shift 2
    s -n -r $RATE -c 1 "$file" synth "$seconds" "$@"
}

silence() { s -n -r $RATE -c 1 "$1" trim 0 "$2"; }

# fit FILE SECONDS: pads or cuts a sound to exactly that length.
fit() {
    s "$1" "$WORK/padded.wav" pad 0 "$2"
    s "$WORK/padded.wav" "$1" trim 0 "$2"
}

# Voices for sequences: VOICE FILE SECONDS NOTE, NOTE a note name or a
# frequency.
pluck() { tone "$1" "$2" pluck "$3" fade 0 "$2" 0.05; }
bell() { tone "$1" "$2" sine "$3" fade p 0.005 "$2" "$2"; }
# Sweeps (NOTE is like 400-365) for calls and effects.
hoot() { tone "$1" "$2" sine "$3" fade h 0.05 "$2" 0.25; }
drip() { tone "$1" "$2" sine "$3" fade 0 "$2" 0.08 echo 0.8 0.7 120 0.4 250 0.2; }
bloop() { tone "$1" "$2" sine "$3" tremolo 30 30 fade 0.005 "$2" 0.05; }
alarm() { tone "$1" "$2" square "$3" lowpass 3000 fade 0.005 "$2" 0.05; }
chirp() { tone "$1" "$2" sine "$3" fade 0.005 "$2" 0.1; }
# A soft chord of sines that swells in and out; NOTE is like A3_C4_E4.
pad() {
    chordfile=$1 chordlength=$2
    voices=""
    for note in $(echo "$3" | tr _ ' '); do
        tone "$WORK/pad-$note.wav" "$chordlength" sine "$note" fade h 1 "$chordlength" 1.5
        voices="$voices $WORK/pad-$note.wav"
    done
    s -m $voices "$chordfile"
}

# sequence FILE VOICE "NOTE:SECONDS ...": one VOICE note after another; the
# note r is a rest.
sequence() {
    seqfile=$1 voice=$2 count=0 parts=""
    for item in $3; do
        count=$((count + 1))
        part="$seqfile.$count.wav"
        if [ "${item%:*}" = r ]; then
            silence "$part" "${item#*:}"
        else
            $voice "$part" "${item#*:}" "${item%:*}"
        fi
        parts="$parts $part"
    done
    s $parts "$seqfile"
}

# loop FILE SECONDS EFFECTS...: applies echoing effects to a loop so that its
# tails run on into its own beginning: the effects run over two rounds and the
# second is kept.
loop() {
    loopfile=$1 seconds=$2
    shift 2
    s "$loopfile" "$loopfile" "$WORK/twice.wav" gain -10 "$@"
    s "$WORK/twice.wav" "$loopfile" trim "$seconds" "$seconds"
}

# ogg SOURCE NAME PEAK-DB QUALITY: normalises and encodes one sound.
ogg() {
    s "$1" -C "$4" "$OUT/$2.ogg" gain -n "$3"
}

stereo() { s "$1" "$WORK/stereo.wav" remix 1 1 && mv "$WORK/stereo.wav" "$1"; }

# music NAME CHORDS TUNE BASS VOICE: a 16-second loop of swelling chords, a
# tune in VOICE and a plucked bass, with room around them.
music() {
    sequence "$WORK/$1-pad.wav" pad "$2"
    sequence "$WORK/$1-tune.wav" "$5" "$3"
    sequence "$WORK/$1-bass.wav" pluck "$4"
    s -m -v 0.3 "$WORK/$1-pad.wav" -v 0.4 "$WORK/$1-tune.wav" -v 0.3 "$WORK/$1-bass.wav" "$WORK/$1.wav"
    stereo "$WORK/$1.wav"
    loop "$WORK/$1.wav" 16 reverb 60 40 90 100 20
    ogg "$WORK/$1.wav" "$1" -9 1
}

# --- Music: Background loops -------------------------------------------------

music music_title \
    "A3_C4_E4:4 F3_A3_C4:4 G3_C4_E4:4 G3_B3_D4:4" \
    "E5:1 C5:0.5 D5:0.5 E5:1 A4:1 C5:1 A4:0.5 C5:0.5 D5:1.5 r:0.5
     E5:1 G5:0.5 E5:0.5 D5:1 C5:1 D5:1 B4:0.5 A4:0.5 G4:1.5 r:0.5" \
    "A2:2 A2:2 F2:2 F2:2 C3:2 C3:2 G2:2 G2:2" pluck

music music_moor01 \
    "D3_F3_A3:4 A#2_D3_F3:4 G2_A#2_D3:4 A2_C#3_E3:4" \
    "A4:1.5 F4:0.5 D5:2 r:1 D5:0.5 C5:0.5 A#4:2 G4:1.5 A#4:0.5 D5:2 C#5:1 E5:1 A4:2" \
    "D2:4 A#1:4 G1:4 A1:4" bell

music music_finale01 \
    "C4_E4_G4:4 B3_D4_G4:4 A3_C4_E4:4 A3_C4_F4:4" \
    "C5:0.5 E5:0.5 G5:0.5 C6:0.5 G5:0.5 E5:0.5 C5:0.5 E5:0.5
     B4:0.5 D5:0.5 G5:0.5 B5:0.5 G5:0.5 D5:0.5 B4:0.5 D5:0.5
     A4:0.5 C5:0.5 E5:0.5 A5:0.5 E5:0.5 C5:0.5 A4:0.5 C5:0.5
     A4:0.5 C5:0.5 F5:0.5 A5:0.5 F5:0.5 C5:0.5 A4:0.5 C5:0.5" \
    "C3:2 C3:2 G2:2 G2:2 A2:2 A2:2 F2:2 F2:2" pluck

# --- Ambience: Background loops of 12 seconds ----------------------------------
# Every swell and tone repeats a whole number of times in a loop, so the loop
# has no seam.

tone "$WORK/gusts.wav" 12 brownnoise lowpass 500 tremolo 0.25 70
tone "$WORK/howl.wav" 12 pinknoise bandpass 900 600h tremolo 0.5 80
tone "$WORK/whistle.wav" 12 sine 520 tremolo 0.25 90
s -m -v 0.6 "$WORK/gusts.wav" -v 0.35 "$WORK/howl.wav" -v 0.05 "$WORK/whistle.wav" "$WORK/wind.wav"
stereo "$WORK/wind.wav"
loop "$WORK/wind.wav" 12 reverb 50 50 100 100
ogg "$WORK/wind.wav" ambience_wind01 -12 0

tone "$WORK/night.wav" 12 brownnoise lowpass 300 tremolo 0.25 40
tone "$WORK/chirp.wav" 0.12 sine 4600 tremolo 30 100 fade 0.01 0.12 0.02
silence "$WORK/chirp-gap.wav" 0.38
s "$WORK/chirp.wav" "$WORK/chirp-gap.wav" "$WORK/crickets.wav" repeat 23 tremolo 0.25 60
tone "$WORK/chirp2.wav" 0.1 sine 4200 tremolo 25 100 fade 0.01 0.1 0.02
silence "$WORK/chirp2-gap.wav" 0.7
s "$WORK/chirp2-gap.wav" "$WORK/chirp2.wav" "$WORK/chirp2-gap.wav" "$WORK/crickets2.wav" repeat 7 tremolo 0.5 50
sequence "$WORK/hoots.wav" hoot "r:5 400-365:0.4 r:0.2 395-355:0.7"
fit "$WORK/hoots.wav" 12
s -m -v 0.8 "$WORK/night.wav" -v 0.05 "$WORK/crickets.wav" -v 0.04 "$WORK/crickets2.wav" \
    -v 0.5 "$WORK/hoots.wav" "$WORK/forest.wav"
stereo "$WORK/forest.wav"
loop "$WORK/forest.wav" 12 reverb 40 60 100 100
ogg "$WORK/forest.wav" ambience_forest_night01 -12 0

tone "$WORK/rumble.wav" 12 brownnoise lowpass 150 tremolo 0.5 30
tone "$WORK/drone.wav" 12 sine 55 tremolo 0.25 30
sequence "$WORK/drips.wav" drip "r:1.5 1800-900:0.1 r:3.2 2100-1000:0.1 r:2.5 1700-850:0.1 r:1.9 2000-950:0.1"
fit "$WORK/drips.wav" 12
s -m -v 0.5 "$WORK/rumble.wav" -v 0.2 "$WORK/drone.wav" -v 0.3 "$WORK/drips.wav" "$WORK/cave.wav"
stereo "$WORK/cave.wav"
loop "$WORK/cave.wav" 12 reverb 80 30 100 100 40
ogg "$WORK/cave.wav" ambience_cave01 -12 0

# --- Effects: one-shots --------------------------------------------------------

tone "$WORK/jump.wav" 0.15 sine 280-620 fade 0.005 0.15 0.1
ogg "$WORK/jump.wav" character_fox_jump01 -6 0

tone "$WORK/thud.wav" 0.12 brownnoise lowpass 250 fade 0.003 0.12 0.11
tone "$WORK/thump.wav" 0.12 sine 90-50 fade 0.003 0.12 0.1
s -m "$WORK/thud.wav" "$WORK/thump.wav" "$WORK/land.wav"
ogg "$WORK/land.wav" character_fox_land01 -6 0

tone "$WORK/step.wav" 0.05 pinknoise lowpass 1500 fade 0.002 0.05 0.045
ogg "$WORK/step.wav" character_fox_step01 -12 0

tone "$WORK/swish.wav" 0.35 pinknoise highpass 800 fade q 0.12 0.35 0.22
tone "$WORK/swing.wav" 0.35 sine 250-700 fade q 0.05 0.35 0.25
s -m -v 1 "$WORK/swish.wav" -v 0.4 "$WORK/swing.wav" "$WORK/throw.wav"
ogg "$WORK/throw.wav" character_fox_throw_item01 -6 0

tone "$WORK/fall.wav" 1.4 sine 660-180 tremolo 6 40 fade 0.02 1.4 0.8
tone "$WORK/sigh.wav" 1.4 triangle 220-110 fade 0.05 1.4 1
s -m -v 0.6 "$WORK/fall.wav" -v 0.3 "$WORK/sigh.wav" "$WORK/death.wav" pad 0 0.8 gain -6 reverb 50
ogg "$WORK/death.wav" character_fox_death01 -5 0

sequence "$WORK/balloon.wav" bloop "400-900:0.12 600-1500:0.22"
ogg "$WORK/balloon.wav" item_balloon_pickup01 -6 0

pluck "$WORK/clink.wav" 0.5 E6
tone "$WORK/crackle.wav" 0.5 whitenoise vol 0.5 highpass 2000 tremolo 37 90 fade 0 0.5 0.45
s -m -v 0.7 "$WORK/clink.wav" -v 0.2 "$WORK/crackle.wav" "$WORK/jar.wav"
ogg "$WORK/jar.wav" item_jar_pickup01 -6 0

tone "$WORK/fwoosh.wav" 0.9 brownnoise lowpass 900 fade q 0.25 0.9 0.6
sequence "$WORK/chime.wav" pluck "C5:0.15 E5:0.15 G5:0.15 C6:0.6"
s -m -v 0.5 "$WORK/fwoosh.wav" -v 0.4 "$WORK/chime.wav" "$WORK/ignite.wav" pad 0 0.6 gain -6 reverb 40
ogg "$WORK/ignite.wav" event_checkpoint_ignite01 -5 0

sequence "$WORK/alert.wav" alarm "620-880:0.2 620-880:0.2"
ogg "$WORK/alert.wav" enemy_watcher_alert01 -8 0

sequence "$WORK/happy.wav" chirp "660:0.15 880:0.25"
ogg "$WORK/happy.wav" enemy_watcher_happy01 -8 0

tone "$WORK/screech.wav" 0.5 sawtooth 1500-800 tremolo 11 60 lowpass 2500 fade 0.01 0.5 0.3
ogg "$WORK/screech.wav" enemy_owl_alert01 -8 0

sequence "$WORK/hoothoot.wav" hoot "420-390:0.3 r:0.12 400-360:0.5"
s "$WORK/hoothoot.wav" "$WORK/owl.wav" pad 0 0.5 gain -6 reverb 40
ogg "$WORK/owl.wav" enemy_owl_happy01 -8 0

# --- Effects that loop until the game stops them --------------------------------
# The rumble under the second finale, which stops it.

tone "$WORK/quake-low.wav" 6 brownnoise lowpass 120 tremolo 1.5 50
tone "$WORK/quake-tone.wav" 6 sine 41 tremolo 0.5 40
tone "$WORK/quake-crumble.wav" 6 pinknoise bandpass 300 200h tremolo 3 80
s -m -v 0.5 "$WORK/quake-low.wav" -v 0.3 "$WORK/quake-tone.wav" -v 0.2 "$WORK/quake-crumble.wav" "$WORK/quake.wav"
ogg "$WORK/quake.wav" event_earthquake_rumble01 -5 0
# The quake that the first finale sets off once: the rumble swelling up and
# dying away.
s "$WORK/quake.wav" "$WORK/quake-once.wav" fade q 0.4 6 3
ogg "$WORK/quake-once.wav" event_earthquake_cave01 -4 0

for frequency in 220 221 330.5 440.75; do
    tone "$WORK/shimmer-$frequency.wav" 4 sine "$frequency"
done
s -m "$WORK"/shimmer-*.wav "$WORK/transform.wav" tremolo 0.5 30
ogg "$WORK/transform.wav" event_transform_mode01 -14 0

tone "$WORK/stretch-low.wav" 2 sine 300
tone "$WORK/stretch-high.wav" 2 sine 451
s -m "$WORK/stretch-low.wav" "$WORK/stretch-high.wav" "$WORK/stretch.wav" tremolo 8 60
ogg "$WORK/stretch.wav" event_transform_scale01 -12 0

# --- Menus: one-shots -------------------------------------------------------------

tone "$WORK/tick.wav" 0.05 sine 1320 fade 0.002 0.05 0.045
ogg "$WORK/tick.wav" menu_move01 -14 0

sequence "$WORK/select.wav" pluck "C6:0.1 G6:0.35"
ogg "$WORK/select.wav" menu_select01 -10 0
