# Sourced by the tests that run kevro-term in a tmux window, type at it and
# read its screen back. They are called with BUILD-FOLDER DOCUMENT.
set -euo pipefail
unset TMUX
export PATH=$1:$PATH
exe=$1/KEVRO.EXE document=$2
top=$(mktemp -d)

in_tmux() { tmux -S "$top/socket" -f /dev/null "$@"; }
cleanup() { in_tmux kill-server 2>/dev/null || true; rm -rf "$top"; }
trap cleanup EXIT

# A new window of COLUMNS x ROWS runs COMMAND in the empty folder $work. The
# windows before it stay, so that the server stays up.
runs=0
start() {  # COLUMNS ROWS COMMAND
  runs=$((runs + 1))
  session=kevro$runs work=$top/$runs/work status=$top/$runs/status
  mkdir -p "$work"
  in_tmux new-session -d -x "$1" -y "$2" -s "$session" -c "$work" \
    env PATH="$PATH" bash -c "($3); echo \$? >'$status'; sleep 60"
}

press() { in_tmux send-keys -t "$session" "$@"; }
screen() { in_tmux capture-pane -p -J -t "$session"; }
fail() { echo "FAIL: $*"; echo "--- screen ---"; screen || true; exit 1; }

# A text may run on from the end of one row into the next.
shows() { [[ $(screen | tr -d '\n') == *"$1"* ]]; }
row_shows() { [[ $(screen | sed -n "$(($1 + 1))p") == *"$2"* ]]; }

# Repeats a check until it holds, for 10 s at most.
await() {
  for _ in $(seq 200); do "$@" && return; sleep 0.05; done
  fail "never true: $*"
}

await_status() {
  await test -s "$status"
  [ "$(cat "$status")" = "$1" ] || fail "exit status $(cat "$status"), not $1"
}

# Alt-F or Alt-H, and yes to its question.
save() { await row_shows 24 "ESC:Exit"; press M-f; await row_shows 10 "continue?"; press y; }
print() { await row_shows 24 "ESC:Exit"; press M-h; await row_shows 10 "Printer ready?"; press y; }

# Line n of the document, without its line end and leading blanks.
document_line() { sed -n "${1}p" "$document" | tr -d '\r' | sed 's/^[[:space:]]*//'; }
first_page=$(document_line 1)
