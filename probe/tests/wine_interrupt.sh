#!/bin/sh
# wine_interrupt.sh SCRATCH EMULATOR... PROBE - Ctrl-C during a fill of the Windows probe
# under Wine (which hands SIGINT to the console control handler as Ctrl-C): the rows
# filled so far, their summary and the reason, then STATUS_CONTROL_C_EXIT (0xC000013A,
# which Wine reports as 58, its low byte).
set -u
scratch=$1; shift
list=$scratch/wine-interrupt.xml
out=$scratch/wine-interrupt.csv
err=$scratch/wine-interrupt.err

# Ten megabytes in front of the entries: every call reads them, so the whole fill would
# take minutes.
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<!--'
  head -c 10000000 /dev/zero | tr '\0' ' '
  printf -- '-->\n'
  awk 'BEGIN { for (i = 0; i < 20000; i++)
    printf "<GAME><ROMCRC>%08X</ROMCRC><TITLE>T%d</TITLE><PUBLISHER>P</PUBLISHER><SOURCEROM>G</SOURCEROM><IM2CRC>1</IM2CRC><IM1CRC>x</IM1CRC><LOCATION>7</LOCATION><RELEASENUMBER>%d</RELEASENUMBER><SAVETYPE>1999</SAVETYPE></GAME>\n", 268435456 + i * 7919, i, i }'
} > "$list"

lines() { n=$(wc -l < "$1" 2>/dev/null); echo "${n:-0}"; }

# The files exist before the probe starts: the shell opens them only in the background
# job, and a look at a file not yet there would send Ctrl-C before Wine has set up the
# console, where it is lost.
: > "$out"
: > "$err"
"$@" --lang en --csv "$list" > "$out" 2> "$err" &
pid=$!
# Wait until the fill is under way (three lines: the header and two rows), a minute at most.
tries=0
while [ "$(lines "$out")" -lt 3 ] && [ $tries -lt 600 ]; do
  sleep 0.1
  tries=$((tries + 1))
done
[ "$(lines "$out")" -ge 3 ] || { echo "the fill did not start within a minute"; cat "$err"; kill -KILL $pid; exit 1; }
kill -INT $pid
# Should the probe go on, it is stopped after a minute (and the status tells).
( sleep 60 && kill -KILL $pid ) >/dev/null 2>&1 &
watchdog=$!
wait $pid
status=$?
kill $watchdog 2>/dev/null
rows=$(($(lines "$out") - 1))
echo "exit $status after $rows rows"; cat "$err"
rm -f "$list"
[ $status -eq 58 ] || { echo "want exit 58 (0xC000013A)"; exit 1; }
[ $rows -ge 2 ] && [ $rows -lt 20000 ] || { echo "want the rows filled so far"; exit 1; }
grep -q "^$rows entries, $((rows * 14)) calls, whole fill " "$err" || { echo "want the summary of $rows entries"; exit 1; }
grep -q "^quorvel-probe: interrupted after $rows of 20000 entries$" "$err" || { echo "want the reason"; exit 1; }
