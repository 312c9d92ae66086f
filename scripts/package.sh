#!/usr/bin/env bash
# Builds the Debian package of Kelvo: a Release build (build/release) of the
# programs, the manual and the manual page, installed under /usr and packed by
# CPack into build/package/kelvo_VERSION_ARCH.deb, whose path is printed last.
#
#   bash scripts/package.sh
#   BUILD=build/test bash scripts/package.sh   # packs an existing build as it is
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh >&2
build=${BUILD:-build/release}
if [ -z "${BUILD:-}" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVO_BUILD_TESTS=OFF -DKELVO_BUILD_BENCH=OFF \
          -DCMAKE_INSTALL_PREFIX=/usr > /dev/null
else
    cmake -S . -B "$build" -DCMAKE_INSTALL_PREFIX=/usr > /dev/null
fi
cmake --build "$build" -j "$(nproc)" >&2

out=build/package
rm -f "$out"/kelvo_*.deb
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$(pwd)/$out" >&2
ls "$out"/kelvo_*.deb
