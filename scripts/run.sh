#!/usr/bin/env bash
# Installs what is missing, builds Kelvo (Release) incrementally and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKELVO_BUILD_TESTS=OFF > /dev/null
cmake --build build/release --target Kelvo -j "$(nproc)"
exec build/release/app/Kelvo "$@"
