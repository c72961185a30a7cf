# heartbeat.sh - sourced by the scripts: run a command and never stay silent for long.
#
# heartbeat COMMAND...: runs COMMAND with its output (standard error too) passed on line by
# line; whenever it prints nothing for HEARTBEAT_SECONDS (15), a line says that it is still
# running and for how long, so that a long build, a fuzz run or a test under emulation does
# not look like a hang. Returns the command's exit status.
heartbeat() {
  local every=${HEARTBEAT_SECONDS:-15} started=$SECONDS line status=0 fd
  local what="$*"
  [ ${#what} -le 60 ] || what="${what:0:57}..."
  local mark=$'\036heartbeat-status '  # after the command's last byte, even a partial line
  # set +e: under the caller's set -e a failing command would end this subshell before its
  # status is told, and the failure would read as success.
  exec {fd}< <(set +e; "$@" 2>&1; echo "$mark$?")
  while :; do
    if IFS= read -r -t "$every" -u "$fd" line; then
      case $line in
        *"$mark"*)
          status=${line##*"$mark"}
          [ -z "${line%"$mark"*}" ] || printf '%s\n' "${line%"$mark"*}"
          break ;;
      esac
      printf '%s\n' "$line"
    elif [ $? -gt 128 ]; then
      # A timeout; a line cut short by it is passed on as it stands.
      [ -z "$line" ] || printf '%s\n' "$line"
      printf '  ... still running (%ds): %s\n' $((SECONDS - started)) "$what"
    else
      status=1  # the output ended without the status: count it as a failure
      break
    fi
  done
  exec {fd}<&-
  return "$status"
}
