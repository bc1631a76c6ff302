#!/usr/bin/env bash
# Sets up and builds what the viewer needs, then shows the example document in
# this terminal.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build -DBUILD_TESTING=OFF
cmake --build build -j"$(nproc)"
exec build/kevro-term build/KEVRO.EXE
