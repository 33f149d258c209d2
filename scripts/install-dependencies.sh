#!/bin/sh
# Installs everything Quietmoor needs to build, run and test, from Debian's
# packages. Run as root.
set -e
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends \
    build-essential cmake pkgconf \
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev libglew-dev libjsoncpp-dev \
    libimgui-dev \
    libgtest-dev libbenchmark-dev fonts-liberation \
    xvfb xauth libgl1-mesa-dri libx11-dev xdotool
