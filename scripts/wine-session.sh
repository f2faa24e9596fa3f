# A Wine session for a run of test programs, shared by scripts/test-win64 and
# scripts/test-win32 (sourced, not run). The caller sets WINEPREFIX, and
# wine and wineserver to the Wine that runs in that prefix.

# The running processes of the prefix in WINEPREFIX whose command line
# matches the pattern in $1.
prefix_processes() {
  local pid
  for pid in $(pgrep -f "$1"); do
    if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      echo "$pid"
    fi
  done
}

# Whether Wine's desktop process of the prefix in WINEPREFIX is running.
desktop_up() {
  [ -n "$(prefix_processes 'explorer\.exe /desktop')" ]
}

# A persistent server for the prefix in WINEPREFIX, and Wine's own background
# programs started with no pipes. The first program of a session starts them
# and they keep the output pipes they inherit open: inside a test (or a test
# listing) ctest would wait for those pipes until the time limit.
# The same holds for Wine's desktop process (explorer.exe /desktop): the
# first program that opens a window starts it, and it lives until no Wine
# program has used the desktop for a second, which in a parallel run is the
# end of the run. A windowed program with no pipes starts the desktop here
# and keeps it for the whole session; the server's end takes both down.
# Under qemu-user (the x86 Wine) on a busy machine the desktop takes over a
# minute to come up.
# The start is bounded: when the server dies under the first program (seen
# once in about ten x86 sessions), that program and the background ones
# wait for ever; they are ended here, as no server is left to end them.
# Returns 1 when the server died, 2 when the desktop did not come up (under
# qemu it sometimes does not, even after a second windowed program).
start_session() {
  "$wineserver" -p >"$WINEPREFIX/wineserver.log" 2>&1
  if ! timeout 180 "$wine" cmd /c exit </dev/null >/dev/null 2>&1 &&
    grep -q crashed "$WINEPREFIX/wineserver.log"; then
    echo "${0##*/}: Wine's server died as the session started ($WINEPREFIX):" >&2
    cat "$WINEPREFIX/wineserver.log" >&2
    kill $(prefix_processes 'qemu-i386|wine|\.exe') 2>/dev/null || true
    return 1
  fi
  local attempt
  for attempt in 1 2; do
    "$wine" notepad </dev/null >/dev/null 2>&1 &
    for _ in $(seq 90); do
      desktop_up && return 0
      sleep 1
    done
    kill $(prefix_processes 'notepad') 2>/dev/null || true
  done
  echo "${0##*/}: Wine's desktop process did not start within 3 minutes ($WINEPREFIX)" >&2
  return 2
}
