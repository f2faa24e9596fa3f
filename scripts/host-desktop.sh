# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2154
# A desktop for checking the panel in a real host, shared by
# scripts/check-ardour-editor and scripts/check-qtractor-editor (sourced, not
# run): an X server of its own (Xvfb on the first free display), openbox, and
# a JACK server of its own on the dummy driver, all ended by their pids.
# The caller sets work (a scratch folder) and calls start_desktop, and
# end_desktop from its exit trap. The panel is driven by panel pixels (those
# of the 100 % size), which the helpers scale by the size the panel shows.

desktop_pids=()
panel_percent=100

start_desktop() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  desktop_pids+=($!)
  exec 3>&-
  for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "${0##*/}: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; return 1; }
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
  openbox >"$work/openbox.log" 2>&1 &
  desktop_pids+=($!)
  export JACK_DEFAULT_SERVER="grombler-check-$$"
  # A long client time-out: a host busy opening its window on a loaded machine
  # is not thrown out of the graph.
  jackd -n "$JACK_DEFAULT_SERVER" -S -t 10000 -d dummy -r 48000 -p 1024 >"$work/jackd.log" 2>&1 &
  desktop_pids+=($!)
  for _ in $(seq 50); do
    jack_lsp >/dev/null 2>&1 && break
    sleep 0.2
  done
  jack_lsp >/dev/null 2>&1 || { echo "${0##*/}: jackd did not start" >&2; cat "$work/jackd.log" >&2; return 1; }
}

# Ends what start_desktop and track_pid started, newest first.
end_desktop() {
  local i
  for ((i = ${#desktop_pids[@]} - 1; i >= 0; i--)); do
    kill "${desktop_pids[$i]}" 2>/dev/null || true
    wait "${desktop_pids[$i]}" 2>/dev/null || true
  done
}

# A process of the check (the host) for end_desktop to end.
track_pid() { desktop_pids=("$1" "${desktop_pids[@]}"); }

# The id of the first visible window whose name matches the pattern, waiting
# up to $2 seconds (default 30); fails when none comes.
wait_window() {
  local pattern="$1" seconds="${2:-30}" id
  for _ in $(seq $((seconds * 5))); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# The panel's own X window inside the host's window $1: the innermost one of
# the panel's size at panel_percent. Sets panel_window, panel_x and panel_y
# (its place on the screen).
find_panel() {
  local size="$((704 * panel_percent / 100))x$((304 * panel_percent / 100))" line
  for _ in $(seq 25); do
    line=$(xwininfo -tree -id "$1" | grep -E "\(has no name\): \(\)  $size\+" | tail -1)
    [ -n "$line" ] && break
    sleep 0.2
  done
  [ -n "$line" ] || fail "no panel of $size in window $1"
  panel_window=$(awk '{print $1}' <<<"$line")
  read -r panel_x panel_y < <(sed -E 's/.* \+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2/' <<<"$line")
}

# Says what went wrong, leaves a picture of the screen in $pictures and
# fails the check.
fail() {
  import -window root "$pictures/failed.png" 2>/dev/null || true
  echo "${0##*/}: $1; the screen is in $pictures/failed.png" >&2
  exit 1
}

# Clicks the panel at (x, y) in panel pixels.
click_panel() {
  xdotool mousemove $((panel_x + $1 * panel_percent / 100)) $((panel_y + $2 * panel_percent / 100)) click 1
  sleep 0.7
}

# The place of the panel's controls and menu items, in panel pixels; the
# menu opened from the bar's button, with $1 user presets listed.
click_menu_button() { click_panel 292 16; }
click_menu_size_200() { click_panel 204 165; }
click_menu_save_preset() { click_panel 585 $((206 + 20 * $1)); }

# Types the text into whatever has the keyboard, then Enter.
type_line() {
  xdotool type --delay 40 "$1"
  xdotool key Return
  sleep 1
}

# The window's size as xwininfo gives it, as WIDTHxHEIGHT.
window_size() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }

# Saves the window's picture to the file; crops it to WIDTHxHEIGHT+X+Y ($3).
screenshot() {
  import -window "$1" "$2"
  [ -z "${3:-}" ] || convert "$2" -crop "$3" +repage "$2"
}

# Checks that the user preset of that name was saved in XDG_DATA_HOME.
expect_preset() {
  local file="$XDG_DATA_HOME/grombler/presets/$1.fxp"
  [ -f "$file" ] || fail "no preset $file (the folder holds: $(ls "$XDG_DATA_HOME/grombler/presets" 2>&1 | tr '\n' ' '))"
  echo "saved: $file ($(stat -c %s "$file") bytes)"
}
