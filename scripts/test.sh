#!/usr/bin/env bash
# Installs what is missing, builds every test with the sanitizers and runs them
# all through CTest, under a virtual X server when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset test > /dev/null
cmake --build --preset test -j "$(nproc)"

ctest_cmd=(ctest --preset test -j "$(nproc)")
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "${ctest_cmd[@]}"
else
    "${ctest_cmd[@]}"
fi
