#!/bin/bash
# fix_safety.sh SCRATCH SAMPLES PROBE - --fix as a maintainer's list needs it to be: never
# written over the list by any of its names, FIXED whole or as it was (after a failure, a
# full disk, SIGINT or SIGTERM) with no temporary file left in its folder or in TMPDIR, the
# diff printed only for a FIXED in place and applying with patch(1) byte for byte, and
# nothing raw on a terminal. Run by ctest.
set -u
scratch=$1/fix_safety
samples=$(cd "$2" && pwd)
probe=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
rm -rf "$scratch"
mkdir -p "$scratch/tmp"
cd "$scratch" || exit 1
export TMPDIR=$scratch/tmp
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Nothing but the names given may be in the folder, and nothing in TMPDIR.
only() {
  local want=" $* " name
  for name in * .[!.]*; do
    [ -e "$name" ] || continue
    [ "$name" = tmp ] && continue
    case "$want" in *" $name "*) ;; *) fail "$name left in the folder ($context)" ;; esac
  done
  [ -z "$(ls -A tmp)" ] || fail "left in TMPDIR ($context): $(ls -A tmp)"
}

cp "$samples/lint-mistakes.xml" list.xml
cp list.xml kept.xml
echo "old content" > fixed.xml

# --- the list by any of its names: refused (2), the list and FIXED untouched ---
ln -s list.xml link.xml
ln list.xml hard.xml
# The probe opens the list first, as its lowest free descriptor: 3 once the descriptors
# a caller may pass on (ctest does) are closed.
for output in /dev/fd/3 /proc/self/fd/3 link.xml hard.xml; do
  context="--output $output"
  "$probe" --fix list.xml --output "$output" > out.txt 2> err.txt 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-
  status=$?
  [ $status -eq 2 ] || fail "$context: exit $status, want 2"
  cmp -s list.xml kept.xml || fail "$context: the list changed"
  [ -s out.txt ] && fail "$context: printed a diff"
done
context="/dev/stdin"
"$probe" --fix /dev/stdin --output /dev/stdin < list.xml > /dev/null 2>&1
[ $? -eq 2 ] || fail "$context (a file): not refused"
cat list.xml | "$probe" --fix /dev/stdin --output /dev/stdin > /dev/null 2>&1
[ $? -eq 2 ] || fail "$context (a pipe): not refused"
context="--output - appended to the list"
"$probe" --fix list.xml --output - >> hard.xml 2> /dev/null
[ $? -eq 2 ] || fail "$context: not refused"
cmp -s list.xml kept.xml || fail "$context: the list changed"
rm -f link.xml hard.xml out.txt err.txt
context="refusals"
only list.xml kept.xml fixed.xml

# --- a write that fails: its reason, exit 4, no diff, nothing left ---
context="/dev/full"
"$probe" --fix list.xml --output /dev/full > out.txt 2> err.txt
status=$?
[ $status -eq 4 ] || fail "$context: exit $status, want 4"
[ -s out.txt ] && fail "$context: a diff was printed for a list never written"
grep -q "No space left on device" err.txt || fail "$context: no reason given: $(cat err.txt)"
# A list that cannot be read (a folder): FIXED keeps its content.
context="an unreadable list"
mkdir folder.xml
"$probe" --fix folder.xml --output fixed.xml > out.txt 2> err.txt
[ $? -eq 3 ] || fail "$context: exit $?, want 3"
[ "$(cat fixed.xml)" = "old content" ] || fail "$context: FIXED changed"
rmdir folder.xml
rm -f out.txt err.txt
only list.xml kept.xml fixed.xml

# --- standard output by a path is standard output: the list, no diff ---
context="--output /dev/stdout"
"$probe" --fix list.xml --output fixed.xml > /dev/null 2>&1
for output in /dev/stdout /proc/self/fd/1 /dev/fd/1; do
  "$probe" --fix list.xml --output $output 2> /dev/null | cmp -s - fixed.xml || fail "$context ($output): not the corrected list alone"
done
# A piped list holding a NUL: corrected as the same list read from a file, the bytes after
# the NUL kept.
context="a piped list with a NUL"
{ cat list.xml; printf '\0<GAME>after the NUL'; head -c 2000000 /dev/zero | tr '\0' 'x'; } > nul.xml
"$probe" --fix nul.xml --output from-file.xml > /dev/null 2>&1
cat nul.xml | "$probe" --fix /dev/stdin --output from-pipe.xml > /dev/null 2> err.txt
status=$?
[ $status -eq 1 ] || fail "$context: exit $status, want 1: $(tail -1 err.txt)"
cmp -s from-file.xml from-pipe.xml || fail "$context: differs from the file's correction"
rm -f nul.xml from-file.xml from-pipe.xml err.txt
only list.xml kept.xml fixed.xml

# --- the diff applies: LF, CR LF and CR lists, UTF-8 and code page 932 ---
for sample in games-utf8 games-sjis lint-mistakes; do
  for ends in lf crlf cr; do
    context="patch $sample ($ends)"
    case $ends in
      lf) cp "$samples/$sample.xml" p.xml ;;
      crlf) sed 's/$/\r/' "$samples/$sample.xml" > p.xml ;;
      cr) tr '\n' '\r' < "$samples/$sample.xml" > p.xml ;;
    esac
    "$probe" --fix p.xml --output p.fixed.xml > p.diff 2> /dev/null
    [ -s p.diff ] || fail "$context: no diff"
    patch -s -o p.patched.xml p.xml < p.diff > /dev/null 2>&1 || fail "$context: patch refused the diff"
    cmp -s p.patched.xml p.fixed.xml || fail "$context: patched differs from FIXED"
    rm -f p.xml p.fixed.xml p.diff p.patched.xml p.xml.orig p.xml.rej
  done
done
only list.xml kept.xml fixed.xml

# --- nothing raw for people: a name and values with ESC, OSC, C1 and U+202E ---
name=$(printf 'odd\033[31m\xe2\x80\xaename.xml')
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<GAMELIST>\n'
  printf '<GAME>\n  <ROMCRC>0x1A2B3C4D</ROMCRC>\n  <TITLE> Star\033]0;owned\007 \xc2\x9b31m\xe2\x80\xae </TITLE>\n'
  printf '  <PUBLISHER>Oak\033[2J</PUBLISHER>\n</GAME>\n</GAMELIST>\n'
} > "$name"
for lang in en ja; do
  context="escaping ($lang)"
  "$probe" --lang $lang --fix "$name" --output "$name.fixed" > /dev/null 2> err.txt
  script -qec "'$probe' --lang $lang --fix '$name' --output '$name.fixed' 2>/dev/null" /dev/null < /dev/null > tty.txt
  for file in err.txt tty.txt; do
    if LC_ALL=C grep -q $'\033\|\xc2\x9b\|\xc2\x9d\|\xe2\x80\xae\|\a' $file; then fail "$context: raw controls in $file"; fi
  done
  grep -q -- '--- odd' tty.txt || fail "$context: no diff on the terminal"
  grep -q 'odd\\x1B\[31m\\u202Ename.xml.fixed:' err.txt || fail "$context: the FIXED:LINE: prefix not escaped"
done
rm -f "$name" "$name.fixed" err.txt tty.txt
only list.xml kept.xml fixed.xml

# --- interrupted: SIGINT and SIGTERM leave FIXED as it was, and nothing else behind ---
# Entries with a correction each, 40 MB: several seconds of work.
awk 'BEGIN { printf "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GAMELIST>\n";
  for (i = 0; i < 300000; i++)
    printf "<GAME>\n  <ROMCRC>0x%08X</ROMCRC>\n  <TITLE> Title %d </TITLE>\n  <IM1CRC>1997/5/9</IM1CRC>\n</GAME>\n", i, i;
  printf "</GAMELIST>\n" }' > big.xml
echo "old content" > fixed.xml
set -m  # background jobs keep SIGINT as a terminal's Ctrl-C would deliver it
# wait_for PATTERN: until a file matching it has bytes in it (a minute at most).
wait_for() {
  local tries=0
  until [ -n "$(find . -name "$1" -size +0 2>/dev/null | head -1)" ]; do
    tries=$((tries + 1))
    [ $tries -lt 600 ] || return 1
    sleep 0.1
  done
}
interrupt() {  # interrupt SIGNAL PATTERN COMMAND...: the run stopped while PATTERN is written
  local signal=$1 pattern=$2
  shift 2
  "$@" &
  local pid=$!
  wait_for "$pattern" || fail "$context: $pattern never appeared"
  kill -"$signal" $pid 2> /dev/null
  local started=$SECONDS
  wait $pid
  local status=$?
  echo "$context: ended with $status after $((SECONDS - started)) s"
  [ $status -gt 128 ] || fail "$context: exit $status, not ended by the signal"
}
for signal in INT TERM; do
  context="SIG$signal writing FIXED"
  interrupt $signal '.fixed.xml.quorvel-*' "$probe" --fix big.xml --output fixed.xml > /dev/null 2>&1
  [ "$(cat fixed.xml)" = "old content" ] || fail "$context: FIXED changed"
  only list.xml kept.xml fixed.xml big.xml
done
context="SIGINT with --output -"
interrupt INT 'quorvel-fix-*' "$probe" --fix big.xml --output - > /dev/null 2>&1
only list.xml kept.xml fixed.xml big.xml
context="SIGINT reading a piped list"
# The test holds the pipe open after a part of the list: the probe is still reading it
# when the signal comes, however slowly this machine runs.
mkfifo pipe
"$probe" --fix pipe --output fixed.xml > /dev/null 2>&1 &
pid=$!
exec 5> pipe
cat big.xml >&5
wait_for 'quorvel-list-*' || fail "$context: no copy of the list appeared"
kill -INT $pid
wait $pid
status=$?
exec 5>&-
[ $status -gt 128 ] || fail "$context: exit $status, not ended by the signal"
rm -f pipe
[ "$(cat fixed.xml)" = "old content" ] || fail "$context: FIXED changed ($(head -c 40 fixed.xml))"
only list.xml kept.xml fixed.xml big.xml
set +m

# And once complete, FIXED is the corrected list in place; what --ignore left out is
# counted, as --lint counts it, in both languages.
context="a run to its end"
"$probe" --fix list.xml --output fixed.xml > /dev/null 2>&1
cmp -s fixed.xml "$samples/../probe/tests/expected/lint-mistakes.fixed.xml" || fail "$context: FIXED is not the corrected list"
"$probe" --lang en --fix --ignore element-missing list.xml --output fixed.xml 2>&1 > /dev/null |
  grep -q '^fixed.xml: left to fix by hand: .* (1 left out by --ignore or lint-ignore)$' || fail "$context: --ignore not counted"
"$probe" --lang ja --fix --ignore element-missing list.xml --output fixed.xml 2>&1 > /dev/null |
  grep -q '（--ignore または lint-ignore で除外 1 件）$' || fail "$context: --ignore not counted (ja)"
only list.xml kept.xml fixed.xml big.xml

rm -rf "$scratch"
[ $failures -eq 0 ] && echo "fix_safety: all passed"
exit $((failures > 0))
