#!/usr/bin/env bash
# Every C++ source is as .clang-format has it. To mend a file: clang-format -i FILE
set -euo pipefail
find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run --Werror
