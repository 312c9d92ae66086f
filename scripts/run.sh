#!/usr/bin/env bash
# Installs what is missing, builds Kelvo (Release) incrementally and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset release > /dev/null
cmake --build --preset release --target Kelvo -j "$(nproc)"
exec build/release/app/Kelvo "$@"
