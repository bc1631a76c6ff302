#!/usr/bin/env bash
# Sets up and builds everything, then runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh tests
cmake -S . -B build -DBUILD_TESTING=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure --no-tests=error -j"$(nproc)"
