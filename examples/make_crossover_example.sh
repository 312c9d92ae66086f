#!/bin/sh
# Makes the crossover example from scratch: the two driver models, then one
# project per way (LR4 at 2 kHz, linear phase, 4096 taps at 48 kHz), with
# kelvo-cli built at build/release (or the path in KELVO_CLI). Run from the
# repository's root.
set -e
cli=${KELVO_CLI:-build/release/cli/kelvo-cli}
python3 examples/make_crossover_example.py
for way in woofer tweeter; do
    "$cli" import "examples/crossover_$way.txt" "examples/crossover_$way.firProj" --level 80
done
common="--target-magnitude flat --target-phase zero --boost 12 --cut 24 --edge 1"
"$cli" target examples/crossover_woofer.firProj $common --low-pass 2000:lr:4
"$cli" target examples/crossover_tweeter.firProj $common --high-pass 2000:lr:4
# The projects keep the measurement's path relative to the repository.
for way in woofer tweeter; do
    sed -i "s|\"fileName\": \".*crossover_$way.txt\"|\"fileName\": \"examples/crossover_$way.txt\"|" "examples/crossover_$way.firProj"
done
