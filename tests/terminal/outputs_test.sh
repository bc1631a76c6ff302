#!/usr/bin/env bash
# Files and printouts through kevro-term: none is lost or cut short, and a
# failure reaches both the viewer and the runner's own status.
source "$(dirname "$0")/tmux_session.sh"

hard_copy() { await row_shows 0 "Printer ready?"; press y; }

# The example with a stored name that kevro-build would refuse.
named() {  # NAME
  cp "$exe" named.exe
  printf '%b\0' "$1" | dd of=named.exe bs=1 seek=$((0x5F)) conv=notrunc status=none
}
export exe
export -f named

# Root writes into a read-only folder unless it gives that right up.
no_override=
[ "$(id -u)" -ne 0 ] || no_override="setpriv --bounding-set=-dac_override --inh-caps=-dac_override"

fails() {  # ACTION COMMAND REASON
  echo "$1: $2"
  start 80 30 "$2"
  "$1"
  await_status 1
  await shows "DOS Write Error."
  await shows "kevro-term: $3"
  [ ! -e "$work/../X.TXT" ] || fail "a file was made outside the current folder"
}

run='kevro-term "$exe"'
no_printer="there is no printer; name a file for the printout with --printer FILE"
fails save "chmod a-w .; $no_override $run" "cannot write KEVRO.TXT: Permission denied"
fails save "ln -s /dev/full KEVRO.TXT; $run" "cannot write KEVRO.TXT: No space left on device"
fails save "ulimit -f 4; $run" "cannot write KEVRO.TXT: File too large"
fails save "named ../X.TXT; kevro-term named.exe" "cannot write ../X.TXT: not a plain DOS file name"
fails save "named 'A\\eB'; kevro-term named.exe" "cannot write A"
fails save "named NUL.TXT; kevro-term named.exe" "cannot write NUL.TXT: not a plain DOS file name"
fails print 'kevro-term --printer /dev/full "$exe"' "cannot write /dev/full: No space left on device"
fails print 'kevro-term --printer no/out "$exe"' "cannot write no/out: No such file or directory"
fails print "$run" "$no_printer"
fails hard_copy "$run /h" "$no_printer"

echo "a folder as the executable"
start 80 25 "kevro-term ."
await_status 2
await shows "kevro-term: cannot read .: Is a directory"

echo "a second save writes the copy again"
start 80 25 "$run"
for _ in first second; do
  save
  await row_shows 0 "$first_page"
  rm "$work/KEVRO.TXT" || fail "no copy"
done

echo "167,500 bytes are saved and printed whole"
printf '\t\t\t\t\t\t\t\tx\n%.0s' $(seq 2500) >"$top/wide.txt"
expand "$top/wide.txt" | sed 's/$/\r/' >"$top/wide.expected"
start 80 25 "kevro-build '$top/wide.txt' WIDE.EXE && kevro-term --printer printer.out WIDE.EXE"
for action in save print; do
  "$action"
  await row_shows 0 x
done
press Escape
await_status 0
cmp "$top/wide.expected" "$work/KEVRO.TXT"
cmp "$top/wide.expected" "$work/printer.out"
