#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them; arguments go to every
# benchmark executable (for example --benchmark_filter=fft).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${KELVO_BENCH_RUNNING:-}" ]; then
    bash scripts/deps.sh
    cmake --preset bench > /dev/null
    cmake --build --preset bench -j "$(nproc)"

    # The plot benchmarks paint components; without a display, run under a
    # virtual one.
    export KELVO_BENCH_RUNNING=1
    if [ -z "${DISPLAY:-}" ]; then
        exec xvfb-run -a bash "$0" "$@"
    fi
fi

for b in build/bench/bench/kelvo_bench_*; do
    [ -x "$b" ] && "$b" "$@"
done
