#!/usr/bin/env bash
# Sets up, checks the floors of the source tree, builds and runs every test:
# once as a normal build, once with the address and undefined-behaviour
# sanitizers. Each build is configured with all the tests on, whatever an
# earlier configure left in its cache (./scripts/run.sh builds the program
# alone, a developer may have narrowed KELVOR_TEST_ONLY), and a build that
# runs no test fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/check-layers.sh"
jobs="$(nproc)"
for variant in build build-asan; do
  extra=()
  [ "$variant" = build-asan ] && extra=(-DKELVOR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  cmake -S "$root" -B "$root/$variant" -G Ninja -DKELVOR_TESTS=ON -DKELVOR_TEST_ONLY= "${extra[@]}" >/dev/null
  ninja -C "$root/$variant"
  (cd "$root/$variant" && ctest --output-on-failure --no-tests=error -j "$jobs")
done
