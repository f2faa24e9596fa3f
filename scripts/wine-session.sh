# SPDX-License-Identifier: GPL-3.0-or-later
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
# Returns 1 when the server died, 2 when the desktop did not come up.
start_server() {
  "$wineserver" -p >"$WINEPREFIX/wineserver.log" 2>&1
  if ! timeout 180 "$wine" cmd /c exit </dev/null >/dev/null 2>&1 &&
    grep -q crashed "$WINEPREFIX/wineserver.log"; then
    echo "${0##*/}: Wine's server died as the session started ($WINEPREFIX):" >&2
    cat "$WINEPREFIX/wineserver.log" >&2
    end_session
    return 1
  fi
}

# Ends the session's server and every program of the prefix.
end_session() {
  "$wineserver" -k >/dev/null 2>&1 || true
  kill $(prefix_processes 'qemu-i386|wine64|\.exe') 2>/dev/null || true
  "$wineserver" -w >/dev/null 2>&1 || true
}

# Under qemu the desktop process sometimes dies of a fault in one of its
# threads (the same kind of fault the emulator brings to any program with
# threads, see scripts/wine32/thread-pattern) as it starts, and the session
# never gets another: its server keeps the dead desktop, so no later program
# starts one. A desktop counts as up once it has lived for a few seconds; a
# session whose desktop did not come up or died is ended and a new one
# started, up to $1 sessions (default 1).
start_session() {
  local sessions=${1:-1} session second
  for session in $(seq "$sessions"); do
    [ "$session" -gt 1 ] && echo "${0##*/}: no Wine desktop in session $((session - 1)); a new session" >&2
    start_server || return 1
    "$wine" notepad </dev/null >/dev/null 2>&1 &
    for second in $(seq 120); do
      if desktop_up; then
        sleep 5
        desktop_up && return 0
        break
      fi
      sleep 1
    done
    end_session
  done
  echo "${0##*/}: Wine's desktop process did not come up in $sessions session(s) ($WINEPREFIX)" >&2
  return 2
}
