#!/usr/bin/env bash
# Runs KEVRO.EXE through kevro-term in a tmux window, types at it and reads
# the screen back: the first page, PgDn, save and print, ESC; an unknown
# switch; then a window that shrinks below 80 x 25 and one that starts too
# small.
# Usage: tmux_test.sh KEVRO-TERM KEVRO.EXE DOCUMENT
set -euo pipefail
unset TMUX
term=$1 exe=$2 document=$3
socket=kevro-term-test-$$
work=$(mktemp -d)

t() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { t kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

screen() { t capture-pane -p -J -t "$session"; }
fail() { echo "FAIL: $*"; echo "--- screen ---"; screen || true; exit 1; }

# Line n of the document, without its line end and leading blanks.
doc_line() { sed -n "${1}p" "$document" | tr -d '\r' | sed 's/^[[:space:]]*//'; }
row() { screen | sed -n "$(($1 + 1))p"; }

# Bounded waits: 10 s at most.
wait_row() {
  for _ in $(seq 100); do row "$1" | grep -qF -- "$2" && return 0; sleep 0.1; done
  fail "row $1 never showed '$2'"
}
wait_status() {
  for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
  [ "$(cat "$work/status" 2>/dev/null)" = "$1" ] || fail "exit status '$(cat "$work/status" 2>/dev/null)', not $1"
  rm -f "$work/status"
}
saved_file() { find "$work" -maxdepth 1 -type f ! -name status ! -name printer.out | head -1; }
wait_saved() {
  for _ in $(seq 100); do [ -n "$(saved_file)" ] && return 0; sleep 0.1; done
  fail "no file was saved"
}

# Each run gets a new session; the one before is closed after, so the
# server stays up.
runs=0 session=
start() {  # columns rows [program arguments]
  local before=$session columns=$1 rows=$2
  shift 2
  runs=$((runs + 1)) session=kevro$runs
  t new-session -d -x "$columns" -y "$rows" -s "$session" \
    "cd '$work' && '$term' --printer '$work/printer.out' '$exe' $*; echo \$? > '$work/status'; sleep 60"
  [ -z "$before" ] || t kill-session -t "$before"
}

first=$(doc_line 1) second_page=$(doc_line 25)

echo "first page, in colour"
start 80 25
wait_row 0 "$first"
[ -n "$(row 24 | tr -d ' ')" ] || fail "no bottom bar"
t capture-pane -p -e -t "$session" | grep -q $'\e\\[[39][0-7]m' || fail "no colours"

echo "PgDn"
t send-keys -t "$session" NPage
wait_row 0 "$second_page"

echo "Alt-F saves into the current directory, Alt-H prints to the printer file"
t send-keys -t "$session" M-f
sleep 0.5
t send-keys -t "$session" y
wait_saved
grep -qF -- "$second_page" "$(saved_file)" || fail "the saved file lacks line 25"
wait_row 0 "$second_page"
t send-keys -t "$session" M-h
sleep 0.5
t send-keys -t "$session" y
wait_row 0 "$second_page"
cmp -s "$(saved_file)" "$work/printer.out" || fail "printer output differs from the saved copy"

echo "ESC ends the program with status 0 and gives the terminal back"
t send-keys -t "$session" Escape
wait_status 0
screen | grep -qF -- "$second_page" && fail "the program's screen is still shown"

echo "an unknown switch: what the program wrote stays in view"
start 80 25 /x
wait_status 0
screen | grep -qF "Unknown Parameter." || fail "the program's last words are gone"

echo "a window made too small shows a message, then the page again"
start 80 25
wait_row 0 "$first"
t resize-window -t "$session" -x 60 -y 20
wait_row 0 "needs a terminal of at least 80 x 25"
t resize-window -t "$session" -x 80 -y 25
wait_row 0 "$first"
t send-keys -t "$session" Escape
wait_status 0

echo "a window too small from the start"
start 60 20
wait_status 2
screen | grep -qF "needs a terminal of at least 80 x 25; this one is 60 x 20" ||
  fail "no size message"
echo "PASS"
