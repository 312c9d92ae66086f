#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them; arguments go to every
# benchmark executable (for example --benchmark_filter=fft).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKELVO_BUILD_TESTS=OFF -DKELVO_BUILD_BENCH=ON > /dev/null
cmake --build build/bench -j "$(nproc)"

run() {
    for b in build/bench/bench/kelvo_bench_*; do
        [ -x "$b" ] && "$b" "$@"
    done
}
if [ -z "${DISPLAY:-}" ]; then
    export -f run
    xvfb-run -a bash -c 'run "$@"' _ "$@"
else
    run "$@"
fi
