#!/usr/bin/env bash
# A save in place (a hard-linked list, "brixo-lng build -o") killed before
# each of its system calls in turn, then "brixo-lng restore": the list is the
# old one or the finished new one, never the old one put back over a finished
# save; no copy is left behind and both names show the same bytes.
#
# Usage: kill_at_each_syscall.sh BRIXO_LNG WORK_FOLDER
set -uo pipefail

lng=$(realpath "$1")
work=$2
if ! command -v strace >/dev/null; then
  echo "strace is missing (scripts/deps.sh installs it)" >&2
  exit 1
fi
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
work=$(pwd)

{ printf '#\tDE\tFR\n'; for i in $(seq 1 300); do printf 'Text %d\tAlt %d\tVieux %d\n' "$i" "$i" "$i"; done; } > old.tsv
{ printf '#\tDE\n'; for i in $(seq 1 200); do printf 'Text %d\tNeu %d\n' "$i" "$i"; done; } > new.tsv
"$lng" build old.tsv -o old.lng && "$lng" build new.tsv -o new.lng || exit 1

# The same folder names every run, so that every run makes the same calls.
fresh() {
  rm -rf d state && mkdir d state && cp old.lng d/list.lng && ln d/list.lng d/link.lng
}
save() {
  (cd d && strace -f -qq "$@" -E XDG_STATE_HOME="$work/state" -- "$lng" build ../new.tsv -o list.lng) 2>/dev/null
}
restore() {
  (cd d && XDG_STATE_HOME="$work/state" "$lng" restore list.lng)
}
holds() { # holds FILE: old, new or other
  if cmp -s "$1" old.lng; then echo old; elif cmp -s "$1" new.lng; then echo new; else echo other; fi
}

# Every call from the first that names the list (after the program's start)
# on: its name and which call
# of that name it is (strace counts each name apart).
fresh
save -o "$work/trace.txt" || { echo "the save failed under strace" >&2; exit 1; }
[ "$(holds d/list.lng)" = new ] || { echo "the save did not write the new list" >&2; exit 1; }
awk '{ sub(/^[0-9]+ +/, "") }
     /^[a-z0-9_]+\(/ { name = $0; sub(/\(.*/, "", name); count[name]++
                       if (!started && name != "execve" && index($0, "\"list.lng\"")) started = 1
                       if (started) print name, count[name] }' trace.txt > calls.txt
total=$(wc -l < calls.txt)
[ "$total" -ge 20 ] || { echo "only $total calls found in the save" >&2; exit 1; }

failures=0 old=0 new=0 restored=0 stale=0
fail() {
  echo "killed before $name #$n: $*" >&2
  failures=$((failures + 1))
}
while read -r name n; do
  fresh
  # (the shell's "Killed" report goes with the rest of its errors)
  status=$( { save -o /dev/null -e inject="$name":signal=KILL:when="$n"; echo $?; } 2>/dev/null )
  if [ "$status" -ne 137 ]; then
    fail "not killed (status $status): the save made other calls than traced"
    continue
  fi
  before=$(holds d/list.lng)
  restore > /dev/null 2> restore.err
  code=$?
  after=$(holds d/list.lng)
  grep -q "is removed: " restore.err && stale=$((stale + 1))
  case "$before" in
    new)
      [ "$after" = new ] || fail "the finished save was undone ($after)"
      new=$((new + 1)) ;;
    old)
      [ "$after" = old ] || fail "the old list became $after"
      old=$((old + 1)) ;;
    other)
      [ "$after" = old ] && [ "$code" -eq 0 ] || fail "restore left $after (exit $code): $(cat restore.err)"
      restored=$((restored + 1)) ;;
  esac
  cmp -s d/list.lng d/link.lng || fail "the two names differ"
  left=$(find d state -name '*.brixo-backup' | wc -l)
  [ "$left" -eq 0 ] || fail "$left copies left after restore"
done < calls.txt

echo "$total kills, one before each call of the save: $old left the old list, $new the new one," \
     "$restored were restored to the old one; $stale stale copies removed; $failures failures"
[ "$failures" -eq 0 ]
