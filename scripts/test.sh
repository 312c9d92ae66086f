#!/usr/bin/env bash
# Installs what is missing, builds every test with the sanitizers and runs them
# all through CTest. Without a display the tests run on a virtual X server with
# a window manager, as on a desktop: without one the toolkit reports an X error
# for every window-manager property it looks up, thousands of lines that would
# bury a failure in the log.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${KELVO_TEST_ON_VIRTUAL_DISPLAY:-}" ]; then
    bash scripts/deps.sh
    cmake --preset test > /dev/null
    cmake --build --preset test -j "$(nproc)"

    if [ -z "${DISPLAY:-}" ]; then
        export KELVO_TEST_ON_VIRTUAL_DISPLAY=1
        exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
    fi
else
    openbox --sm-disable > /dev/null 2>&1 &
    window_manager=$!
    trap 'kill "$window_manager" 2> /dev/null || true' EXIT
    # openbox announces itself on the root window once it manages windows.
    for _ in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { echo "openbox did not start on $DISPLAY" >&2; exit 1; }
fi

ctest --preset test -j "$(nproc)" "$@"
