#!/usr/bin/env bash
# Sets up, builds and starts KELVOR. The contest's files are written in
# run/ (ignored by git), never among the sources.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DKELVOR_TESTS=OFF >/dev/null
ninja -C "$root/build" kelvor
mkdir -p "$root/run"
cd "$root/run"
exec "$root/build/kelvor" "$@"
