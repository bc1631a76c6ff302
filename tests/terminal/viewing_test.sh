#!/usr/bin/env bash
# KEVRO.EXE through kevro-term: the first page, PgDn, save and print, ESC; an
# unknown switch; a window that shrinks below 80 x 25 and one that starts too small.
source "$(dirname "$0")/tmux_session.sh"
second_page=$(document_line 25)

echo "first page, in colour"
start 80 25 "kevro-term --printer printer.out '$exe'"
await row_shows 0 "$first_page"
await row_shows 24 "ESC:Exit"
grep -q $'\e\\[[39][0-7]m' <(in_tmux capture-pane -p -e -t "$session") || fail "no colours"

echo "PgDn"
press NPage
await row_shows 0 "$second_page"

echo "Alt-F saves into the current folder, Alt-H prints to the printer file"
save
await row_shows 0 "$second_page"
grep -qF -- "$second_page" "$work/KEVRO.TXT" || fail "the saved file lacks line 25"
print
await row_shows 0 "$second_page"
cmp "$work/KEVRO.TXT" "$work/printer.out" || fail "printer output differs from the saved copy"

echo "ESC ends the program with status 0 and gives the terminal back"
press Escape
await_status 0
! shows "$second_page" || fail "the program's screen is still shown"

echo "an unknown switch: what the program wrote stays in view"
start 80 25 "kevro-term '$exe' /x"
await_status 0
await shows "Unknown Parameter."

echo "a window made too small shows a message, then the page again"
start 80 25 "kevro-term '$exe'"
await row_shows 0 "$first_page"
in_tmux resize-window -t "$session" -x 60 -y 20
await row_shows 0 "needs a terminal of at least 80 x 25"
in_tmux resize-window -t "$session" -x 80 -y 25
await row_shows 0 "$first_page"
press Escape
await_status 0

echo "a window too small from the start"
start 60 20 "kevro-term '$exe'"
await_status 2
await shows "needs a terminal of at least 80 x 25; this one is 60 x 20"
