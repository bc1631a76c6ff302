#!/usr/bin/env bash
# The build, on a copy of the sources: the programs need nothing of the tests,
# no two targets race for a file, and no test is dropped silently.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/source"
tar -c --exclude='./build*' --exclude=./.git . | tar -x -C "$work/source"
cd "$work"

fail() { cat log; echo "FAIL: $*"; exit 1; }
configure() { cmake -G "Unix Makefiles" -S source "$@" >log 2>&1; }

echo "a missing tmux fails the configuration"
mkdir bin
ln -s /usr/bin/* bin
rm bin/tmux
! PATH=$work/bin configure -B no-tmux "-DCMAKE_IGNORE_PATH=/usr/bin;/bin" || fail "it passed"
grep -q tmux log || fail "for another reason"

echo "so does a missing folder of tests"
rm -r source/tests/viewer
! configure -B no-folder || fail "it passed"
grep -q '"viewer"' log || fail "for another reason"

echo "the programs build without the tests and their packages, and without a warning"
rm -r source/tests source/bench
configure -B build -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON || fail "configuration"
cmake --build build -j4 >log 2>&1 || fail "build"
! grep -qi warning log || fail "warnings"
ls build/kevro-term build/kevro-build build/KEVRO.EXE

echo "each generated file has one target that makes it"
grep -rhoE --include=build.make '"Generating .*"' build | sort >log
[ -s log ] && [ -z "$(uniq -d log)" ] || fail "two targets generate one file"
